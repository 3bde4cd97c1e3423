#pragma once
// The Arabic text model of the Quran pipeline: UTF-8 conversion, character classes,
// and an ayah split into words of letters that carry their marks. Every letter and
// mark also carries its tajwid colour class (0 until the tajwid rules fill it in).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quran {

std::u32string fromUtf8(std::string_view text);
std::string toUtf8(std::u32string_view text);
std::string toUtf8(char32_t c);

// Combining marks of the Uthmani text: vowels, tanween, shadda, sukun forms, small
// letters written above or below, pause signs.
bool isMark(char32_t c);
// Pause signs (waqf): the small high ligatures and letters that say where to stop.
bool isPauseMark(char32_t c);

enum class Joining { None, Right, Dual, Causing };
Joining joiningOf(char32_t c);

struct Mark {
    char32_t c = 0;
    int colour = 0;
};

struct Letter {
    char32_t c = 0;
    int colour = 0;
    std::vector<Mark> marks;

    bool has(char32_t mark) const;
    bool hasAnyOf(std::u32string_view marks) const;
    // No vowel, tanween, shadda or sukun of any form (pause signs do not count).
    bool bare() const;
};

using Word = std::vector<Letter>;
using Ayah = std::vector<Word>;

// Splits text into words at spaces; each mark joins the letter before it.
Ayah parseAyah(std::u32string_view text);
std::u32string ayahText(const Ayah& ayah);  // words joined by single spaces

// The source text as both glyph sets start from it, rewritten into the code points the
// Quran font draws with the Madinah meaning:
//   U+0657, U+065E, U+0656 (the source's open tanween) -> U+08F0, U+08F1, U+08F2,
//   U+0652 (the source's rounded zero on letters written but not read) -> U+06DF,
//   U+2009 (thin space carrying marks inside a word) -> U+0640 tatweel,
//   U+06E9 (place of prostration) is left out: the ayah view draws its own sign,
//   U+0622 (alef with madda) is written as alef + madda, the madda being a sign of its own.
std::u32string canonicalText(std::u32string_view source);

// Glyph set 1, the signs of the Indonesian standard mushaf, from the canonical text:
// round sukun for the Madinah sukun, tanween written parallel, and the long vowel of
// the pronoun -hu / -hi as inverted damma / upright kasra on the heh instead of a small
// waw / small yeh after it. Colour classes move with their signs.
Ayah indonesianSigns(const Ayah& canonical);

// Canonical decomposition of the precomposed Arabic letters (alef with madda or hamza,
// waw and yeh with hamza), so that texts compare letter by letter.
std::u32string decompose(std::u32string_view text);

namespace cp {
constexpr char32_t Hamza = 0x0621, AlefMadda = 0x0622, AlefHamza = 0x0623, WawHamza = 0x0624,
                   AlefHamzaBelow = 0x0625, YehHamza = 0x0626, Alef = 0x0627, Beh = 0x0628,
                   TehMarbuta = 0x0629, Teh = 0x062A, Theh = 0x062B, Jeem = 0x062C, Hah = 0x062D,
                   Khah = 0x062E, Dal = 0x062F, Thal = 0x0630, Reh = 0x0631, Zain = 0x0632, Seen = 0x0633,
                   Sheen = 0x0634, Sad = 0x0635, Dad = 0x0636, Tah = 0x0637, Zah = 0x0638, Ain = 0x0639,
                   Ghain = 0x063A, Tatweel = 0x0640, Feh = 0x0641, Qaf = 0x0642, Kaf = 0x0643, Lam = 0x0644,
                   Meem = 0x0645, Noon = 0x0646, Heh = 0x0647, Waw = 0x0648, AlefMaksura = 0x0649,
                   Yeh = 0x064A, Fathatan = 0x064B, Dammatan = 0x064C, Kasratan = 0x064D, Fatha = 0x064E,
                   Damma = 0x064F, Kasra = 0x0650, Shadda = 0x0651, Sukun = 0x0652, Maddah = 0x0653,
                   HamzaAbove = 0x0654, HamzaBelow = 0x0655, UprightKasra = 0x0656, InvertedDamma = 0x0657,
                   DotBelow = 0x065C, DaggerAlef = 0x0670, AlefWasla = 0x0671, RubElHizb = 0x06DE,
                   Sajdah = 0x06E9, RoundedZero = 0x06DF, RectangularZero = 0x06E0, Jazm = 0x06E1,
                   SmallMeem = 0x06E2, SmallHighMadda = 0x06E4, SmallWaw = 0x06E5, SmallYeh = 0x06E6,
                   SmallHighYeh = 0x06E7, SmallHighNoon = 0x06E8, SmallLowMeem = 0x06ED,
                   OpenFathatan = 0x08F0, OpenDammatan = 0x08F1, OpenKasratan = 0x08F2;
}  // namespace cp

}  // namespace quran
