#pragma once
// Catalogue records of the Quran reader: surahs, mushaf pages, translations,
// reciters and bookmarks. Each is a reference-counted engine object so that it can
// live in an engine array (ve::Array retains its members).
#include <compare>
#include <string>
#include <vector>

#include "engine/base/ref.h"

// An ayah by surah and ayah number; ordered by surah, then ayah.
struct AyahRef {
    int surah = 0;
    int ayah = 0;
    constexpr auto operator<=>(const AyahRef&) const = default;
};

class SurahEntity : public ve::Ref {
public:
    int number = 0;              // 1..114
    std::string name;            // transliterated name in the interface language's scheme, UTF-8
    std::string names[2];        // the Indonesian and the English scheme ("Al-Kauṡar", "Al-Kawthar")
    int ayahCount = 0;
    std::vector<int> juzNumbers;     // the juz that the surah touches, in order
    std::vector<int> juzStartAyahs;  // parallel: the ayah from which that juz applies (1 = already running)
};

class PageEntity : public ve::Ref {
public:
    PageEntity(int pageNumber, AyahRef firstAyah) : pageNumber(pageNumber), firstAyah(firstAyah) {}
    int pageNumber = 0;  // 1..604
    AyahRef firstAyah;   // the first ayah printed on the page
};

class TranslationEntity : public ve::Ref {
public:
    TranslationEntity(int id, std::string label, bool available)
        : id(id), label(std::move(label)), available(available) {}
    int id = 0;
    std::string label;       // shown in the translation choice list
    bool available = false;  // the translation's files are on the device (filled by the reader)
};

class ReciterEntity : public ve::Ref {
public:
    ReciterEntity(std::string name, std::string folder) : name(std::move(name)), folder(std::move(folder)) {}
    std::string name;    // display name
    std::string folder;  // folder name on the download server and on the device
};

class BookmarkEntity : public ve::Ref {
public:
    BookmarkEntity(int surah, int ayah, std::string note) : surah(surah), ayah(ayah), note(std::move(note)) {}
    BookmarkEntity(int surah, int ayah, std::string note, std::string key)
        : surah(surah), ayah(ayah), note(std::move(note)), key(std::move(key)) {}

    // Same place in the Quran; the note and the key do not count.
    bool isEqual(const BookmarkEntity* other) const {
        return other && other->surah == surah && other->ayah == ayah;
    }
    // One object of the stored bookmark list: {"surah": S,"ayat": A,"note": "..."}.
    std::string toString() const;

    int surah = 0;
    int ayah = 0;
    std::string note;
    std::string key;  // "book-<index>" when loaded from the store
};
