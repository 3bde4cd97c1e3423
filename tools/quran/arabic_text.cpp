#include "arabic_text.h"

#include <algorithm>

namespace quran {

std::u32string fromUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        char32_t c;
        int extra;
        if (b < 0x80) { c = b; extra = 0; }
        else if ((b >> 5) == 6) { c = b & 0x1F; extra = 1; }
        else if ((b >> 4) == 14) { c = b & 0x0F; extra = 2; }
        else if ((b >> 3) == 30) { c = b & 0x07; extra = 3; }
        else { out.push_back(0xFFFD); ++i; continue; }
        if (i + extra >= s.size() && extra > 0) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(s[i + k]);
            if ((n >> 6) != 2) { ok = false; break; }
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) { out.push_back(0xFFFD); ++i; continue; }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

std::string toUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) out += char(c);
    else if (c < 0x800) { out += char(0xC0 | (c >> 6)); out += char(0x80 | (c & 0x3F)); }
    else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12)); out += char(0x80 | ((c >> 6) & 0x3F)); out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18)); out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F)); out += char(0x80 | (c & 0x3F));
    }
    return out;
}

std::string toUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) out += toUtf8(c);
    return out;
}

bool isMark(char32_t c) {
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) ||
           (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED) ||
           (c >= 0x08F0 && c <= 0x08F2);
}

bool isPauseMark(char32_t c) { return c >= 0x06D6 && c <= 0x06DC; }

Joining joiningOf(char32_t c) {
    switch (c) {
    case cp::AlefMadda: case cp::AlefHamza: case cp::WawHamza: case cp::AlefHamzaBelow: case cp::Alef:
    case cp::TehMarbuta: case cp::Dal: case cp::Thal: case cp::Reh: case cp::Zain: case cp::Waw:
    case cp::AlefWasla:
        return Joining::Right;
    case cp::Tatweel:
        return Joining::Causing;
    default:
        break;
    }
    if ((c >= 0x0626 && c <= 0x063A) || (c >= 0x0641 && c <= 0x064A)) return Joining::Dual;
    return Joining::None;
}

bool Letter::has(char32_t mark) const {
    return std::any_of(marks.begin(), marks.end(), [&](const Mark& m) { return m.c == mark; });
}

bool Letter::hasAnyOf(std::u32string_view set) const {
    return std::any_of(marks.begin(), marks.end(), [&](const Mark& m) { return set.find(m.c) != set.npos; });
}

bool Letter::bare() const {
    static const std::u32string vowels = {cp::Fathatan, cp::Dammatan, cp::Kasratan, cp::Fatha, cp::Damma,
                                          cp::Kasra, cp::Shadda, cp::Sukun, cp::Jazm, cp::UprightKasra,
                                          cp::InvertedDamma, cp::OpenFathatan, cp::OpenDammatan,
                                          cp::OpenKasratan, cp::DaggerAlef};
    return !hasAnyOf(vowels);
}

Ayah parseAyah(std::u32string_view text) {
    Ayah ayah;
    Word word;
    auto flush = [&] {
        if (!word.empty()) ayah.push_back(std::move(word));
        word.clear();
    };
    for (char32_t c : text) {
        if (c == U' ') { flush(); continue; }
        if (isMark(c) && !word.empty()) {
            word.back().marks.push_back({c, 0});
            continue;
        }
        word.push_back({c, 0, {}});
    }
    flush();
    return ayah;
}

std::u32string ayahText(const Ayah& ayah) {
    std::u32string out;
    for (size_t w = 0; w < ayah.size(); ++w) {
        if (w) out += U' ';
        for (auto& l : ayah[w]) {
            out += l.c;
            for (auto& m : l.marks) out += m.c;
        }
    }
    return out;
}

std::u32string canonicalText(std::u32string_view source) {
    std::u32string out;
    for (char32_t c : source) {
        switch (c) {
        case 0x0657: out += cp::OpenFathatan; break;
        case 0x065E: out += cp::OpenDammatan; break;
        case 0x0656: out += cp::OpenKasratan; break;
        case 0x0652: out += cp::RoundedZero; break;
        case 0x2009: out += cp::Tatweel; break;
        case cp::Sajdah: break;
        case cp::AlefMadda: out += cp::Alef; out += cp::Maddah; break;
        default: out += c;
        }
    }
    // A prostration sign written after a space leaves a trailing space behind.
    while (!out.empty() && out.back() == U' ') out.pop_back();
    return out;
}

namespace {

char32_t indonesianMark(char32_t c) {
    switch (c) {
    case cp::Jazm: return cp::Sukun;
    case cp::OpenFathatan: return cp::Fathatan;
    case cp::OpenDammatan: return cp::Dammatan;
    case cp::OpenKasratan: return cp::Kasratan;
    default: return c;
    }
}

}  // namespace

Ayah indonesianSigns(const Ayah& canonical) {
    Ayah out;
    for (const Word& word : canonical) {
        Word w;
        for (size_t i = 0; i < word.size(); ++i) {
            Letter l = word[i];
            for (auto& m : l.marks) m.c = indonesianMark(m.c);
            // heh + damma + small waw -> heh + inverted damma; heh + kasra + small yeh -> heh + upright kasra.
            if (l.c == cp::Heh && i + 1 < word.size()) {
                const Letter& next = word[i + 1];
                char32_t vowel = next.c == cp::SmallWaw ? cp::Damma : next.c == cp::SmallYeh ? cp::Kasra : 0;
                auto it = std::find_if(l.marks.begin(), l.marks.end(), [&](const Mark& m) { return m.c == vowel; });
                if (vowel && it != l.marks.end()) {
                    it->c = next.c == cp::SmallWaw ? cp::InvertedDamma : cp::UprightKasra;
                    it->colour = std::max(it->colour, next.colour);
                    for (auto m : next.marks) {
                        m.c = indonesianMark(m.c);
                        l.marks.push_back(m);
                    }
                    w.push_back(std::move(l));
                    ++i;
                    continue;
                }
            }
            w.push_back(std::move(l));
        }
        out.push_back(std::move(w));
    }
    return out;
}

std::u32string decompose(std::u32string_view text) {
    std::u32string out;
    for (char32_t c : text) {
        switch (c) {
        case cp::AlefMadda: out += cp::Alef; out += cp::Maddah; break;
        case cp::AlefHamza: out += cp::Alef; out += cp::HamzaAbove; break;
        case cp::WawHamza: out += cp::Waw; out += cp::HamzaAbove; break;
        case cp::AlefHamzaBelow: out += cp::Alef; out += cp::HamzaBelow; break;
        case cp::YehHamza: out += cp::Yeh; out += cp::HamzaAbove; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace quran
