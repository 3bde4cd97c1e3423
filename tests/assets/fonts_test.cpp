// The fonts: the files under the application's names open, and every font covers the
// characters of the texts drawn with it.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>

#include "assets/assets_support.h"
#include "engine/image/image.h"

namespace fs = std::filesystem;

namespace {

// The letters of the two transliterations that Latin-1 lacks.
const std::string kTransliterationLetters = "āīūĀĪŪḥḤṣṢḍḌṭṬẓẒṡṠżŻʿʾ";

std::string hex(unsigned cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", cp);
    return buf;
}

void expectCovers(const assets::BitmapFont& font, const std::string& fontName, const std::string& text,
                  const std::string& what) {
    for (unsigned cp : assets::codepoints(text)) {
        if (cp == '\n' || cp == '\r') continue;
        EXPECT_TRUE(font.chars.count(cp)) << fontName << " lacks " << hex(cp) << " used by " << what;
    }
}

assets::BitmapFont load(const std::string& rel) {
    auto f = assets::readFnt(assets::generated() + rel);
    EXPECT_TRUE(f) << rel;
    return f.value_or(assets::BitmapFont{});
}

TEST(BitmapFonts, PagesMatchTheirFilesAndHoldEveryGlyph) {
    for (const char* rel : {"fonts/arial.fnt", "fonts/arialTrans.fnt", "bm_gothic_number.fnt", "fonts/header.fnt",
                            "fonts/sender.fnt"}) {
        auto f = load(rel);
        ASSERT_FALSE(f.chars.empty()) << rel;
        ve::Image page;
        ASSERT_TRUE(page.loadFile((fs::path(assets::generated() + rel).parent_path() / f.page).string())) << rel;
        EXPECT_EQ(page.width(), f.scaleW) << rel;
        EXPECT_EQ(page.height(), f.scaleH) << rel;
        EXPECT_GT(f.lineHeight, 0) << rel;
        for (auto& [cp, r] : f.chars) {
            EXPECT_LE(r.maxX(), f.scaleW) << rel << " " << hex(cp);
            EXPECT_LE(r.maxY(), f.scaleH) << rel << " " << hex(cp);
        }
    }
}

// The calendar draws its numbers, weekday initials, month titles, holiday rows and
// Gregorian dates with bm_gothic_number.fnt.
TEST(BitmapFonts, CalendarFontCoversEveryCalendarText) {
    auto f = load("bm_gothic_number.fnt");
    expectCovers(f, "bm_gothic_number.fnt", "0123456789 H A I Ts K J S", "the grid");
    std::vector<std::string> keys = {"midsyaban", "newyear_c", "dayashura_c", "maulidnabi_c", "isramiraj_c",
                                     "ramadhan_c", "eidfitr_c", "dayarafah_c", "eidadha_c", "hijrcalendar"};
    for (int i = 1; i <= 12; ++i) keys.push_back("month" + std::to_string(i)), keys.push_back("gmonth" + std::to_string(i));
    for (const char* code : {"ina", "en"}) {
        auto t = assets::table(code);
        for (auto& k : keys) expectCovers(f, "bm_gothic_number.fnt", t[k], std::string(code) + " " + k);
    }
}

// The reader's transliteration line uses arial.fnt (international) or arialTrans.fnt
// (Indonesian); both must draw every letter of the line files there are.
TEST(BitmapFonts, TransliterationFontsCoverTheTransliterations) {
    for (const char* rel : {"fonts/arial.fnt", "fonts/arialTrans.fnt"}) {
        auto f = load(rel);
        expectCovers(f, rel, kTransliterationLetters, "the transliteration letters");
        expectCovers(f, rel, "Bismillāhir-raḥmānir-raḥīm. Al-ḥamdu lillāhi rabbil-ʿālamīn.", "a sample");
        for (const char* dir : {"transliteration", "inatransliteration", "entransliteration"}) {
            fs::path d = assets::generated() + dir;
            if (!fs::exists(d)) continue;
            std::set<unsigned> used;
            for (auto& e : fs::directory_iterator(d))
                for (unsigned cp : assets::codepoints(assets::readFile(e.path().string()))) used.insert(cp);
            for (unsigned cp : used)
                if (cp != '\n') {
                    EXPECT_TRUE(f.chars.count(cp)) << rel << " lacks " << hex(cp) << " used in " << dir;
                }
        }
    }
}

TEST(BitmapFonts, CardFontsCoverTheCardTexts) {
    for (const char* rel : {"fonts/header.fnt", "fonts/sender.fnt"}) {
        auto f = load(rel);
        expectCovers(f, rel, "Selamat Hari Raya Idul Fitri 1436 H", "the greeting placeholder");
        expectCovers(f, rel, "Dari: Quillnest", "the sender placeholder");
        for (const char* code : {"ina", "en"}) {
            auto t = assets::table(code);
            expectCovers(f, rel, t["from"] + " : " + t["sender"], code);
        }
    }
}

struct Face {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    explicit Face(const std::string& path) {
        FT_Init_FreeType(&lib);
        if (FT_New_Face(lib, path.c_str(), 0, &face)) face = nullptr;
    }
    ~Face() {
        if (face) FT_Done_Face(face);
        FT_Done_FreeType(lib);
    }
};

// Labels draw every string-table text in the application font (GOTHIC) or in Arial.
TEST(TrueTypeFonts, ApplicationFontsOpenAndCoverEveryText) {
    struct Case { const char* file; const char* family; };
    for (Case c : {Case{"fonts/GOTHIC.ttf", "URW Gothic"}, Case{"fonts/arial.ttf", "Liberation Sans"}}) {
        Face f(assets::generated() + c.file);
        ASSERT_NE(f.face, nullptr) << c.file;
        EXPECT_STREQ(f.face->family_name, c.family);
        for (const char* code : {"ina", "en"})
            for (auto& [key, text] : assets::table(code))
                for (unsigned cp : assets::codepoints(text))
                    if (cp != '\n') {
                        EXPECT_NE(FT_Get_Char_Index(f.face, cp), 0u)
                            << c.file << " lacks " << hex(cp) << " of " << code << " " << key;
                    }
    }
    Face arial(assets::generated() + "fonts/arial.ttf");
    for (unsigned cp : assets::codepoints(kTransliterationLetters))
        EXPECT_NE(FT_Get_Char_Index(arial.face, cp), 0u) << "arial.ttf lacks " << hex(cp);
}

}  // namespace
