#include "quran/QuranCommand.h"

#include <cstdio>

#include "core/CommandOptions.h"
#include "quran/QuranGenerator.h"
#include "quran/QuranVariable.h"

namespace velmira {

namespace {

std::string flagsOf(const NewAyat& a) {
    std::string flags;
    auto add = [&](bool on, const char* name) {
        if (!on) return;
        if (!flags.empty()) flags += ',';
        flags += name;
    };
    add(a.isPageStart, "page-start");
    add(a.isFirstInJuz, "juz-start");
    add(a.isSajdah, "sajdah");
    add(a.isBookmarked, "bookmarked");
    return flags.empty() ? "-" : flags;
}

void printAyah(const NewAyat& a) {
    std::printf("%d:%d  page %d  juz %d  flags %s  words %zu  letters %zu  marks %zu\n", a.surah, a.ayah, a.page, a.juz,
                flagsOf(a).c_str(), a.words.size(), a.letterCount(), a.markCount());
    std::printf("  transliteration: %s\n", a.transliteration.c_str());
    std::printf("  translation: %s\n", a.translation.c_str());
}

}  // namespace

int runQuranCommand(const std::vector<std::string>& args) {
    quietLogForCommand();
    const char* cmd = "quran";
    std::string error;
    auto options = CommandOptions::parse(args, {"surah", "ayah"}, error);
    if (!options) return commandError(cmd, error);
    auto surah = options->integer("surah", 1, 114, error);
    if (!error.empty()) return commandError(cmd, error);
    if (!surah) return commandError(cmd, "needs --surah S (1 to 114)");

    QuranVariable* qv = QuranVariable::getInstance();
    const SurahEntity* row = qv->getSurah(*surah);
    auto ayah = options->integer("ayah", 1, row->ayahCount, error);
    if (!error.empty()) return commandError(cmd, error + " (the ayahs of " + row->name + ")");

    QuranGenerator* generator = QuranGenerator::getInstance();
    AyatList ayahs = generator->generateSurah(*surah);
    if (ayahs.empty()) {
        std::fprintf(stderr, "velmira quran: no glyph stream %s%d.res was found; build the resources first\n",
                     generator->getChapsFolder().c_str(), *surah);
        return 1;
    }
    for (auto& a : ayahs) a->isSajdah = qv->isAyatSajdah(a->surah, a->ayah);  // as the reader fills it

    const TranslationEntity* translation = qv->getTranslation(qv->translationId);
    std::printf("Surah %d %s: %d ayahs in the catalogue, %zu in the glyph stream %s%d.res\n", row->number,
                row->name.c_str(), row->ayahCount, ayahs.size(), generator->getChapsFolder().c_str(), row->number);
    std::printf("Transliteration %s, translation %d (%s)\n", generator->transliterationFileForSurah(row->number).c_str(),
                qv->translationId, translation ? translation->label.c_str() : "?");
    for (const auto& a : ayahs)
        if (!ayah || a->ayah == *ayah) printAyah(*a);
    if (ayah && static_cast<std::size_t>(*ayah) > ayahs.size()) {
        std::fprintf(stderr, "velmira quran: the glyph stream holds only %zu ayahs\n", ayahs.size());
        return 1;
    }
    return 0;
}

}  // namespace velmira
