#pragma once
// The fixed Quran tables from which QuranVariable builds its catalogues. Kept apart
// so that the glyph model and the tools can use them without the settings object.
#include <array>

#include "quran/QuranEntities.h"

namespace quran_tables {

constexpr int kSurahCount = 114;
constexpr int kAyahTotal = 6236;  // Hafs reading

extern const char* const kSurahNames[kSurahCount];  // transliterated, UTF-8
extern const int kAyahCounts[kSurahCount];          // Hafs ayah counts in surah order

// Where each of the 30 juz begins, in juz order. Seven of these lie one to six ayahs
// away from the common Madinah division (3:93, 5:82, 9:93, 15:1, 27:56, 29:46, 36:28):
// the reader marks juz exactly as listed here.
constexpr AyahRef kJuzStarts[30] = {
    {1, 1},    {2, 142},  {2, 253},  {3, 92},   {4, 24},  {4, 148}, {5, 83},  {6, 111},
    {7, 88},   {8, 41},   {9, 94},   {11, 6},   {12, 53}, {15, 2},  {17, 1},  {18, 75},
    {21, 1},   {23, 1},   {25, 21},  {27, 60},  {29, 45}, {33, 31}, {36, 22}, {39, 32},
    {41, 47},  {46, 1},   {51, 31},  {58, 1},   {67, 1},  {78, 1}};

// The 15 places of prostration, in this order.
constexpr AyahRef kSajdahPlaces[15] = {
    {7, 206}, {13, 15}, {16, 50}, {17, 109}, {19, 58}, {22, 18}, {22, 77}, {25, 60},
    {27, 26}, {32, 15}, {38, 24}, {41, 38},  {53, 62}, {84, 21}, {96, 19}};

// Glyph codes of the pause marks (waqf signs), in this order.
constexpr std::array<int, 21> kWaqafCodes = {58, 71, 72, 74, 75, 76, 77, 78, 79, 80, 102,
                                             103, 106, 107, 121, 123, 124, 125, 215, 126, 127};

constexpr bool isWaqafCode(int code) {
    for (int c : kWaqafCodes)
        if (c == code) return true;
    return false;
}

// The translation catalogue: ids 1..101 without 41. Labels name the language and the
// translator or publisher (Indonesian, Japanese and Korean carry the language alone).
struct TranslationRow {
    int id;
    const char* label;
};
constexpr int kTranslationCount = 100;
extern const TranslationRow kTranslations[kTranslationCount];

// The translations that ship with the application and are never downloaded.
constexpr int kBuiltInEnglishTranslation = 27;
constexpr int kBuiltInIndonesianTranslation = 40;

// The reciter catalogue (one row): display name and folder name. The folder is the
// name with its words joined by underscores and the suffix "_64kbps".
struct ReciterRow {
    const char* name;
    const char* folder;
};
constexpr ReciterRow kReciters[] = {{"Abdurrahmaan As-Sudais", "Abdurrahmaan_As-Sudais_64kbps"}};

}  // namespace quran_tables
