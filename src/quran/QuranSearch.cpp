#include "quran/QuranSearch.h"

#include <algorithm>
#include <cctype>

#include "core/Function.h"
#include "engine/render/bitmap_label.h"
#include "engine/services/file_utils.h"
#include "quran/MushafNavigation.h"
#include "quran/QuranGenerator.h"
#include "quran/QuranVariable.h"

namespace {

// The base letter of an accented Latin letter (lower case), 0 for a character that is
// dropped, or the code point itself.
uint32_t baseLetter(uint32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    struct Range { uint32_t from, to; char base; };
    static const Range kRanges[] = {
        {0xC0, 0xC5, 'a'}, {0xC7, 0xC7, 'c'}, {0xC8, 0xCB, 'e'}, {0xCC, 0xCF, 'i'}, {0xD1, 0xD1, 'n'},
        {0xD2, 0xD6, 'o'}, {0xD9, 0xDC, 'u'}, {0xDD, 0xDD, 'y'}, {0xE0, 0xE5, 'a'}, {0xE7, 0xE7, 'c'},
        {0xE8, 0xEB, 'e'}, {0xEC, 0xEF, 'i'}, {0xF1, 0xF1, 'n'}, {0xF2, 0xF6, 'o'}, {0xF9, 0xFC, 'u'},
        {0xFD, 0xFD, 'y'}, {0xFF, 0xFF, 'y'}, {0x100, 0x105, 'a'}, {0x106, 0x10D, 'c'}, {0x10E, 0x111, 'd'},
        {0x112, 0x11B, 'e'}, {0x11C, 0x123, 'g'}, {0x124, 0x127, 'h'}, {0x128, 0x131, 'i'}, {0x134, 0x135, 'j'},
        {0x136, 0x137, 'k'}, {0x139, 0x142, 'l'}, {0x143, 0x148, 'n'}, {0x14C, 0x151, 'o'}, {0x154, 0x159, 'r'},
        {0x15A, 0x161, 's'}, {0x162, 0x167, 't'}, {0x168, 0x173, 'u'}, {0x174, 0x175, 'w'}, {0x176, 0x178, 'y'},
        {0x179, 0x17E, 'z'}, {0x1E0C, 0x1E0F, 'd'}, {0x1E24, 0x1E25, 'h'}, {0x1E2A, 0x1E2B, 'h'},
        {0x1E62, 0x1E63, 's'}, {0x1E6C, 0x1E6F, 't'}, {0x1E92, 0x1E95, 'z'}, {0x1E60, 0x1E61, 's'},
        {0x1E94, 0x1E95, 'z'}, {0x1EA0, 0x1EB7, 'a'}, {0x1EB8, 0x1EC7, 'e'}, {0x1EC8, 0x1ECB, 'i'},
        {0x1ECC, 0x1EE3, 'o'}, {0x1EE4, 0x1EF1, 'u'},
    };
    for (const Range& r : kRanges)
        if (c >= r.from && c <= r.to) return static_cast<uint32_t>(r.base);
    switch (c) {
        case 0x2BF: case 0x2BE: case 0x2BB: case 0x2BC: case 0x2018: case 0x2019: case 0x60: case 0xB4:
            return 0;  // ʿ ʾ ʻ ʼ ‘ ’ ` ´: the apostrophes of the transliterations
        case 0x2010: case 0x2011: case 0x2013: case 0x2014: return ' ';
        default: return c;
    }
}

// Length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
std::size_t sequenceLength(unsigned char b) {
    if (b >= 0xF0 && b < 0xF8) return 4;
    if (b >= 0xE0) return b < 0xF0 ? 3 : 1;
    if (b >= 0xC0) return 2;
    return 1;
}

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string trimmed(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::vector<std::string> linesOf(const std::string& name) {
    std::string data = ve::FileUtils::instance().getString(name).value_or(std::string());
    return Function::splitString(data.data(), data.size(), '\n');
}

}  // namespace

QuranSearch* QuranSearch::getInstance() {
    static QuranSearch* instance = new QuranSearch();  // lives for the process
    return instance;
}

std::string QuranSearch::fold(const std::string& utf8, std::vector<std::size_t>* offsets) {
    std::string out;
    out.reserve(utf8.size());
    if (offsets) { offsets->clear(); offsets->reserve(utf8.size() + 1); }
    std::size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        std::size_t n = sequenceLength(b);
        if (i + n > utf8.size()) n = 1;
        uint32_t c = b;
        if (n > 1) {
            c = b & (0xFF >> (n + 1));
            for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        // Combining marks (accents written apart) and the plain apostrophe go.
        const bool dropped = c == '\'' || (c >= 0x300 && c <= 0x36F);
        const uint32_t base = dropped ? 0 : (c == '-' ? ' ' : baseLetter(c));
        if (base != 0) {
            const std::size_t before = out.size();
            ve::appendUtf8(out, base);
            if (offsets) offsets->insert(offsets->end(), out.size() - before, i);
        }
        i += n;
    }
    if (offsets) offsets->push_back(utf8.size());
    return out;
}

std::string QuranSearch::compact(const std::string& utf8) {
    std::string out;
    for (char c : fold(utf8))
        if (std::isalnum(static_cast<unsigned char>(c))) out += c;
    return out;
}

std::string QuranSearch::spelling(const std::string& in, std::vector<std::size_t>* offsets) {
    // Two letters written for one sound, and the one written for them.
    static const struct { char a, b, to; } kPairs[] = {
        {'s', 'h', 's'}, {'s', 'y', 's'}, {'k', 'h', 'h'}, {'d', 'z', 'z'}, {'d', 'h', 'z'},
        {'t', 's', 's'}, {'t', 'h', 's'}, {'g', 'h', 'g'}, {'e', 'e', 'i'}, {'o', 'o', 'u'},
    };
    auto vowel = [](char c) { return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o'; };
    std::string out;
    std::vector<std::size_t> from;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        const char next = i + 1 < in.size() ? in[i + 1] : '\0';
        std::size_t took = 1;
        for (const auto& p : kPairs)
            if (c == p.a && next == p.b) {
                c = p.to;
                took = 2;
                break;
            }
        // The diphthong written with y or w: "Quraysh", "Al-Kawthar", "Al-Layl".
        if (took == 1 && (c == 'y' || c == 'w') && !out.empty() && out.back() == 'a' && !vowel(next))
            c = c == 'y' ? 'i' : 'u';
        // A doubled letter counts once (across a word's end too: "as-saffat" is "asafat" compacted).
        if (!(std::isalpha(static_cast<unsigned char>(c)) && !out.empty() && out.back() == c)) {
            out += c;
            from.push_back(i);
        }
        i += took - 1;
    }
    if (offsets) {
        *offsets = std::move(from);
        offsets->push_back(in.size());
    }
    return out;
}

void QuranSearch::setTexts(std::vector<std::vector<std::string>> translations,
                           std::vector<std::vector<std::string>> transliterations) {
    translations_ = std::move(translations);
    transliterations_ = std::move(transliterations);
    foldedTranslations_.assign(translations_.size(), {});
    foldedTransliterations_.assign(transliterations_.size(), {});
    for (std::size_t s = 0; s < translations_.size(); ++s)
        for (const std::string& t : translations_[s]) foldedTranslations_[s].push_back(fold(t));
    for (std::size_t s = 0; s < transliterations_.size(); ++s)
        for (const std::string& t : transliterations_[s]) foldedTransliterations_[s].push_back(spelling(fold(t)));
}

void QuranSearch::ensureLoaded() {
    QuranVariable* qv = QuranVariable::getInstance();
    QuranGenerator* gen = QuranGenerator::getInstance();
    // The generator may fall back to the built-in translation: ask it for a file first.
    gen->translationFileForSurah(1);
    if (loadedTranslation_ == qv->translationId && loadedStyle_ == qv->transliterationStyle) return;
    std::vector<std::vector<std::string>> tr, tl;
    for (int s = 1; s <= 114; ++s) {
        tr.push_back(linesOf(gen->translationFileForSurah(s)));
        tl.push_back(linesOf(gen->transliterationFileForSurah(s)));
    }
    setTexts(std::move(tr), std::move(tl));
    loadedTranslation_ = qv->translationId;
    loadedStyle_ = qv->transliterationStyle;
}

namespace {

bool wordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80; }

// Where `word` occurs in `text` from `from` on at the start of a word (and, if `whole`,
// ending one), or npos.
std::size_t findAtWordStart(const std::string& text, const std::string& word, std::size_t from, bool whole) {
    for (std::size_t p = text.find(word, from); p != std::string::npos; p = text.find(word, p + 1)) {
        const std::size_t end = p + word.size();
        if ((p == 0 || !wordByte(text[p - 1])) && (!whole || end == text.size() || !wordByte(text[end]))) return p;
    }
    return std::string::npos;
}

}  // namespace

void QuranSearch::addWordSpans(QuranSearchHit& hit, const std::vector<std::string>& words, bool respelt,
                               bool whole) const {
    std::vector<std::size_t> offsets;
    std::string folded = fold(hit.text, &offsets);
    if (respelt) {
        // Compose the two maps: a byte of the respelt text → the folded byte → the source byte.
        std::vector<std::size_t> second;
        folded = spelling(folded, &second);
        for (std::size_t& o : second) o = offsets[o];
        offsets = std::move(second);
    }
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (const std::string& w : words)
        for (std::size_t p = findAtWordStart(folded, w, 0, whole); p != std::string::npos;
             p = findAtWordStart(folded, w, p + w.size(), whole))
            spans.push_back({offsets[p], offsets[p + w.size()]});
    std::sort(spans.begin(), spans.end());
    for (auto& s : spans) {
        if (!hit.spans.empty() && s.first <= hit.spans.back().second)
            hit.spans.back().second = std::max(hit.spans.back().second, s.second);
        else hit.spans.push_back(s);
    }
}

std::vector<int> QuranSearch::surahsNamed(const std::string& key) {
    // The English names arrive with the resources: the keys are made again when they do.
    const ve::Array<SurahEntity>& surahs = QuranVariable::getInstance()->surahs;
    const std::string& firstEnglish = surahs.empty() ? std::string() : surahs.at(0)->names[1];
    if (nameKeys_.empty() || keyedEnglishName_ != firstEnglish) {
        nameKeys_.clear();
        keyedEnglishName_ = firstEnglish;
        // Each name from each of its words on, compacted and respelt: "Al-Kahf" gives
        // "alkahf" and "kahf".
        for (SurahEntity* surah : surahs) {
            std::vector<std::string> keys;
            for (const std::string& name : surah->names) {
                const std::vector<std::string> words = Function::splitString(fold(name), ' ');
                for (std::size_t k = 0; k < words.size(); ++k) {
                    std::string rest;
                    for (std::size_t j = k; j < words.size(); ++j) rest += words[j];
                    std::string c;
                    for (char ch : rest)
                        if (std::isalnum(static_cast<unsigned char>(ch))) c += ch;
                    if (!c.empty()) keys.push_back(spelling(c));
                }
            }
            nameKeys_.push_back(std::move(keys));
        }
    }
    // Indonesian writing often gives a name ending in two consonants a last vowel
    // ("Al-Kahfi", "Al-Fajri"): the key without it may be a whole name.
    const bool lastVowel = key.size() >= 4 && (key.back() == 'i' || key.back() == 'u');
    const std::string shorter = lastVowel ? key.substr(0, key.size() - 1) : std::string();
    // Names the key spells whole come first ("an-nas" is An-Nās before An-Naṣr).
    std::vector<int> whole, begun;
    for (int s = 1; s <= static_cast<int>(nameKeys_.size()); ++s) {
        bool exact = false, prefix = false;
        for (const std::string& k : nameKeys_[s - 1]) {
            exact = exact || k == key || (lastVowel && k == shorter);
            prefix = prefix || k.compare(0, key.size(), key) == 0;
        }
        if (exact) whole.push_back(s);
        else if (prefix) begun.push_back(s);
    }
    whole.insert(whole.end(), begun.begin(), begun.end());
    return whole;
}

std::vector<QuranSearchHit> QuranSearch::search(const std::string& rawQuery, std::size_t maxHits) {
    std::vector<QuranSearchHit> hits;
    totalTextHits = 0;
    const std::string query = trimmed(rawQuery);
    if (query.empty()) return hits;
    QuranVariable* qv = QuranVariable::getInstance();
    auto translationAt = [&](int s, int n) {
        const bool loaded = static_cast<std::size_t>(s) <= translations_.size() &&
                            static_cast<std::size_t>(n) <= translations_[s - 1].size();
        return loaded ? translations_[s - 1][n - 1] : std::string();
    };

    if (std::optional<mushaf::Place> place = mushaf::parsePlace(query)) {
        if (mushaf::isValid(*place)) {
            const AyahRef at = mushaf::startOf(*place);
            QuranSearchHit hit{place->kind == mushaf::Place::kPage ? QuranSearchHit::kPage : QuranSearchHit::kJuz,
                               at.surah, at.ayah, true, {}, {}, place->number};
            hit.text = translationAt(at.surah, at.ayah);
            hits.push_back(std::move(hit));
        }
        return hits;
    }
    if (allDigits(query)) {
        const int n = query.size() <= 3 ? std::stoi(query) : 0;
        if (n >= 1 && n <= 114) hits.push_back({QuranSearchHit::kSurah, n, 0, true, {}, {}});
        return hits;
    }
    const std::size_t colon = query.find_first_of(":.");
    if (colon != std::string::npos) {
        const std::string a = trimmed(query.substr(0, colon)), b = trimmed(query.substr(colon + 1));
        if (allDigits(a) && allDigits(b) && a.size() <= 3 && b.size() <= 3) {
            const int s = std::stoi(a), n = std::stoi(b);
            SurahEntity* surah = qv->getSurah(s);
            if (surah && n >= 1 && n <= surah->ayahCount) {
                QuranSearchHit hit{QuranSearchHit::kAyah, s, n, true, {}, {}};
                hit.text = translationAt(s, n);
                hits.push_back(std::move(hit));
            }
            return hits;
        }
    }

    const std::string key = spelling(compact(query));
    if (key.size() >= 3)
        for (int s : surahsNamed(key)) hits.push_back({QuranSearchHit::kSurah, s, 0, true, {}, {}});
    // A query that names a surah looks for its words as whole words only.
    const bool whole = !hits.empty();

    std::vector<std::string> words, respelt;
    for (const std::string& w : Function::splitString(fold(query), ' '))
        if (!w.empty()) {
            words.push_back(w);
            respelt.push_back(spelling(w));
        }
    if (words.empty() || fold(query).size() < 2) return hits;
    auto containsAll = [&](const std::string& text, const std::vector<std::string>& ws) {
        for (const std::string& w : ws)
            if (findAtWordStart(text, w, 0, whole) == std::string::npos) return false;
        return true;
    };
    const std::size_t surahs = std::max(foldedTranslations_.size(), foldedTransliterations_.size());
    for (std::size_t s = 0; s < surahs; ++s) {
        const std::size_t ayahs = std::max(s < foldedTranslations_.size() ? foldedTranslations_[s].size() : 0,
                                           s < foldedTransliterations_.size() ? foldedTransliterations_[s].size() : 0);
        for (std::size_t a = 0; a < ayahs; ++a) {
            const bool inTr = s < foldedTranslations_.size() && a < foldedTranslations_[s].size() &&
                              containsAll(foldedTranslations_[s][a], words);
            const bool inTl = !inTr && s < foldedTransliterations_.size() && a < foldedTransliterations_[s].size() &&
                              containsAll(foldedTransliterations_[s][a], respelt);
            if (!inTr && !inTl) continue;
            if (++totalTextHits > maxHits) continue;
            QuranSearchHit hit{QuranSearchHit::kText, static_cast<int>(s + 1), static_cast<int>(a + 1), inTr,
                               inTr ? translations_[s][a] : transliterations_[s][a], {}};
            addWordSpans(hit, inTr ? words : respelt, !inTr, whole);
            hits.push_back(std::move(hit));
        }
    }
    return hits;
}
