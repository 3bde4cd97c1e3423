// The punctuation of the built-in Indonesian translation after the pipeline's mends: in
// every ayah the brackets balance and the text ends with its punctuation; within every
// surah each quotation closes (one may stand inside another) and no closing mark opens
// one. And the mends themselves: the opening-mark rule, the mended ayahs as they read now,
// and a package whose text has moved is refused rather than mended in the wrong place.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "resources_support.h"
#include "translation_mends.h"

namespace fs = std::filesystem;

namespace {

const fs::path kIndonesian = fs::path(VELMIRA_GENERATED_RESOURCES) / "translations" / "40";
const std::string kOpen = "\xE2\x80\x9C", kClose = "\xE2\x80\x9D";

std::vector<std::string> ayahsOf(int surah) {
    char name[8];
    std::snprintf(name, sizeof name, "%03d.dat", surah);
    std::istringstream in(quran_test::readAll(kIndonesian / name));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

TEST(IndonesianTranslation, BracketsQuotationsAndFinalPunctuationBalance) {
    const char* finals[] = {".", ",", ";", ":", "?", "!", "\xE2\x80\x9D", "\xE2\x80\x99"};  // … ” ’
    for (int s = 1; s <= 114; ++s) {
        const auto ayahs = ayahsOf(s);
        ASSERT_FALSE(ayahs.empty()) << s;
        int depth = 0;
        for (size_t a = 0; a < ayahs.size(); ++a) {
            const std::string& t = ayahs[a];
            const std::string ref = std::to_string(s) + ":" + std::to_string(a + 1);
            SCOPED_TRACE(ref + " " + t);
            int round = 0, square = 0;
            for (size_t i = 0; i < t.size(); ++i) {
                round += (t[i] == '(') - (t[i] == ')');
                square += (t[i] == '[') - (t[i] == ']');
                ASSERT_TRUE(round >= 0 && square >= 0) << "a bracket closes before it opens";
                if (t.compare(i, kOpen.size(), kOpen) == 0) {
                    ++depth;
                    ASSERT_LE(depth, 2) << "a quotation opens inside two others";
                } else if (t.compare(i, kClose.size(), kClose) == 0) {
                    ASSERT_GT(depth, 0) << "a quotation closes that never opened";
                    --depth;
                    ASSERT_TRUE(i == 0 || t[i - 1] != ' ') << "a closing mark opens a word";
                }
            }
            EXPECT_EQ(round, 0) << "round brackets";
            EXPECT_EQ(square, 0) << "square brackets";
            bool ended = false;
            for (const char* f : finals) ended = ended || endsWith(t, f);
            EXPECT_TRUE(ended) << "no final punctuation";
        }
        EXPECT_EQ(depth, 0) << "surah " << s << " leaves a quotation open";
    }
}

TEST(IndonesianTranslation, MendedAyahsReadAsMended) {
    struct Want {
        int surah, ayah;
        const char* text;  // a part of the mended ayah
    };
    const Want wants[] = {
        {2, 143, "“"},                                         // a closing mark opened the quotation
        {29, 50, "berkata, “"},
        {26, 83, "(Ibrahim berdoa), “Ya Tuhanku"},            // the bracket that was lost
        {53, 32, "(Yaitu) mereka"},
        {22, 15, "ke langit-langit, lalu menggantung (diri)"},  // a stray ")"
        {44, 3, "yang diberkahi. Sungguh"},
        {38, 9, "Maha Pemberi?"},
        {2, 270, "tidak ada seorang penolong pun."},          // the full stop that was missing
        {23, 103, "di dalam neraka Jahanam."},
        {20, 1, "Thaha."},
        {2, 54, "Maha Penyayang.”"},                          // a speech that was left open
        {19, 26, "katakanlah, ‘Sesungguhnya"},                 // a quotation inside another
    };
    for (const Want& w : wants) {
        const auto ayahs = ayahsOf(w.surah);
        ASSERT_GE(ayahs.size(), static_cast<size_t>(w.ayah));
        const std::string& t = ayahs[static_cast<size_t>(w.ayah - 1)];
        EXPECT_NE(t.find(w.text), std::string::npos) << w.surah << ":" << w.ayah << " " << t;
    }
}

TEST(IndonesianTranslation, OpeningMarkRuleAndMovedTextsAreRefused) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"berkata, ”Men", "berkata, “Men"},          // after a space, before a letter
        {"”Mengapa kamu?”", "“Mengapa kamu?”"},      // at the start of the ayah
        {"mengatakan, ”(Jumlah", "mengatakan, “(Jumlah"},  // before a bracket
        {"(”Ya", "(“Ya"},                            // after a bracket
        {"selesai.” Lalu", "selesai.” Lalu"},        // a real closing mark stays
        {"kata ” saja", "kata ” saja"},              // a lone mark is left alone
    };
    for (auto& c : cases) EXPECT_EQ(quran::openingMarksOpen(c.in), c.out) << c.in;

    // A package of other texts: the first edit of the table does not find its ayah.
    std::vector<quran::SourceSurah> moved;
    for (int s = 1; s <= 114; ++s) moved.push_back({s, "", {"Teks lain."}});
    std::string error;
    EXPECT_FALSE(quran::mendIndonesianPunctuation(moved, nullptr, &error));
    EXPECT_NE(error.find("2:54"), std::string::npos) << error;
}
