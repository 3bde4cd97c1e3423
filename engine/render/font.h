#pragma once
// TrueType fonts through SDL2_ttf (FreeType).
//
// A font is named by resource path ("fonts/GOTHIC.ttf") or by family alias ("Arial"
// → "fonts/arial.ttf"; the application may add aliases). A font that cannot be found
// or opened is reported in one log line (once per name) and replaced by the default
// font (a setting, "fonts/arial.ttf"), and failing that by the system's Liberation Sans.
#include <map>
#include <string>
#include <vector>

#include "engine/image/image.h"

typedef struct _TTF_Font TTF_Font;

namespace ve {

class Fonts {
public:
    static Fonts& instance();

    void setAlias(const std::string& family, const std::string& path) { aliases_[family] = path; }
    void setDefaultFont(const std::string& path) { defaultFont_ = path; }
    const std::string& defaultFont() const { return defaultFont_; }
    static const char* systemFallback();

    // An open font of the name at a pixel size; null only when even the fallbacks fail.
    TTF_Font* font(const std::string& name, float size);
    // The file a name resolves to (empty when none, fallbacks excluded).
    std::string resolve(const std::string& name) const;

    // Measures and draws text (UTF-8) in a font: width in pixels; line advance.
    static int textWidth(TTF_Font* font, const std::string& utf8);
    static int lineHeight(TTF_Font* font);
    // One line in white with coverage as alpha. A line with Arabic (or Hebrew) letters
    // is shaped right to left in that script.
    static Image renderLine(TTF_Font* font, const std::string& utf8);
    // Whether the text has Arabic or Hebrew letters (drawn right to left).
    static bool rightToLeft(const std::string& utf8);
    // Whether the font has a glyph for every character of the text but spaces and
    // controls (false for a null font).
    static bool provides(TTF_Font* font, const std::string& utf8);

    void closeAll();

private:
    Fonts();
    TTF_Font* open(const std::string& path, int size);
    std::map<std::string, std::string> aliases_;
    std::string defaultFont_ = "fonts/arial.ttf";
    std::map<std::pair<std::string, int>, TTF_Font*> open_;
    std::map<std::string, bool> reported_;
    bool ready_ = false;
};

// Greedy word wrap of UTF-8 text at a pixel width (0: no wrap); "\n" always breaks.
// A word wider than the width is broken between characters.
std::vector<std::string> wrapText(TTF_Font* font, const std::string& utf8, float width);

}  // namespace ve
