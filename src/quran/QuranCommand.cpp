#include "quran/QuranCommand.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "engine/services/file_utils.h"
#include "quran/QuranGenerator.h"
#include "quran/QuranVariable.h"

namespace velmira {

namespace {

constexpr const char* kUsage = "usage: velmira quran --surah S [--ayah A]   (S 1..114, A an ayah of S)";

std::optional<int> parseNumber(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Resources are looked up in the generated tree first, then in the authored one.
void ensureResourcePaths() {
    auto& files = ve::FileUtils::instance();
    if (!files.searchPaths().empty()) return;
    files.setSearchPaths({VELMIRA_GENERATED_RESOURCES, VELMIRA_SOURCE_RESOURCES, VELMIRA_INSTALLED_RESOURCES});
}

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
    std::optional<int> surah, ayah;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& opt = args[i];
        if (opt == "--help" || opt == "-h") {
            std::printf("%s\n", kUsage);
            return 0;
        }
        if ((opt != "--surah" && opt != "--ayah") || i + 1 >= args.size()) {
            std::fprintf(stderr, "velmira quran: %s %s\n%s\n", opt.c_str(),
                         i + 1 >= args.size() && (opt == "--surah" || opt == "--ayah") ? "needs a number" : "is not an option",
                         kUsage);
            return 2;
        }
        std::optional<int> value = parseNumber(args[++i]);
        if (!value) {
            std::fprintf(stderr, "velmira quran: %s takes a whole number, not \"%s\"\n", opt.c_str(), args[i].c_str());
            return 2;
        }
        (opt == "--surah" ? surah : ayah) = value;
    }
    if (!surah) {
        std::fprintf(stderr, "velmira quran: --surah is required\n%s\n", kUsage);
        return 2;
    }

    ensureResourcePaths();
    QuranVariable* qv = QuranVariable::getInstance();
    const SurahEntity* row = qv->getSurah(*surah);
    if (!row) {
        std::fprintf(stderr, "velmira quran: there is no surah %d (surahs are 1..114)\n", *surah);
        return 2;
    }
    if (ayah && (*ayah < 1 || *ayah > row->ayahCount)) {
        std::fprintf(stderr, "velmira quran: surah %d (%s) has ayahs 1..%d, not %d\n", row->number, row->name.c_str(),
                     row->ayahCount, *ayah);
        return 2;
    }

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
