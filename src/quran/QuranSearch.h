#pragma once
// The surah menu's search. A query is, in this order:
//   - a surah number ("36") or a surah name in any spelling ("yasin", "Yā Sīn", "al-fatihah",
//     "ikhlash", "al-kahfi"), matched from the start of a word of the name in either
//     naming scheme: the matching surahs;
//   - a reference "S:A" ("2:255"): that ayah;
//   - a page or a juz ("page 50", "halaman 50", "juz 30"): where it begins;
//   - otherwise words, each of which must begin a word of the ayah's active translation or
//     of its transliteration (case- and accent-insensitive, apostrophes and hyphens
//     ignored, the transliteration compared in spelling()). When the query names a surah,
//     its words must be whole words of the text ("Yā Sīn" is not "Sinai").
// The texts of all 6,236 ayahs are read once per translation and transliteration style
// and kept folded, so that a search is one pass of substring finds.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

struct QuranSearchHit {
    enum Kind { kSurah = 0, kAyah = 1, kText = 2, kPage = 3, kJuz = 4 };
    Kind kind = kSurah;
    int surah = 0;
    int ayah = 0;           // 0 for a surah hit
    bool inTranslation = true;  // which text the words were found in (text hits)
    std::string text;       // the ayah's text the hit shows (translation or transliteration)
    // Byte ranges [first, second) of `text` that matched a query word, in order.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    int place = 0;          // the page or the juz of a page or juz hit (surah:ayah is where it begins)

    // Where choosing the hit opens the reader, and whether that ayah is selected.
    int openingAyah() const { return kind == kSurah ? 1 : ayah; }
    bool selectsAyah() const { return kind == kAyah || kind == kText; }
};

class QuranSearch {
public:
    static QuranSearch* getInstance();

    // Reads the texts of the active translation and transliteration style unless they
    // are loaded already.
    void ensureLoaded();
    // Replaces the texts (tests and benchmarks): translations[s - 1][a - 1] and likewise.
    void setTexts(std::vector<std::vector<std::string>> translations,
                  std::vector<std::vector<std::string>> transliterations);

    // The hits of a query, surahs first; at most `maxHits` text hits (totalTextHits counts them all).
    std::vector<QuranSearchHit> search(const std::string& query, std::size_t maxHits = 300);
    std::size_t totalTextHits = 0;

    // Lower case, accents taken off Latin letters, apostrophes dropped and hyphens made
    // spaces. With `offsets`, offsets[i] is the byte of the source where byte i of the
    // result came from, and offsets[result size] the source's size.
    static std::string fold(const std::string& utf8, std::vector<std::size_t>* offsets = nullptr);
    // Only the letters and digits of fold(text).
    static std::string compact(const std::string& utf8);
    // One spelling for the common ways of writing an Arabic word in Latin letters, applied
    // to folded text: sh, sy → s; kh → h; dz, dh → z; ts, th → s; gh → g; ee → i; oo → u;
    // ay, aw before a consonant or the end → ai, au; then any doubled letter once
    // ("ikhlash" and "Al-Ikhlāṣ" → "ihlas", "yasiin" → "yasin"). With `offsets`, offsets[i]
    // is the byte of `folded` where byte i of the result came from (and one past the end).
    static std::string spelling(const std::string& folded, std::vector<std::size_t>* offsets = nullptr);

private:
    // The surahs whose name in either scheme the compacted, respelt key begins a word of.
    std::vector<int> surahsNamed(const std::string& key);
    void addWordSpans(QuranSearchHit& hit, const std::vector<std::string>& words, bool respelt, bool whole) const;

    std::vector<std::vector<std::string>> nameKeys_;  // per surah: the respelt names from each word on
    std::string keyedEnglishName_;                    // surah 1's English name when they were made

    int loadedTranslation_ = -1;
    int loadedStyle_ = -1;
    std::vector<std::vector<std::string>> translations_, transliterations_;  // as read
    std::vector<std::vector<std::string>> foldedTranslations_, foldedTransliterations_;
};
