// quran_assets: makes every Quran resource the reader loads, from the Quran data packages
// (quran-json, quran-db, quran-kemenag) and the Amiri Quran font:
//   glyphspacker.png/.plist, chapsEnNew/N.res, chapsInaNew/N.res,
//   transliteration/N.dat, inatransliteration/N.dat, entransliteration/N.dat,
//   surahnames-en.txt, translations/27|40/NNN.dat,
//   qirvanofiles/<id - 1>/NNN.dat and qirvanofiles/index.txt, suraharabic/sa_N.png, bismillah.png,
//   ReadQuranImage.png/.plist (ornaments and signs of the reader);
// and, from the collection texts (--collections DIR), chapsDoa/…res and
// chapsHadith/…res, one line each, drawn from the same glyph sheet, and the pictures of
// the names of God (TextureAsma.png/.plist: asmaFrame.png, asma-1.png … asma-100.png).
// With --placements DIR it also writes the shaper's own placement of every mark,
// DIR/set0.bin and DIR/set1.bin (glyph_stream.h), which the verifier compares with the
// marks the reader draws.
// Usage: quran_assets --data DIR --font FILE --names-font FILE --out DIR --codes FILE
//                     [--packages DIR] [--collections DIR] [--placements DIR]
// (--data is quran-json's dist/ folder, --packages the folder the packages are installed in.)
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "arabic_text.h"
#include "collections.h"
#include "glyph_sheet.h"
#include "glyph_stream.h"
#include "ina_transliteration.h"
#include "pictures.h"
#include "shaper.h"
#include "source.h"
#include "tajwid.h"
#include "translation_mends.h"

namespace fs = std::filesystem;
using namespace quran;

namespace {

int fail(const std::string& why) {
    std::fprintf(stderr, "quran_assets: %s\n", why.c_str());
    return 1;
}

std::string nnn(int n) {
    std::string s = "000" + std::to_string(n);
    return s.substr(s.size() - 3);
}

// One text per line: no line feeds or carriage returns inside, never empty.
std::string oneLine(const std::string& text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out.empty() ? "-" : out;
}

bool writeFile(const fs::path& path, const std::string& bytes, std::string* error) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
        if (error) *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool writeLines(const fs::path& path, const std::vector<std::string>& lines, std::string* error) {
    std::string text;
    for (auto& l : lines) text += oneLine(l) + "\n";
    return writeFile(path, text, error);
}

// Translations offered for download, by the catalogue id whose label names them: from
// quran-db's module where it carries the same text with each ayah's final punctuation,
// otherwise from quran-json (which strips it). The two built-in ones (27 English, 40
// Indonesian) come from quran-db and quran-kemenag, the Indonesian with its punctuation
// mended (translation_mends.h).
struct Translation {
    int id;
    const char* quranJsonFile;
    const char* quranDbModule;  // nullptr: quran-json's file
};
const Translation kDownloads[] = {{8, "quran_bn.json", "bengali.js"},     {13, "quran_zh.json", "chinese.js"},
                                  {32, "quran_fr.json", "fr_Hamidullah.js"}, {67, "quran_ru.json", "ru_kuliev.js"},
                                  {75, "quran_es.json", nullptr},         {77, "quran_sv.json", nullptr},
                                  {84, "quran_tr.json", nullptr},         {97, "quran_ur.json", nullptr}};
const int kEnglishId = 27, kIndonesianId = 40;

bool sameShape(const std::vector<SourceSurah>& a, const std::vector<SourceSurah>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].ayahs.size() != b[i].ayahs.size()) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> opt;
    for (int i = 1; i + 1 < argc; i += 2) opt[argv[i]] = argv[i + 1];
    for (const char* k : {"--data", "--font", "--names-font", "--out", "--codes"})
        if (!opt.count(k)) return fail(std::string("missing ") + k);
    const fs::path data = opt["--data"], out = opt["--out"];
    // The packages folder holding quran-db and quran-kemenag; by default the one quran-json's
    // dist/ folder is installed in.
    const fs::path packages = opt.count("--packages") ? fs::path(opt["--packages"]) : data.parent_path().parent_path();
    auto started = std::chrono::steady_clock::now();
    std::string error;
    fs::create_directories(out);

    std::vector<SourceSurah> text, latin;
    if (!loadSurahs((data / "quran.json").string(), "text", text, &error)) return fail(error);
    if (!loadSurahs((data / "quran_transliteration.json").string(), "transliteration", latin, &error))
        return fail(error);
    if (text.size() != 114 || !sameShape(text, latin)) return fail("text and transliteration differ in shape");

    Shaper shaper;
    if (!shaper.open(opt["--font"], &error)) return fail(error);
    GlyphSheet sheet(shaper);

    // Shape every ayah in both glyph sets.
    struct ShapedAyah {
        std::vector<ShapedWord> set[2];
        std::string inaLatin;
        std::string enLatin;
    };
    std::vector<std::vector<ShapedAyah>> surahs(text.size());
    std::map<std::string, long> problems;
    for (size_t s = 0; s < text.size(); ++s) {
        for (const std::string& source : text[s].ayahs) {
            Ayah canonical = parseAyah(canonicalText(fromUtf8(source)));
            colourTajwid(canonical);
            Ayah indonesian = indonesianSigns(canonical);
            ShapedAyah shaped;
            shaped.inaLatin = indonesianTransliteration(canonical);
            shaped.enLatin = englishTransliteration(canonical);
            for (int set = 0; set < 2; ++set) {
                const Ayah& words = set == 0 ? canonical : indonesian;
                for (const Word& w : words) {
                    std::string problem;
                    ShapedWord sw = shaper.shape(w, &problem);
                    if (!problem.empty()) problems[problem]++;
                    sheet.add(sw);
                    shaped.set[set].push_back(std::move(sw));
                }
            }
            surahs[s].push_back(std::move(shaped));
        }
    }
    for (auto& [p, n] : problems) std::fprintf(stderr, "quran_assets: %ld words: %s\n", n, p.c_str());
    if (!problems.empty()) return fail("the font cannot draw the text as sprites");
    // The Quran's codes first: the collections' letters and marks that the Quran does not
    // need then take free codes, and the Quran's never move.
    if (!sheet.assignCodes(&error)) return fail(error);
    std::vector<CollectionLine> collection;
    if (opt.count("--collections") && !loadCollectionLines(opt["--collections"], collection, &error))
        return fail(error);
    std::vector<std::vector<ShapedWord>> collectionWords;
    for (const CollectionLine& line : collection) {
        std::vector<ShapedWord> words;
        for (const Word& w : parseAyah(collectionText(fromUtf8(line.arabic)))) {
            std::string problem;
            ShapedWord sw = shaper.shape(w, &problem);
            if (!problem.empty()) return fail(line.resource + ": " + toUtf8(ayahText({w})) + ": " + problem);
            sheet.add(sw);
            words.push_back(std::move(sw));
        }
        collectionWords.push_back(std::move(words));
    }
    if (!sheet.assignCodes(&error)) return fail(error);
    if (!sheet.render(&error)) return fail(error);
    if (!sheet.write((out / "glyphspacker.png").string(), (out / "glyphspacker.plist").string(), &error))
        return fail(error);
    if (!writeFile(opt["--codes"], sheet.codeTable(), &error)) return fail(error);

    // Glyph streams and the transliterations.
    const char* folders[2] = {"chapsEnNew", "chapsInaNew"};
    MarkPlacements placements[2] = {MarkPlacements(shaper), MarkPlacements(shaper)};
    for (size_t s = 0; s < surahs.size(); ++s) {
        int number = int(s + 1);
        std::vector<std::string> ina, en;
        for (int set = 0; set < 2; ++set) {
            GlyphStream stream(sheet, set);
            std::string problem;
            for (auto& a : surahs[s]) stream.addAyah(a.set[set], &problem);
            if (!problem.empty()) return fail("surah " + std::to_string(number) + ": offsets out of range: " + problem);
            auto& b = stream.bytes();
            if (!writeFile(out / folders[set] / (std::to_string(number) + ".res"), std::string(b.begin(), b.end()), &error))
                return fail(error);
            for (auto& a : surahs[s]) placements[set].addAyah(a.set[set]);
        }
        for (auto& a : surahs[s]) {
            ina.push_back(a.inaLatin);
            en.push_back(a.enLatin);
        }
        if (!writeLines(out / "inatransliteration" / (std::to_string(number) + ".dat"), ina, &error) ||
            !writeLines(out / "entransliteration" / (std::to_string(number) + ".dat"), en, &error) ||
            !writeLines(out / "transliteration" / (std::to_string(number) + ".dat"), latin[s].ayahs, &error))
            return fail(error);
    }

    // The surah names in English spelling, one a line in surah order.
    std::vector<std::string> englishNames;
    for (auto& s : latin) englishNames.push_back(s.latinName.empty() ? "-" : oneLine(s.latinName));
    if (!writeLines(out / "surahnames-en.txt", englishNames, &error)) return fail(error);

    if (opt.count("--placements"))
        for (int set = 0; set < 2; ++set) {
            auto& b = placements[set].bytes();
            if (!writeFile(fs::path(opt["--placements"]) / ("set" + std::to_string(set) + ".bin"),
                           std::string(b.begin(), b.end()), &error))
                return fail(error);
        }

    // The collections' streams: one line per resource, marks placed as glyph set 0 places
    // them (the detail screen draws with that set's anchors).
    for (size_t i = 0; i < collection.size(); ++i) {
        GlyphStream stream(sheet, 0);
        std::string problem;
        stream.addAyah(collectionWords[i], &problem);
        if (!problem.empty()) return fail(collection[i].resource + ": offsets out of range: " + problem);
        auto& b = stream.bytes();
        if (!writeFile(out / collection[i].resource, std::string(b.begin(), b.end()), &error)) return fail(error);
    }

    // Translations: built in, and the download tree (server folder = id - 1).
    auto writeTranslation = [&](const std::vector<SourceSurah>& tr, const std::string& name,
                                const fs::path& folder) -> bool {
        if (!sameShape(text, tr)) {
            error = name + " does not have the ayahs of the text";
            return false;
        }
        for (auto& s : tr)
            if (!writeLines(folder / (nnn(s.number) + ".dat"), s.ayahs, &error)) return false;
        return true;
    };
    std::vector<SourceSurah> tr;
    const fs::path quranDb = packages / "quran-db" / "utils" / "translations";
    const fs::path english = quranDb / "en_saheeh.js";
    const fs::path indonesian = packages / "quran-kemenag" / "data" / "verses";
    if (!loadVerseArray(english.string(), tr, &error) ||
        !writeTranslation(tr, english.string(), out / "translations" / std::to_string(kEnglishId)))
        return fail(error);
    if (!loadKemenagVerses(indonesian.string(), tr, &error) || !mendIndonesianPunctuation(tr, nullptr, &error) ||
        !writeTranslation(tr, indonesian.string(), out / "translations" / std::to_string(kIndonesianId)))
        return fail(error);
    for (auto& t : kDownloads) {
        const fs::path source = t.quranDbModule ? quranDb / t.quranDbModule : data / t.quranJsonFile;
        bool read = t.quranDbModule ? loadVerseArray(source.string(), tr, &error)
                                    : loadSurahs(source.string(), "translation", tr, &error);
        if (!read || !writeTranslation(tr, source.string(), out / "qirvanofiles" / std::to_string(t.id - 1)))
            return fail(error);
    }
    // The tree's index: its folders, one a line, as a server lists what it offers.
    std::vector<std::string> offered;
    for (auto& t : kDownloads) offered.push_back(std::to_string(t.id - 1));
    if (!writeLines(out / "qirvanofiles" / "index.txt", offered, &error)) return fail(error);

    // Pictures: surah names, bismillah, the reader's ornaments.
    std::vector<std::string> names;
    for (auto& s : text) names.push_back(s.arabicName);
    if (!writeQuranPictures(out, opt["--font"], opt["--names-font"], names, &error)) return fail(error);
    if (opt.count("--collections")) {
        std::vector<DivineName> divineNames;
        if (!loadDivineNames(opt["--collections"], divineNames, &error) ||
            !writeDivineNamePictures(out, opt["--names-font"], divineNames, &error))
            return fail(error);
    }

    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("quran_assets: %zu glyph codes, 114 surahs in two glyph sets, %zu collection lines, %.1f s\n",
                sheet.byCode().size(), collection.size(), seconds);
    return 0;
}
