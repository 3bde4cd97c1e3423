// The verifier of the generated Quran resources: every glyph stream decodes by the
// record rules, the surahs have the Hafs ayah counts, every letter and mark of the source
// text is in the streams in order, every code has a frame, every line file has one
// non-empty line per ayah, the collections' resources are one line each that decodes to
// their texts, and the pipeline gives the same bytes twice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "arabic_text.h"
#include "collections.h"
#include "collections/KD_GlobalVariables.h"
#include "engine/base/geometry_text.h"
#include "engine/base/plist.h"
#include "engine/image/image.h"
#include "quran/AyahModel.h"
#include "resources_support.h"
#include "source.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace quran;

namespace {

const fs::path kResources = VELMIRA_GENERATED_RESOURCES;

const int kHafsCounts[114] = {
    7,   286, 200, 176, 120, 165, 206, 75,  129, 109, 123, 111, 43, 52, 99, 128, 111, 110, 98, 135, 112, 78, 118,
    64,  77,  227, 93,  88,  69,  60,  34,  30,  73,  54,  45,  83, 182, 88, 75, 85, 54, 53, 89, 59, 37, 35,
    38,  29,  18,  45,  60,  49,  62,  55,  78,  96,  29,  22,  24, 13, 14, 11, 11, 18, 12, 12, 30, 52, 52,
    44,  28,  28,  20,  56,  40,  31,  50,  40,  46,  42,  29,  19, 36, 25, 22, 17, 19, 26, 30, 20, 15, 21,
    11,  8,   8,   19,  5,   8,   8,   11,  11,  8,   3,   9,   5,  4,  7,  3,  6,  3,  5,  4,  5,  6};

const std::vector<int> kWaqaf = {58, 71, 72, 74, 75, 76, 77, 78, 79, 80, 102, 103, 106, 107, 121, 123, 124, 125, 215, 126, 127};

using quran_test::readAll;

struct Mark { int code, colour, dx, dy; };
struct Letter { int code, colour; std::vector<Mark> marks; };
using Word = std::vector<Letter>;
using Ayah = std::vector<Word>;

// Decodes a stream by the record rules, failing on anything the generator must never
// write: a record cut short, a mark without its letter, an empty word, bytes after the
// last ayah, codes outside 32..255, colour classes outside 0..8.
std::vector<Ayah> decode(const std::string& bytes, std::string& fault) {
    std::vector<Ayah> ayahs;
    Ayah ayah;
    Word word;
    bool open = false;
    Letter letter{};
    size_t i = 0;
    auto closeWord = [&] {
        if (open) word.push_back(letter);
        open = false;
        if (word.empty()) fault += "empty word at " + std::to_string(i) + "; ";
        ayah.push_back(word);
        word.clear();
    };
    while (i < bytes.size()) {
        uint8_t r = uint8_t(bytes[i]);
        if (r == 1) {
            if (i + 2 >= bytes.size()) { fault += "letter record cut short; "; break; }
            if (open) word.push_back(letter);
            letter = {uint8_t(bytes[i + 1]), uint8_t(bytes[i + 2]), {}};
            open = true;
            i += 3;
        } else if (r == 2) {
            if (i + 4 >= bytes.size()) { fault += "mark record cut short; "; break; }
            if (!open) fault += "mark without a letter at " + std::to_string(i) + "; ";
            letter.marks.push_back({uint8_t(bytes[i + 1]), uint8_t(bytes[i + 2]), uint8_t(bytes[i + 3]) - 150,
                                    uint8_t(bytes[i + 4]) - 150});
            i += 5;
        } else if (r == 32) {
            closeWord();
            ++i;
        } else if (r == 10) {
            closeWord();
            ayahs.push_back(ayah);
            ayah.clear();
            ++i;
        } else {
            fault += "stray byte " + std::to_string(r) + " at " + std::to_string(i) + "; ";
            ++i;
        }
    }
    if (open || !word.empty() || !ayah.empty()) fault += "bytes after the last ayah; ";
    for (auto& a : ayahs)
        for (auto& w : a)
            for (auto& l : w) {
                if (l.code < 32 || l.colour > 8) fault += "bad letter record; ";
                for (auto& m : l.marks)
                    if (m.code < 32 || m.colour > 8) fault += "bad mark record; ";
            }
    return ayahs;
}

struct CodeInfo {
    std::string glyph;
    bool mark = false;
    std::u32string text;
};

std::map<int, CodeInfo> loadCodes() {
    std::map<int, CodeInfo> codes;
    std::istringstream in(readAll(QURAN_GLYPH_CODES));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string code, glyph, kind, chars;
        std::getline(f, code, '\t');
        std::getline(f, glyph, '\t');
        std::getline(f, kind, '\t');
        std::getline(f, chars, '\t');
        CodeInfo info{glyph, kind == "mark", {}};
        std::istringstream c(chars);
        std::string u;
        while (c >> u) info.text += char32_t(std::stoul(u.substr(2), nullptr, 16));
        codes[std::stoi(code)] = info;
    }
    return codes;
}

std::set<int> frameCodes(const std::string& plist) {
    std::set<int> out;
    auto root = ve::parsePlist(readAll(kResources / plist));
    if (!root) return out;
    for (auto& [name, v] : (*root)["frames"].asDictionary()) out.insert(std::stoi(name));
    return out;
}

std::u32string textOf(const Ayah& ayah, const std::map<int, CodeInfo>& codes) {
    std::u32string out;
    for (size_t w = 0; w < ayah.size(); ++w) {
        if (w) out += U' ';
        for (auto& l : ayah[w]) {
            out += codes.at(l.code).text;
            for (auto& m : l.marks) out += codes.at(m.code).text;
        }
    }
    return decompose(out);
}

// Letters without marks, words joined by spaces.
std::u32string skeleton(std::u32string_view text) {
    std::u32string out;
    for (char32_t c : text)
        if (!isMark(c)) out += c;
    return out;
}

class QuranResources : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(loadSurahs(std::string(QURAN_DATA_DIR) + "/quran.json", "text", source, &error)) << error;
        codes = loadCodes();
    }
    static std::vector<SourceSurah> source;
    static std::map<int, CodeInfo> codes;
};
std::vector<SourceSurah> QuranResources::source;
std::map<int, CodeInfo> QuranResources::codes;

}  // namespace

TEST_F(QuranResources, StreamsDecodeWithTheHafsAyahCounts) {
    for (const char* folder : {"chapsEnNew", "chapsInaNew"}) {
        int total = 0;
        for (int s = 1; s <= 114; ++s) {
            std::string fault, bytes = readAll(kResources / folder / (std::to_string(s) + ".res"));
            auto ayahs = decode(bytes, fault);
            EXPECT_EQ(fault, "") << folder << "/" << s;
            EXPECT_EQ(int(ayahs.size()), kHafsCounts[s - 1]) << folder << "/" << s;
            total += int(ayahs.size());
            // The reader's own decoder reads the same ayahs, with nothing to drop or ignore.
            GlyphStreamReport report;
            auto model = decodeGlyphStream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &report);
            EXPECT_EQ(report.droppedMarks, 0);
            EXPECT_FALSE(report.endsInsideRecord);
            EXPECT_EQ(report.trailingBytes, 0u);
            ASSERT_EQ(model.size(), ayahs.size());
            for (size_t a = 0; a < ayahs.size(); ++a) {
                ASSERT_EQ(model[a].size(), ayahs[a].size()) << folder << " " << s << ":" << a + 1;
                for (size_t w = 0; w < ayahs[a].size(); ++w) {
                    ASSERT_EQ(model[a][w].letters.size(), ayahs[a][w].size());
                    for (size_t l = 0; l < ayahs[a][w].size(); ++l) {
                        const NewHuruf& h = model[a][w].letters[l];
                        EXPECT_EQ(h.code, ayahs[a][w][l].code);
                        EXPECT_EQ(h.colourClass, ayahs[a][w][l].colour);
                        ASSERT_EQ(h.marks.size(), ayahs[a][w][l].marks.size());
                    }
                }
            }
        }
        EXPECT_EQ(total, 6236) << folder;
    }
}

TEST_F(QuranResources, EveryLetterAndMarkOfTheTextIsInTheStreams) {
    ASSERT_EQ(source.size(), 114u);
    for (int set = 0; set < 2; ++set) {
        const char* folder = set ? "chapsInaNew" : "chapsEnNew";
        int mismatches = 0;
        for (int s = 1; s <= 114; ++s) {
            std::string fault;
            auto ayahs = decode(readAll(kResources / folder / (std::to_string(s) + ".res")), fault);
            ASSERT_EQ(ayahs.size(), source[s - 1].ayahs.size());
            for (size_t a = 0; a < ayahs.size(); ++a) {
                std::u32string canonical = canonicalText(fromUtf8(source[s - 1].ayahs[a]));
                std::u32string expected =
                    set ? ayahText(indonesianSigns(parseAyah(canonical))) : canonical;
                std::u32string got = textOf(ayahs[a], codes);
                // Independently of the sign rewriting, the letters are the source's letters
                // (glyph set 1 writes the pronoun's long vowel on the heh).
                std::u32string letters = skeleton(decompose(canonical));
                if (set) {
                    std::u32string kept;
                    for (size_t i = 0; i < letters.size(); ++i)
                        if (!((letters[i] == cp::SmallWaw || letters[i] == cp::SmallYeh) && i > 0 &&
                              letters[i - 1] == cp::Heh))
                            kept += letters[i];
                    letters = kept;
                }
                if ((got != decompose(expected) || skeleton(got) != letters) && ++mismatches <= 5)
                    ADD_FAILURE() << folder << " " << s << ":" << a + 1 << "\n got      " << toUtf8(got)
                                  << "\n expected " << toUtf8(decompose(expected));
            }
        }
        EXPECT_EQ(mismatches, 0) << folder;
    }
}

TEST_F(QuranResources, EveryCodeUsedHasAFrameAndPauseCodesArePauseMarksOnly) {
    std::set<int> frames = frameCodes("glyphspacker.plist");
    std::set<int> used;
    for (const char* folder : {"chapsEnNew", "chapsInaNew"})
        for (int s = 1; s <= 114; ++s) {
            std::string fault;
            for (auto& a : decode(readAll(kResources / folder / (std::to_string(s) + ".res")), fault))
                for (auto& w : a)
                    for (auto& l : w) {
                        used.insert(l.code);
                        EXPECT_FALSE(codes.at(l.code).mark) << "letter record with mark code " << l.code;
                        for (auto& m : l.marks) {
                            used.insert(m.code);
                            EXPECT_TRUE(codes.at(m.code).mark) << "mark record with letter code " << m.code;
                            EXPECT_TRUE(m.dx >= -150 && m.dx <= 105 && m.dy >= -150 && m.dy <= 105);
                        }
                    }
        }
    for (int c : used) EXPECT_TRUE(frames.count(c)) << "no frame " << c << ".png";
    // 160..200 distinct glyphs expected for positional forms, lam-alef and marks.
    EXPECT_GE(used.size(), 150u);
    EXPECT_LE(used.size(), 224u - kWaqaf.size());
    for (auto& [code, info] : codes) {
        bool pause = info.text.size() == 1 && isPauseMark(info.text[0]);
        bool listed = std::find(kWaqaf.begin(), kWaqaf.end(), code) != kWaqaf.end();
        EXPECT_EQ(pause, listed) << code << " " << info.glyph;
        EXPECT_NE(code, 73) << "code 73 counts as a mark of every letter";
    }
}

TEST_F(QuranResources, LetterFramesShareTopAndBaseline) {
    auto root = ve::parsePlist(readAll(kResources / "glyphspacker.plist"));
    ASSERT_TRUE(root);
    std::set<float> letterHeights;
    for (auto& [code, info] : codes) {
        const ve::Value& f = (*root)["frames"][std::to_string(code) + ".png"];
        ASSERT_FALSE(f.isNull()) << code;
        if (!info.mark) letterHeights.insert(ve::parseSizeText(f["contentSize"].asString())->height);
    }
    EXPECT_EQ(letterHeights.size(), 1u);
}

TEST_F(QuranResources, LineFilesHaveOneLinePerAyah) {
    auto check = [&](const fs::path& file, int ayahs) {
        std::string text = readAll(kResources / file);
        ASSERT_FALSE(text.empty()) << file;
        EXPECT_EQ(text.find('\r'), std::string::npos) << file;
        EXPECT_EQ(text.back(), '\n') << file;
        EXPECT_EQ(text.find("\n\n"), std::string::npos) << file;
        EXPECT_NE(text.front(), '\n') << file;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), ayahs) << file;
    };
    auto nnn = [](int n) {
        std::string s = "000" + std::to_string(n);
        return s.substr(s.size() - 3);
    };
    for (int s = 1; s <= 114; ++s) {
        int n = kHafsCounts[s - 1];
        check(fs::path("transliteration") / (std::to_string(s) + ".dat"), n);
        check(fs::path("inatransliteration") / (std::to_string(s) + ".dat"), n);
        check(fs::path("translations/27") / (nnn(s) + ".dat"), n);
        check(fs::path("translations/40") / (nnn(s) + ".dat"), n);
        for (int id : {8, 13, 32, 67, 75, 77, 84, 97})
            check(fs::path("qirvanofiles") / std::to_string(id - 1) / (nnn(s) + ".dat"), n);
    }
}

TEST_F(QuranResources, LineFilesCarryTheExpectedTexts) {
    auto line = [&](const fs::path& file, int k) {
        std::istringstream in(readAll(kResources / file));
        std::string l;
        for (int i = 0; i < k; ++i) std::getline(in, l);
        return l;
    };
    EXPECT_EQ(line("inatransliteration/1.dat", 1), "Bismillāhir-raḥmānir-raḥīm");
    EXPECT_EQ(line("transliteration/1.dat", 1), "Bismi Allahi alrrahmani alrraheemi");
    // The translations keep their own punctuation: a quotation opened in 112:1 closes in 112:4,
    // and no footnote number of the printed edition is left in the text.
    const struct { const char* file; int ayah; const char* text; } translations[] = {
        {"translations/27/001.dat", 2, "[All] praise is [due] to Allah, Lord of the worlds -"},
        {"translations/27/112.dat", 1, "Say, \"He is Allah, [who is] One,"},
        {"translations/27/112.dat", 4, "Nor is there to Him any equivalent.\""},
        {"translations/40/001.dat", 1, "Dengan nama Allah Yang Maha Pengasih, Maha Penyayang."},
        {"translations/40/112.dat", 1, "Katakanlah (Muhammad), “Dialah Allah, Yang Maha Esa."},
        {"translations/40/112.dat", 4, "Dan tidak ada sesuatu yang setara dengan Dia.”"},
    };
    for (auto& t : translations) EXPECT_EQ(line(t.file, t.ayah), t.text) << t.file << " " << t.ayah;
    const std::string kursi = line("translations/40/002.dat", 255);
    EXPECT_NE(kursi.find("Kursi-Nya meliputi langit dan bumi."), std::string::npos) << kursi;
}

TEST_F(QuranResources, PicturesOfTheReaderExist) {
    for (int n = 0; n <= 114; ++n) {
        ve::Image img;
        EXPECT_TRUE(img.loadFile((kResources / "suraharabic" / ("sa_" + std::to_string(n) + ".png")).string())) << n;
        EXPECT_GT(img.width(), 10);
    }
    ve::Image word;
    ASSERT_TRUE(word.loadFile((kResources / "suraharabic/sa_0.png").string()));
    EXPECT_EQ(word.width(), 56);  // the header places the word by this width
    ve::Image bismillah;
    EXPECT_TRUE(bismillah.loadFile((kResources / "bismillah.png").string()));
    auto root = ve::parsePlist(readAll(kResources / "ReadQuranImage.plist"));
    ASSERT_TRUE(root);
    for (const char* name : {"ayyahnonbook.png", "ayyah.png", "sajdah.png", "juzzborder.png", "surahnameborder.png",
                             "foldpage.png", "ayyah_netral.png", "bismillah.png"})
        EXPECT_FALSE((*root)["frames"][name].isNull()) << name;
}

TEST_F(QuranResources, DocumentedCodeTableMatchesTheSheet) {
    std::istringstream doc(readAll(fs::path(QURAN_DOCS) / "quran-glyph-codes.md"));
    std::map<int, std::string> documented;
    std::string line;
    while (std::getline(doc, line)) {
        if (line.rfind("| ", 0) != 0 || !std::isdigit(static_cast<unsigned char>(line[2]))) continue;
        std::istringstream f(line.substr(2));
        int code;
        std::string bar, glyph;
        f >> code >> bar >> glyph;
        documented[code] = glyph;
    }
    std::map<int, std::string> generated;
    for (auto& [code, info] : codes) generated[code] = info.glyph;
    EXPECT_EQ(documented, generated);
}

// Every prayer and hadith resource is one line that decodes, by the record rules, through
// the reader's decoder and through the collections' reader, to its text's letters, marks
// and drawn punctuation in order.
TEST_F(QuranResources, CollectionResourcesAreOneLineOfTheirText) {
    std::vector<CollectionLine> lines;
    std::string error;
    ASSERT_TRUE(loadCollectionLines(COLLECTIONS_DATA_DIR, lines, &error)) << error;
    std::set<int> frames = frameCodes("glyphspacker.plist");
    for (const CollectionLine& line : lines) {
        const fs::path file = kResources / line.resource;
        std::string fault, bytes = readAll(file);
        ASSERT_FALSE(bytes.empty()) << line.resource;
        EXPECT_EQ(bytes.back(), '\n') << line.resource;
        auto strict = decode(bytes, fault);
        EXPECT_EQ(fault, "") << line.resource;
        ASSERT_EQ(strict.size(), 1u) << line.resource;
        std::u32string expected = decompose(collectionText(fromUtf8(line.arabic)));
        std::u32string got = textOf(strict[0], codes);
        EXPECT_EQ(toUtf8(got), toUtf8(expected)) << line.resource;
        for (auto& w : strict[0])
            for (auto& l : w) {
                EXPECT_TRUE(frames.count(l.code)) << line.resource << " code " << l.code;
                for (auto& m : l.marks) EXPECT_TRUE(frames.count(m.code)) << line.resource << " code " << m.code;
            }

        GlyphStreamReport report;
        auto model = decodeGlyphStream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &report);
        EXPECT_EQ(report.droppedMarks, 0);
        EXPECT_EQ(report.trailingBytes, 0u);
        AyatList parsed = KD_GlobalVariables::getInstance()->generateArabicBrutal(file.string());
        ASSERT_EQ(model.size(), 1u);
        ASSERT_EQ(parsed.size(), 1u) << line.resource;
        auto textOfModel = [&](const std::vector<NewWords>& words) {
            std::u32string out;
            for (size_t w = 0; w < words.size(); ++w) {
                if (w) out += U' ';
                for (const NewHuruf& h : words[w].letters) {
                    out += codes.at(h.code).text;
                    for (const NewTandaBaca& m : h.marks) out += codes.at(m.code).text;
                }
            }
            return decompose(out);
        };
        EXPECT_EQ(toUtf8(textOfModel(model[0])), toUtf8(expected)) << line.resource;
        EXPECT_EQ(toUtf8(textOfModel(parsed[0]->words)), toUtf8(expected)) << line.resource;
    }
}

TEST(QuranPipeline, SameInputsGiveTheSameBytes) {
    testing_support::TempDir dir;
    std::string cmd = std::string("\"") + QURAN_ASSETS_EXE + "\" --data \"" + QURAN_DATA_DIR +
                      "\" --font \"" + QURAN_FONT + "\" --names-font \"" + QURAN_NAMES_FONT + "\" --out \"" +
                      dir.path() + "out\" --codes \"" + dir.path() + "codes.tsv\" --collections \"" +
                      COLLECTIONS_DATA_DIR + "\" > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(readAll(dir.path() + "codes.tsv"), readAll(QURAN_GLYPH_CODES));
    int files = 0;
    for (auto& e : fs::recursive_directory_iterator(dir.path() + "out")) {
        if (!e.is_regular_file()) continue;
        auto rel = fs::relative(e.path(), dir.path() + "out");
        ++files;
        EXPECT_EQ(readAll(e.path()), readAll(kResources / rel)) << rel;
    }
    EXPECT_GT(files, 114 * 2 + 115);
}
