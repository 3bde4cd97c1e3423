#include "ina_transliteration.h"

#include <map>

namespace quran {

namespace {

// What differs between the two spellings: the letters written with a diacritic or two
// letters, the diphthongs, the signs for hamza and ain.
struct Scheme {
    std::map<char32_t, std::u32string> consonants;
    char32_t hamza;            // inside a word
    char32_t diphthongY, diphthongW;  // after a: ai / au or ay / aw
    std::u32string ainName;    // the disjoined letter ain read by name
};

const Scheme& indonesianScheme() {
    static const Scheme scheme = {{
        {cp::Beh, U"b"},  {cp::Teh, U"t"},  {cp::Theh, U"ṡ"},  {cp::Jeem, U"j"},  {cp::Hah, U"ḥ"},
        {cp::Khah, U"kh"}, {cp::Dal, U"d"},  {cp::Thal, U"ż"},  {cp::Reh, U"r"},   {cp::Zain, U"z"},
        {cp::Seen, U"s"},  {cp::Sheen, U"sy"}, {cp::Sad, U"ṣ"},  {cp::Dad, U"ḍ"},   {cp::Tah, U"ṭ"},
        {cp::Zah, U"ẓ"},   {cp::Ain, U"'"},  {cp::Ghain, U"g"}, {cp::Feh, U"f"},   {cp::Qaf, U"q"},
        {cp::Kaf, U"k"},   {cp::Lam, U"l"},  {cp::Meem, U"m"},  {cp::Noon, U"n"},  {cp::Heh, U"h"},
        {cp::Waw, U"w"},   {cp::Yeh, U"y"},  {cp::TehMarbuta, U"t"}, {cp::AlefMaksura, U"y"}},
        U'\'', U'i', U'u', U"'ain"};
    return scheme;
}

// The English spelling common in English Quran editions and reference works (th, dh,
// sh, gh; ʿ for ain and ʾ for hamza; ay, aw).
const Scheme& englishScheme() {
    static const Scheme scheme = [] {
        Scheme s = indonesianScheme();
        s.consonants[cp::Theh] = U"th";
        s.consonants[cp::Thal] = U"dh";
        s.consonants[cp::Sheen] = U"sh";
        s.consonants[cp::Ghain] = U"gh";
        s.consonants[cp::Ain] = U"ʿ";
        s.hamza = U'ʾ';
        s.diphthongY = U'y';
        s.diphthongW = U'w';
        s.ainName = U"ʿayn";
        return s;
    }();
    return scheme;
}

const std::u32string kSunLetters = U"\u062A\u062B\u062F\u0630\u0631\u0632\u0633\u0634\u0635\u0636\u0637\u0638\u0644\u0646";

bool isHamzaLetter(const Letter& l) {
    switch (l.c) {
    case cp::Hamza: case cp::AlefHamza: case cp::AlefHamzaBelow: case cp::WawHamza: case cp::YehHamza: return true;
    default: return l.has(cp::HamzaAbove) || l.has(cp::HamzaBelow);
    }
}

enum class Tanween { None, Fath, Other };

struct Vowel {
    std::u32string text;  // "a", "i", "u", "an", "in", "un" or empty
    Tanween tanween = Tanween::None;
};

Vowel vowelOf(const Letter& l) {
    bool smallMeem = l.has(cp::SmallMeem) || l.has(cp::SmallLowMeem);
    for (auto& m : l.marks) {
        switch (m.c) {
        case cp::Fatha: return smallMeem ? Vowel{U"an", Tanween::Fath} : Vowel{U"a"};
        case cp::Kasra: return smallMeem ? Vowel{U"in", Tanween::Other} : Vowel{U"i"};
        case cp::Damma: return smallMeem ? Vowel{U"un", Tanween::Other} : Vowel{U"u"};
        case cp::Fathatan: case cp::OpenFathatan: return {U"an", Tanween::Fath};
        case cp::Kasratan: case cp::OpenKasratan: return {U"in", Tanween::Other};
        case cp::Dammatan: case cp::OpenDammatan: return {U"un", Tanween::Other};
        default: break;
        }
    }
    return {};
}

bool endsWith(const std::u32string& s, char32_t c) { return !s.empty() && s.back() == c; }

void lengthen(std::u32string& out, char32_t shortV, char32_t longV) {
    if (endsWith(out, shortV)) out.back() = longV;
    else out += longV;
}

struct WordOut {
    std::u32string text;
    bool joinsPrevious = false;  // starts with hamzat al-wasl: read on from the previous word
    Tanween finalTanween = Tanween::None;
    bool finalShortVowel = false;
    bool finalPronoun = false;   // -hū / -hī written with the small waw or yeh
    bool finalTaMarbuta = false;
    bool prefixSpace = false;    // "wa", "fa" before a hamza are written apart
};

// The letter names read for the disjoined letters that open some surahs.
bool disjoinedLetters(const Word& w, const Scheme& scheme, std::u32string& out) {
    static const std::map<char32_t, std::u32string> names = {
        {cp::Alef, U"alif"}, {cp::Lam, U"lām"}, {cp::Meem, U"mīm"}, {cp::Sad, U"ṣād"}, {cp::Reh, U"rā"},
        {cp::Kaf, U"kāf"},   {cp::Heh, U"hā"},  {cp::Yeh, U"yā"},   {cp::Tah, U"ṭā"},
        {cp::Seen, U"sīn"},  {cp::Hah, U"ḥā"},  {cp::Qaf, U"qāf"},  {cp::Noon, U"nūn"}};
    static const std::vector<std::u32string> words = {
        U"الم", U"المص", U"الر", U"المر", U"كهيعص", U"طه", U"طسم", U"طس", U"يس", U"ص", U"حم", U"عسق", U"ق", U"ن"};
    std::u32string skeleton;
    for (auto& l : w) {
        if (!l.bare() && !l.has(cp::Maddah)) return false;
        for (auto& m : l.marks)
            if (m.c != cp::Maddah && !isPauseMark(m.c)) return false;
        skeleton += l.c;
    }
    bool known = false;
    for (auto& k : words) known = known || k == skeleton;
    if (!known) return false;
    out.clear();
    for (size_t i = 0; i < skeleton.size(); ++i) {
        if (i) out += U' ';
        out += skeleton[i] == cp::Ain ? scheme.ainName : names.at(skeleton[i]);
    }
    return true;
}

WordOut transliterateWord(const Word& w, bool ayahStart, const Scheme& scheme) {
    WordOut o;
    std::u32string& out = o.text;
    bool skipDouble = false;   // the sun letter after an assimilated article is written once
    bool skipMaksura = false;  // the alef maksura after the imala sign is not read
    for (size_t i = 0; i < w.size(); ++i) {
        const Letter& l = w[i];
        const Letter* prev = i ? &w[i - 1] : nullptr;
        const Letter* next = i + 1 < w.size() ? &w[i + 1] : nullptr;
        Vowel v = vowelOf(l);
        bool shadda = l.has(cp::Shadda), jazm = l.has(cp::Jazm), dagger = l.has(cp::DaggerAlef);
        bool last = i + 1 == w.size();
        auto resetFinal = [&] {
            o.finalTanween = Tanween::None;
            o.finalShortVowel = false;
            o.finalPronoun = false;
            o.finalTaMarbuta = false;
        };
        auto vowel = [&] {
            if (dagger) {
                out += U'ā';
                return;
            }
            if (l.has(cp::DotBelow)) {
                out += U'ē';
                skipMaksura = true;
                return;
            }
            out += v.text;
            o.finalTanween = v.tanween;
            o.finalShortVowel = v.tanween == Tanween::None && !v.text.empty();
        };
        if (l.c == cp::RubElHizb) continue;
        if (l.has(cp::RoundedZero) || l.has(cp::RectangularZero)) continue;
        if (l.c == cp::AlefWasla) {
            if (i == 0 && ayahStart) {
                bool article = next && next->c == cp::Lam;
                bool u = !article && i + 2 < w.size() && w[i + 2].has(cp::Damma);
                out += article ? U"a" : u ? U"u" : U"i";
            } else if (i == 0) {
                o.joinsPrevious = true;
            }
            continue;
        }
        if (isHamzaLetter(l)) {
            resetFinal();
            bool initial = out.empty() || endsWith(out, U'-');
            // wa, fa, and the vocative yā (written with the dagger alef, on a tatweel or not).
            bool prefix = (i == 1 && (prev->c == cp::Waw || prev->c == cp::Feh) && prev->has(cp::Fatha)) ||
                          (i == 1 && prev->c == cp::Yeh && prev->has(cp::DaggerAlef)) ||
                          (i == 2 && w[0].c == cp::Yeh && prev->c == cp::Tatweel && prev->has(cp::DaggerAlef));
            if (!initial && prefix) {
                o.prefixSpace = true;
                out += U' ';
                initial = true;
            }
            if (!initial) out += scheme.hamza;
            if (v.text.empty() && !dagger && l.has(cp::Maddah)) out += U'ā';
            else vowel();
            continue;
        }
        if (l.c == cp::Tatweel) {
            resetFinal();
            if (dagger) lengthen(out, U'a', U'ā');
            else if (l.has(cp::SmallHighNoon)) out += U'n';
            else if (l.has(cp::SmallHighYeh)) lengthen(out, U'i', U'ī');
            else out += v.text;
            continue;
        }
        if (l.c == cp::Alef || l.c == cp::AlefMaksura) {
            if (l.c == cp::AlefMaksura && skipMaksura) {
                skipMaksura = false;
                continue;
            }
            if (prev && (prev->has(cp::Fathatan) || prev->has(cp::OpenFathatan))) continue;
            if (v.text.empty() && !shadda) {
                resetFinal();
                if (l.c == cp::AlefMaksura && endsWith(out, U'i')) lengthen(out, U'i', U'ī');
                else lengthen(out, U'a', U'ā');
                continue;
            }
        }
        if (l.c == cp::SmallWaw || l.c == cp::SmallYeh) {
            bool waw = l.c == cp::SmallWaw;
            resetFinal();
            lengthen(out, waw ? U'u' : U'i', waw ? U'ū' : U'ī');
            o.finalPronoun = last;
            continue;
        }
        if ((l.c == cp::Waw || l.c == cp::Yeh) && dagger && v.text.empty()) {
            // The waw of aṣ-ṣalāh, az-zakāh: a seat of the long a.
            resetFinal();
            lengthen(out, U'a', U'ā');
            continue;
        }
        if ((l.c == cp::Waw || l.c == cp::Yeh) && !shadda && v.text.empty() && !dagger) {
            bool waw = l.c == cp::Waw;
            resetFinal();
            if (jazm && endsWith(out, U'a')) {
                out += waw ? scheme.diphthongW : scheme.diphthongY;  // diphthong au / ai
                continue;
            }
            if (!jazm && i > 0 && endsWith(out, waw ? U'u' : U'i')) {
                lengthen(out, waw ? U'u' : U'i', waw ? U'ū' : U'ī');
                continue;
            }
        }
        if (l.c == cp::Lam && prev && !shadda &&
            (prev->c == cp::AlefWasla || (i == 1 && prev->c == cp::Lam && prev->has(cp::Kasra)))) {
            // The definite article.
            resetFinal();
            if (next && next->has(cp::Shadda) && kSunLetters.find(next->c) != std::u32string::npos) {
                // Before a doubled lam (Allāh, allażī) the article is the first of the two.
                if (next->c != cp::Lam) {
                    out += scheme.consonants.at(next->c);
                    out += U'-';
                    skipDouble = true;
                }
                continue;
            }
            if (jazm) {
                out += U"l-";
                continue;
            }
        }
        auto found = scheme.consonants.find(l.c);
        if (found == scheme.consonants.end()) continue;
        // The lam of the name of God is read long: Allāh, lillāh, billāh.
        bool allah = l.c == cp::Lam && shadda && l.has(cp::Fatha) && prev && prev->c == cp::Lam && next &&
                     next->c == cp::Heh;
        resetFinal();
        bool doubled = shadda && !skipDouble && !(i == 0);
        skipDouble = false;
        if (doubled) out += found->second;
        out += found->second;
        if (allah) {
            out += U'ā';
            continue;
        }
        vowel();
        o.finalTaMarbuta = l.c == cp::TehMarbuta;
    }
    return o;
}

// Pausal form of the ayah's last word: no final short vowel or kasra/damma tanween,
// fatha tanween read as ā, the feminine t as h, -hū / -hī as h.
void pausal(WordOut& w) {
    std::u32string& s = w.text;
    if (w.finalPronoun && s.size() >= 2) {
        s.pop_back();
        return;
    }
    if (w.finalTanween == Tanween::Fath) {
        if (s.size() >= 2) s.resize(s.size() - 2);
        if (w.finalTaMarbuta) {
            if (!s.empty()) s.back() = U'h';
        } else {
            s += U'ā';
        }
        return;
    }
    if (w.finalTanween == Tanween::Other) {
        if (s.size() >= 2) s.resize(s.size() - 2);
    } else if (w.finalShortVowel && !s.empty()) {
        s.pop_back();
    }
    if (w.finalTaMarbuta && !s.empty() && s.back() == U't') s.back() = U'h';
}

char32_t upper(char32_t c) {
    static const std::map<char32_t, char32_t> table = {
        {U'ā', U'Ā'}, {U'ī', U'Ī'}, {U'ū', U'Ū'}, {U'ḥ', U'Ḥ'}, {U'ṣ', U'Ṣ'}, {U'ḍ', U'Ḍ'},
        {U'ṭ', U'Ṭ'}, {U'ẓ', U'Ẓ'}, {U'ṡ', U'Ṡ'}, {U'ż', U'Ż'}, {U'ē', U'Ē'}};
    if (c >= U'a' && c <= U'z') return c - 32;
    auto it = table.find(c);
    return it == table.end() ? c : it->second;
}

void shortenFinal(std::u32string& s) {
    if (s.empty()) return;
    switch (s.back()) {
    case U'ā': s.back() = U'a'; break;
    case U'ī': s.back() = U'i'; break;
    case U'ū': s.back() = U'u'; break;
    default: break;
    }
}

std::string transliterate(const Ayah& ayah, const Scheme& scheme) {
    std::u32string line;
    std::vector<WordOut> words;
    for (size_t i = 0; i < ayah.size(); ++i) {
        std::u32string names;
        if (i == 0 && disjoinedLetters(ayah[i], scheme, names)) {
            WordOut w;
            w.text = names;
            words.push_back(w);
            continue;
        }
        WordOut w = transliterateWord(ayah[i], words.empty(), scheme);
        if (w.text.empty() && !w.joinsPrevious) continue;
        words.push_back(std::move(w));
    }
    if (!words.empty()) pausal(words.back());
    for (size_t i = 0; i < words.size(); ++i) {
        WordOut& w = words[i];
        if (i > 0 && w.joinsPrevious) {
            // Hamzat al-wasl is not read: the previous word runs on, a long vowel shortened
            // and a tanween sounded with i.
            shortenFinal(line);
            if (words[i - 1].finalTanween != Tanween::None) line += U'i';
            line += w.text;
            continue;
        }
        if (i > 0) line += U' ';
        line += w.text;
    }
    for (char32_t& c : line) {
        if (c == U'\'' || c == U' ' || c == U'ʿ' || c == U'ʾ') continue;
        c = upper(c);
        break;
    }
    return toUtf8(line);
}

}  // namespace

std::string indonesianTransliteration(const Ayah& ayah) { return transliterate(ayah, indonesianScheme()); }
std::string englishTransliteration(const Ayah& ayah) { return transliterate(ayah, englishScheme()); }

}  // namespace quran
