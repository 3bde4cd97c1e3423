#pragma once
// The content tables of the three collections, read from the data files
// "collections/doa.json", "collections/hadith.json" and "collections/asma.json" (found
// through the resource search paths) the first time they are needed, and kept for the
// process. The same files feed the resource pipeline that draws the Arabic texts, so a
// record and its glyph resources always agree. A missing or broken file leaves its
// collection empty and says so in the log.
#include <string>
#include <vector>

namespace collections {

// One Arabic text of a prayer with its translation.
struct PrayerPart {
    std::string resource;  // "chapsDoa/….res"
    std::string latinIndonesian;  // the Arabic in Latin letters, Indonesian style
    std::string latinEnglish;     // the same, English style
    std::string indonesian;
    std::string english;
    std::string source;  // the collection and number, or the surah and ayah, it is quoted from
};

struct PrayerRecord {
    int id = 0;
    std::string captions[3];          // Indonesian, English, third language
    std::vector<std::string> titles;  // Indonesian and English header, per sub-prayer
    std::string audioFile;
    bool englishInAppFont = false;    // the English text uses the application font too
    std::vector<PrayerPart> parts;
};

struct HadithRecord {
    int number = 0;                      // 1..42
    std::string titleIndonesian;         // the short title of the menu row
    std::string titleEnglish;
    std::vector<std::string> resources;  // Arabic and reference lines, in display order
    std::string indonesian;
    std::string english;
};

// A name of God: its place in the recited order, its spelling in each language (the
// menu row, the page title and the explanation's heading alike), its picture and the
// string-table key of its meaning. Pictures and keys keep their own numbers.
struct NameRecord {
    int id = 0;
    std::string indonesian;
    std::string english;
    std::string image;        // "asma-77.png" …
    std::string explanation;  // "asmaul_77" …
};

// The prayers in menu order, the hadith and the names in id order (the names' recited order).
const std::vector<PrayerRecord>& prayers();
const std::vector<HadithRecord>& hadith();
const std::vector<NameRecord>& names();

}  // namespace collections
