// velmira quran: what it prints for the fixture surah and how it refuses bad input.
#include <gtest/gtest.h>

#include "quran/QuranCommand.h"
#include "quran_env.h"

namespace {

using QuranCommandTest = QuranEnv;

TEST_F(QuranCommandTest, PrintsOneAyah) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(velmira::runQuranCommand({"--surah", "1", "--ayah", "1"}), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Surah 1 Al-Fātiḥah: 7 ayahs in the catalogue, 7 in the glyph stream chapsInaNew/1.res"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("1:1  page 1  juz 1  flags page-start,juz-start  words 2  letters 3  marks 1\n"
                       "  transliteration: tr-intl 1:1\n"  // an English reader's default style
                       "  translation: english 1:1\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("1:2 "), std::string::npos) << out;
}

TEST_F(QuranCommandTest, PrintsEveryAyahOfASurah) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(velmira::runQuranCommand({"--surah", "1"}), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    for (int k = 1; k <= 7; ++k) EXPECT_NE(out.find("1:" + std::to_string(k) + "  page 1"), std::string::npos) << k;
    EXPECT_NE(out.find("1:3  page 1  juz 1  flags -  words 2  letters 2  marks 1"), std::string::npos) << out;
}

TEST_F(QuranCommandTest, RefusesBadInput) {
    const std::vector<std::vector<std::string>> bad = {
        {}, {"--surah"}, {"--surah", "two"}, {"--surah", "0"}, {"--surah", "115"}, {"--surah", "1", "--ayah", "8"},
        {"--surah", "1", "--ayah", "0"}, {"--surah", "1", "--page", "3"}, {"--ayah", "1"}, {"--surah", "2x"},
    };
    for (const auto& args : bad) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(velmira::runQuranCommand(args), 2) << testing::PrintToString(args);
        EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(velmira::runQuranCommand({"--surah", "50"}), 1) << "no glyph stream for surah 50 in the fixtures";
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no glyph stream chapsInaNew/50.res"), std::string::npos);
}

}  // namespace
