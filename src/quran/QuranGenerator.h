#pragma once
// QuranGenerator builds the ayah model of a surah from its resources: the glyph stream
// ("chapsInaNew/N.res" or "chapsEnNew/N.res"), the transliteration line file and the
// translation line file, placing each ayah in the juz, page and bookmark tables of
// QuranVariable. It keeps no state: every operation reads its resources afresh.
//
// Line files hold one ayah per line (line k is ayah k). A file with fewer lines than
// the surah has ayahs leaves the missing texts empty; nothing is read past its end.
#include <string>

#include "quran/AyahModel.h"

class QuranGenerator {
public:
    static QuranGenerator* getInstance();

    // "chapsInaNew/" for glyph set 1, "chapsEnNew/" for glyph set 0, else empty.
    std::string getChapsFolder() const;

    // The complete ayah model of surah 1..114 (an empty list when its glyph stream is
    // missing). The caller owns the list.
    AyatList generateSurah(int surah);
    AyatList generateSurahBrutal(int surah);

    // Re-reads the chosen translation for the given ayahs, all of one surah.
    void generateTranslation(int surah, const AyatList& ayahs);
    void generateTranslationBrutal(int surah, const AyatList& ayahs);
    // The same for a list that may span surahs: each run of one surah from its own file.
    void generateTranslation(const AyatList& ayahs);
    // Re-reads the transliteration (of the chosen style) the same way.
    void generateTransliteration(const AyatList& ayahs);

    bool isWaqaf(int code) const;
    // 0-based index of the mushaf page holding the ayah (603 past the last page start).
    int getSurahPageIndex(int surah, int ayah) const;

    // The translation file of a surah for the chosen translation: the built-in file of
    // 27 or 40, else the downloaded file under the external storage folder. A downloaded
    // translation whose file is missing, or an id not in the catalogue, falls back for
    // good to the built-in Indonesian translation (40), and the setting is saved.
    std::string translationFileForSurah(int surah);
    // The transliteration file of a surah for the chosen style.
    std::string transliterationFileForSurah(int surah) const;
};

// "001" ... "114": the last three characters of "000" followed by the number.
std::string threeDigitNumber(int n);
