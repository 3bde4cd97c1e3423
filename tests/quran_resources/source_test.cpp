// The readers of the translation packages: the verse array module of quran-db and the
// per-surah files of quran-kemenag, on small files written by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "source.h"
#include "support/temp_dir.h"

using namespace quran;

namespace {

void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

TEST(TranslationPackages, VerseArrayReadsTheModuleAndRefusesVersesOutOfOrder) {
    testing_support::TempDir dir;
    const std::string module = dir.file("en.js");
    write(module, "const en = [\n  {\"surah_number\": 1, \"verse_number\": 1, \"content\":\n \"In the name.\"},\n"
                  "  {\"surah_number\": 1, \"verse_number\": 2, \"content\": \"Praise -\"},\n"
                  "  {\"surah_number\": 2, \"verse_number\": 1, \"content\": \"Alif, Lam, Meem.\"},\n];\n"
                  "export default en;\n");
    std::vector<SourceSurah> surahs;
    std::string error;
    ASSERT_TRUE(loadVerseArray(module, surahs, &error)) << error;
    ASSERT_EQ(surahs.size(), 2u);
    EXPECT_EQ(surahs[0].ayahs, (std::vector<std::string>{"In the name.", "Praise -"}));
    EXPECT_EQ(surahs[1].number, 2);

    const struct { const char* body; const char* why; } bad[] = {
        {"[{\"surah_number\": 1, \"verse_number\": 2, \"content\": \"x\"}]", "out of order"},
        {"[{\"surah_number\": 2, \"verse_number\": 1, \"content\": \"x\"}]", "out of order"},
        {"[{\"surah_number\": 1, \"verse_number\": 1}]", "without"},
        {"export default 1;", "no array"},
    };
    for (auto& b : bad) {
        write(module, b.body);
        EXPECT_FALSE(loadVerseArray(module, surahs, &error)) << b.body;
        EXPECT_NE(error.find(b.why), std::string::npos) << error;
    }
}

TEST(TranslationPackages, KemenagVersesCollapseTheSpacesLeftByFootnotes) {
    testing_support::TempDir dir;
    for (int s = 1; s <= 114; ++s)
        write(dir.file(std::to_string(s) + ".json"),
              "[{\"verse_number\": 1, \"verse_bahasa\": \"Katakanlah,  “Dialah Allah. \"},"
              " {\"verse_number\": 2, \"verse_bahasa\": \"Allah.”\"}]");
    std::vector<SourceSurah> surahs;
    std::string error;
    ASSERT_TRUE(loadKemenagVerses(dir.path(), surahs, &error)) << error;
    ASSERT_EQ(surahs.size(), 114u);
    EXPECT_EQ(surahs[113].ayahs, (std::vector<std::string>{"Katakanlah, “Dialah Allah.", "Allah.”"}));

    write(dir.file("7.json"), "[{\"verse_number\": 2, \"verse_bahasa\": \"x\"}]");
    EXPECT_FALSE(loadKemenagVerses(dir.path(), surahs, &error));
    EXPECT_NE(error.find("7.json: verses out of order"), std::string::npos) << error;
    std::filesystem::remove(dir.file("7.json"));
    EXPECT_FALSE(loadKemenagVerses(dir.path(), surahs, &error));
    EXPECT_NE(error.find("7.json: cannot open"), std::string::npos) << error;
}
