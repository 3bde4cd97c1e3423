#include "quran/QuranGenerator.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "core/Function.h"
#include "engine/base/log.h"
#include "engine/services/file_utils.h"
#include "orvlib/ORV_FileUtils.h"
#include "quran/MushafNavigation.h"
#include "quran/MushafPages.h"
#include "quran/QuranTables.h"
#include "quran/QuranVariable.h"

namespace {

// The host's external storage folder without its trailing "/"; empty when the host
// gives none.
std::string writableExternalPath() {
    std::string path = ORV_FileUtils::getWriteablePathExternal();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string readWhole(const std::string& name) {
    return ve::FileUtils::instance().getString(name).value_or(std::string());
}

// The lines of a line file: the byte form drops empty lines, the text form keeps an
// empty line between two line feeds (and adds none after a final one).
std::vector<std::string> byteLines(const std::string& data) {
    return Function::splitString(data.data(), data.size(), '\n');
}
std::vector<std::string> textLines(const std::string& data) { return Function::splitString(data, '\n'); }

// Line k (from 1) of a line file, or empty past its end.
std::string lineFor(std::vector<std::string>& lines, int k) {
    if (k < 1 || static_cast<std::size_t>(k) > lines.size()) return {};
    return std::move(lines[static_cast<std::size_t>(k) - 1]);
}

void noteShortFile(const std::string& name, std::size_t lines, int ayahs) {
    if (lines < static_cast<std::size_t>(ayahs))
        ve::log("Line file %s has %zu lines for %d ayahs; the rest is left empty", name.c_str(), lines, ayahs);
}

// Gives each ayah of every run of one surah its line from that surah's file; a file
// that yields no line leaves the run as it is.
template <class FileOf, class Field>
void rereadLines(const AyatList& ayahs, FileOf fileOf, Field field) {
    std::size_t i = 0;
    while (i < ayahs.size()) {
        int surah = ayahs[i]->surah;
        std::size_t end = i;
        while (end < ayahs.size() && ayahs[end]->surah == surah) ++end;
        std::string name = fileOf(surah);
        std::vector<std::string> lines = byteLines(readWhole(name));
        if (!lines.empty()) {
            for (std::size_t k = i; k < end; ++k) {
                NewAyat& a = *ayahs[k];
                a.*field = a.ayah >= 1 && static_cast<std::size_t>(a.ayah) <= lines.size()
                               ? lines[static_cast<std::size_t>(a.ayah) - 1]
                               : std::string();
            }
        }
        i = end;
    }
}

}  // namespace

std::string threeDigitNumber(int n) {
    std::string s = "000" + std::to_string(n);
    return s.substr(s.size() - 3);
}

QuranGenerator* QuranGenerator::getInstance() {
    static QuranGenerator* instance = new QuranGenerator();  // lives for the process
    return instance;
}

std::string QuranGenerator::getChapsFolder() const {
    switch (QuranVariable::getInstance()->mushafStyle) {
        case 1: return "chapsInaNew/";
        case 0: return "chapsEnNew/";
        default: return {};
    }
}

bool QuranGenerator::isWaqaf(int code) const { return quran_tables::isWaqafCode(code); }

int QuranGenerator::getSurahPageIndex(int surah, int ayah) const {
    return mushaf::pageOf({surah, ayah}) - 1;
}

std::string QuranGenerator::translationFileForSurah(int surah) {
    QuranVariable* qv = QuranVariable::getInstance();
    const std::string nnn = threeDigitNumber(surah);
    auto builtIn = [&](int id) { return "translations/" + std::to_string(id) + "/" + nnn + ".dat"; };
    if (qv->translationId == quran_tables::kBuiltInEnglishTranslation ||
        qv->translationId == quran_tables::kBuiltInIndonesianTranslation)
        return builtIn(qv->translationId);

    auto& files = ve::FileUtils::instance();
    std::string path;
    bool exists = false;
    const std::string external = writableExternalPath();
    if (!qv->getTranslation(qv->translationId)) {
        ve::log("Translation %d is not in the catalogue", qv->translationId);
    } else if (external.empty()) {
        ve::log("No external storage: translation %d cannot be on the device", qv->translationId);
    } else {
        const std::string id = std::to_string(qv->translationId);
        const std::string folder = external + "/" + "Qirvano/trans/" + id;
        if (!files.isDirectoryExist(folder)) {
            ORV_FileUtils::createDirectoryInPath("Qirvano");
            ORV_FileUtils::createDirectoryInPath("Qirvano/trans");
            ORV_FileUtils::createDirectoryInPath(("Qirvano/trans/" + id).c_str());
        }
        path = folder + "/" + nnn + ".dat";
        exists = files.isFileExist(path);
    }
    if (!exists) {
        // The chosen text is gone: the built-in one of the interface language again.
        qv->translationChosen = false;
        qv->followLanguage();
        qv->saveAllSetting();
        path = builtIn(qv->translationId);
    }
    ve::log("TRANSLASTION File exists %s : %s", exists ? "TRUE" : "FALSE", path.c_str());
    return path;
}

std::string QuranGenerator::transliterationFileForSurah(int surah) const {
    const int style = QuranVariable::getInstance()->transliterationStyle;
    const char* folder = style == kTanzilTransliteration   ? "transliteration/"
                         : style == kKemenagTransliteration ? "inatransliteration/"
                                                            : "entransliteration/";
    return folder + std::to_string(surah) + ".dat";
}

AyatList QuranGenerator::generateSurah(int surah) { return generateSurahBrutal(surah); }

AyatList QuranGenerator::generateSurahBrutal(int surah) {
    QuranVariable* qv = QuranVariable::getInstance();

    const std::string glyphName = getChapsFolder() + std::to_string(surah) + ".res";
    ve::log("Filename %s", glyphName.c_str());
    std::vector<uint8_t> glyphs = ve::FileUtils::instance().getData(glyphName).value_or(std::vector<uint8_t>());

    const std::string transliterationName = transliterationFileForSurah(surah);
    std::vector<std::string> transliterations = textLines(readWhole(transliterationName));
    ve::log("transliterationVector size : %d", static_cast<int>(transliterations.size()));

    const std::string translationName = translationFileForSurah(surah);
    std::vector<std::string> translations = byteLines(readWhole(translationName));

    ve::log("Mark 1");
    GlyphStreamReport report;
    std::vector<std::vector<NewWords>> ayahWords = decodeGlyphStream(glyphs.data(), glyphs.size(), &report);
    if (report.endsInsideRecord || report.droppedMarks > 0)
        ve::log("Warning: the glyph stream %s is damaged (%d marks with no letter%s); its complete ayahs are shown",
                glyphName.c_str(), report.droppedMarks, report.endsInsideRecord ? ", cut inside a record" : "");
    const int ayahCount = static_cast<int>(ayahWords.size());
    noteShortFile(transliterationName, transliterations.size(), ayahCount);
    noteShortFile(translationName, translations.size(), ayahCount);

    // The bookmark list is read once; nothing changes it while the surah is built.
    auto bookmarks = qv->loadBookmark();
    auto bookmarked = [&](int ayah) {
        for (BookmarkEntity* b : *bookmarks)
            if (b->surah == surah && b->ayah == ayah) return true;
        return false;
    };

    int t = getSurahPageIndex(surah, 1);
    auto nextPageStart = [](int index) -> std::optional<AyahRef> {
        if (index + 1 < kMushafPageCount) return kMushafPageStarts[index + 1];
        return std::nullopt;
    };
    std::optional<AyahRef> next = nextPageStart(t);

    AyatList result;
    result.reserve(ayahWords.size());
    for (int k = 1; k <= ayahCount; ++k) {
        auto a = std::make_unique<NewAyat>();
        a->surah = surah;
        a->ayah = k;
        a->isBookmarked = bookmarked(k);
        a->juz = qv->getJuzzNumber2(surah, k);
        a->isFirstInJuz = qv->isFirstAyyahInJuzz(surah, k);
        if (k == 1) {
            a->isPageStart = true;
        } else if (next && AyahRef{surah, k} >= *next) {
            a->isPageStart = true;
            ++t;
            next = nextPageStart(t);
        }
        a->page = t + 1;
        a->words = std::move(ayahWords[static_cast<std::size_t>(k) - 1]);
        a->transliteration = lineFor(transliterations, k);
        a->translation = lineFor(translations, k);
        result.push_back(std::move(a));
    }
    return result;
}

void QuranGenerator::generateTranslation(int surah, const AyatList& ayahs) { generateTranslationBrutal(surah, ayahs); }

void QuranGenerator::generateTranslationBrutal(int surah, const AyatList& ayahs) {
    rereadLines(ayahs, [&](int) { return translationFileForSurah(surah); }, &NewAyat::translation);
}

void QuranGenerator::generateTranslation(const AyatList& ayahs) {
    rereadLines(ayahs, [&](int s) { return translationFileForSurah(s); }, &NewAyat::translation);
}

void QuranGenerator::generateTransliteration(const AyatList& ayahs) {
    rereadLines(ayahs, [&](int s) { return transliterationFileForSurah(s); }, &NewAyat::transliteration);
}
