#pragma once
// Reads the Quran data package (quran-json): the Uthmani text, the English
// transliteration and the translations, one string per ayah.
#include <string>
#include <vector>

namespace quran {

struct SourceSurah {
    int number = 0;
    std::string arabicName;           // the surah's name in Arabic
    std::vector<std::string> ayahs;   // one text per ayah, in order
};

// Every surah of one file of the package's dist/ folder; `field` names the text of each
// verse ("text", "transliteration" or "translation").
bool loadSurahs(const std::string& path, const char* field, std::vector<SourceSurah>& out, std::string* error);

}  // namespace quran
