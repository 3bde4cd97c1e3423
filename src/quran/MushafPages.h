#pragma once
// The first ayah printed on each page of the 604-page Madinah mushaf of the Hafs
// reading, in page order (strictly increasing). The table is generated at build time
// by tools/quranmeta from a published data package; see docs/quran-metadata.md.
#include "quran/QuranEntities.h"

constexpr int kMushafPageCount = 604;
extern const AyahRef kMushafPageStarts[kMushafPageCount];
