#pragma once
// QuranVariable: the Quran reader's process-wide state.
//
// - Fixed metadata built at construction: the 114 surahs with their juz lists, the
//   604 mushaf pages, the places of prostration, the pause-mark glyph codes, the
//   translation and reciter catalogues and the reader's font files (the tajwid colours
//   are the look's, core/Theme.h).
// - Reading state shared by the reader, its surah menu and the downloader.
// - The Quran settings and the bookmark list, kept in the user-default store.
//
// One instance lives for the whole process (getInstance); a test may construct its own
// to see what a fresh start reads from the store.
#include <array>
#include <string>
#include <vector>

#include "engine/base/array.h"
#include "engine/base/ref.h"
#include "quran/QuranEntities.h"

// The transliteration styles (TRANS_TYPE).
constexpr int kInternationalTransliteration = 0;  // "entransliteration/", written from the Arabic
constexpr int kKemenagTransliteration = 1;        // "inatransliteration/", written from the Arabic
constexpr int kTanzilTransliteration = 2;         // "transliteration/", the data package's ("alAAalameena")
constexpr int kTransliterationStyles = 3;

class QuranVariable {
public:
    static QuranVariable* getInstance();

    // Builds the tables, then loads the settings (loadAllSetting).
    QuranVariable();
    QuranVariable(const QuranVariable&) = delete;
    QuranVariable& operator=(const QuranVariable&) = delete;

    // Reads every Quran setting from the store (absent keys take their defaults),
    // re-applies the interface language to the string tables and follows it.
    void loadAllSetting();
    // The interface language's surah names, and its translation and transliteration
    // style where the reader never chose them.
    void followLanguage();
    // Writes the reader's settings, then flushes the store.
    void saveAllSetting();
    void saveLastRead(int surah, int ayah);
    void saveTotalRead(int count);

    // The stored bookmark list as a new array owned by the caller; entries are keyed
    // "book-0", "book-1", ... in list order. Sets bookmarkCount. An absent or
    // unparsable value gives an empty list.
    ve::RefPtr<ve::Array<BookmarkEntity>> loadBookmark();
    // The bookmarks of a stored text, without the store.
    static ve::RefPtr<ve::Array<BookmarkEntity>> parseBookmarks(const std::string& text);
    // Stores the list in its fixed text form (see docs/quran-metadata.md) and flushes.
    // Sets bookmarkCount.
    void saveBookmark(const ve::Array<BookmarkEntity>* bookmarks);
    bool isInBookmark(int surah, int ayah);

    // "1 ayah", "7 ayahs" ("7 Ayat") in the interface language.
    static std::string ayahCountText(int count);

    bool isAyatSajdah(int surah, int ayah) const;
    // The juz holding the ayah, or -1 for a surah outside 1..114 or an ayah before 1.
    int getJuzzNumber2(int surah, int ayah) const;
    // A juz begins at this ayah (a juz that merely runs on into a new surah does not).
    bool isFirstAyyahInJuzz(int surah, int ayah) const;
    // The catalogue row with this id, or null; the row belongs to the catalogue.
    TranslationEntity* getTranslation(int id) const;
    // The row's label with its language named in the interface language ("Inggris -
    // Saheeh International", "Indonesia"); empty for an id outside the catalogue.
    std::string translationLabel(int id) const;
    // The catalogue row of surah 1..114, or null.
    SurahEntity* getSurah(int number) const;

    // Fields in the order the rest of the reader knows them.
    int selectedSurahIndex = -1;     // surah picked in the menu (0-based), -1 until one is picked
    bool downloadInProgress = false;
    int currentSurah = 1;            // surah being read, 1..114
    int currentAyah = 1;             // ayah being read, from 1
    bool showTransliteration = true;
    bool showTranslation = true;
    ve::Array<SurahEntity> surahs;             // row i is surah i + 1
    ve::Array<TranslationEntity> translations; // 100 rows, ids 1..101 without 41
    ve::Array<PageEntity> pages;               // row i is page i + 1
    ve::Array<ReciterEntity> reciters;         // row index = reciterIndex
    std::vector<int> waqafCodes;
    int reciterIndex = 0;
    int totalReadCount = 0;
    std::string readerFontPath;
    int translationId = 27;
    int repeatMode = 2;              // 0 whole list, 1 current ayah, 2 no repetition
    float arabicZoom = 0.7f;
    float latinZoom = 0.7f;
    std::string juzFontPath;
    std::string labelFontPath;
    std::vector<AyahRef> sajdahTable;
    int launchWidgetId = -1;
    bool openedFromWidget = false;
    int mushafStyle = 1;             // 1 "chapsInaNew/", 0 "chapsEnNew/"
    int transliterationStyle = kKemenagTransliteration;  // one of the k…Transliteration styles
    // The reader chose the translation / the style: they no longer follow the language.
    bool translationChosen = false;
    bool transliterationChosen = false;
    std::string transliterationFontPath;
    std::string transliterationAltFontPath;
    int bookmarkCount = 0;  // the stored list's length as last loaded or saved
    std::string shareName;

private:
    void loadEnglishNames();
    bool englishNamesLoaded_ = false;
};
