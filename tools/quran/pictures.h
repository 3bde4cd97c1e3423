#pragma once
// The reader's pictures: surah names and the word surah in Arabic, the bismillah, and
// the ornaments, signs and backgrounds of the reader's sheet (ReadQuranImage).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/image/image.h"

namespace quran {

// Text shaped with every feature of the font (calligraphic ligatures included) and
// drawn white on transparent, `pixels` to the em, cut to its ink with `pad` around.
ve::Image drawArabicText(const std::string& fontPath, const std::u32string& text, double pixels, int pad,
                         std::string* error);

// Writes suraharabic/sa_0.png .. sa_114.png, bismillah.png and ReadQuranImage.png/.plist.
bool writeQuranPictures(const std::filesystem::path& out, const std::string& quranFont,
                        const std::string& namesFont, const std::vector<std::string>& arabicNames,
                        std::string* error);

}  // namespace quran
