#pragma once
// The reader's pictures: surah names and the word surah in Arabic, the bismillah, and
// the ornaments, signs and backgrounds of the reader's sheet (ReadQuranImage).
#include <filesystem>
#include <string>
#include <vector>

#include "collections.h"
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

// The names of God: "asmaFrame.png" and each name's picture (green, as large as fits the
// room inside the frame), on the sheet TextureAsma.png/.plist.
struct DivineNameSizes {
    static constexpr int FrameWidth = 420, FrameHeight = 260;
    static constexpr int RoomWidth = 360, RoomHeight = 200;  // the name's picture fits inside
    static constexpr double Pixels = 100;                     // the em of a name that fits
};
bool writeDivineNamePictures(const std::filesystem::path& out, const std::string& font,
                             const std::vector<DivineName>& names, std::string* error);

}  // namespace quran
