#pragma once
// Indonesian-style and English-style transliteration of an ayah, written from the Arabic by the rules of
// the Indonesian Arabic-Latin transliteration guidelines as the ministry's Quran writes
// it ("Bismillāhir-raḥmānir-raḥīm"); docs/quran-resources.md lists the rules.
#include <string>

#include "arabic_text.h"

namespace quran {

// `canonical` is the canonical (Madinah-sign) text of one ayah. The line is read
// through, joined where the definite article and hamzat al-wasl join words, and the last
// word is given its pausal form.
std::string indonesianTransliteration(const Ayah& canonical);
// The same reading written in the common English spelling ("Al-ḥamdu lillāhi
// rabbil-ʿālamīn"): th, dh, sh, gh for ث ذ ش غ, ʿ for ain, ʾ for hamza, ay and aw.
std::string englishTransliteration(const Ayah& canonical);

}  // namespace quran
