#pragma once
// Reads the Quran data packages, one string per ayah: quran-json (the Uthmani text, the
// English transliteration, the translations offered for download), and the two built-in
// translations with their own punctuation: Saheeh International from quran-db and the
// Ministry of Religious Affairs' Indonesian translation from quran-kemenag.
#include <string>
#include <vector>

namespace quran {

struct SourceSurah {
    int number = 0;
    std::string arabicName;           // the surah's name in Arabic
    std::string latinName;            // quran-json's name in English spelling ("Al-Kawthar"), when given
    std::vector<std::string> ayahs;   // one text per ayah, in order
};

// Every surah of one file of the package's dist/ folder; `field` names the text of each
// verse ("text", "transliteration" or "translation").
bool loadSurahs(const std::string& path, const char* field, std::vector<SourceSurah>& out, std::string* error);

// quran-db's utils/translations/en_saheeh.js: one array literal of
// {surah_number, verse_number, content}, in order.
bool loadVerseArray(const std::string& path, std::vector<SourceSurah>& out, std::string* error);

// quran-kemenag's data/verses/1.json … 114.json: each an array of {verse_number,
// verse_bahasa}. Runs of white space (left where the publisher's footnote marks were
// taken out) become one space, and each text is trimmed.
bool loadKemenagVerses(const std::string& folder, std::vector<SourceSurah>& out, std::string* error);

}  // namespace quran
