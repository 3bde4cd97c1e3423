#pragma once
// TrueType fonts through SDL2_ttf (FreeType).
//
// A font is named by resource path ("fonts/GOTHIC.ttf") or by family alias ("Arial"
// → "fonts/arial.ttf"; the application may add aliases). A font that cannot be found
// or opened is reported in one log line (once per name) and replaced by the default
// font (a setting, "fonts/arial.ttf"), and failing that by the system's Liberation Sans.
#include <map>
#include <set>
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

    // The fonts a character the label's font lacks is looked up in, in order (resource
    // names or paths; those not found are left out), after the default font (Liberation
    // Sans): DejaVu Sans (Arabic, Hebrew, Cyrillic, Greek, Vietnamese, symbols), a CJK font and
    // Symbola (symbols, drawn in one colour like the text).
    void setFallbackFonts(std::vector<std::string> names) { fallbacks_ = std::move(names); chains_.clear(); }
    const std::vector<std::string>& fallbackFonts() const { return fallbacks_; }
    // The colour emoji font (Noto Color Emoji), last in every chain: emoji are drawn from it
    // in their own colours (see TextLayout). Empty: none.
    void setEmojiFont(const std::string& name) { emojiFont_ = name; chains_.clear(); }
    const std::string& emojiFont() const { return emojiFont_; }
    bool isColour(TTF_Font* font) const { return colour_.count(font) > 0; }
    // The font of the name at a size, then the default font and each fallback at that size (another file than
    // the fonts before it); empty only when even the default fonts fail.
    const std::vector<TTF_Font*>& chain(const std::string& name, float size);
    // The width of the text laid out on one line in the font's chain (see TextLayout).
    int textWidth(const std::string& name, float size, const std::string& utf8);

    void closeAll();

private:
    Fonts();
    TTF_Font* open(const std::string& path, int size);
    std::map<std::string, std::string> aliases_;
    std::string defaultFont_ = "fonts/arial.ttf";
    std::map<std::pair<std::string, int>, TTF_Font*> open_;
    std::map<std::string, bool> reported_;
    std::vector<std::string> fallbacks_ = {"fonts/fallback-sans.ttf", "fonts/fallback-cjk.ttf", "fonts/fallback-symbols.ttf"};
    std::string emojiFont_ = "fonts/fallback-emoji.ttf";
    std::set<TTF_Font*> colour_;
    std::map<std::pair<std::string, int>, std::vector<TTF_Font*>> chains_;
    bool ready_ = false;
};

}  // namespace ve
