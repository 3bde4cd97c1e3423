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
    std::vector<std::string> resources;  // Arabic and reference lines, in display order
    std::string indonesian;
    std::string english;
};

struct NameRecord {
    int id = 0;
    std::string caption;
    std::string title;
    std::string image;  // "asma-1.png" …
};

// The prayers in menu order, the hadith and the names in id order.
const std::vector<PrayerRecord>& prayers();
const std::vector<HadithRecord>& hadith();
const std::vector<NameRecord>& names();

}  // namespace collections
