#include "mosque/MasjidText.h"

#include "engine/render/font.h"
#include "engine/render/label.h"

namespace masjid_text {

namespace {

// Bundled with the resources (see docs/mosque-finder.md): DejaVu Sans for Arabic and
// most alphabets, then a CJK font.
const char* const kFallbackFonts[] = {"fonts/fallback-sans.ttf", "fonts/fallback-cjk.ttf"};
constexpr float kProbeSize = 20;

// The longest prefix of whole UTF-8 characters that, with "…", is at most width wide.
std::string cut(TTF_Font* font, const std::string& text, float width) {
    const std::string ellipsis = "\xE2\x80\xA6";
    size_t end = text.size();
    while (end > 0) {
        do --end;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
        std::string candidate = text.substr(0, end) + ellipsis;
        if (ve::Fonts::textWidth(font, candidate) <= width) return candidate;
    }
    return ellipsis;
}

}  // namespace

std::string fontFor(const std::string& text, const std::string& preferred) {
    ve::Fonts& fonts = ve::Fonts::instance();
    if (ve::Fonts::provides(fonts.font(preferred, kProbeSize), text)) return preferred;
    for (const char* name : kFallbackFonts) {
        if (fonts.resolve(name).empty()) continue;
        if (ve::Fonts::provides(fonts.font(name, kProbeSize), text)) return name;
    }
    return preferred;
}

void fitLine(ve::Label* label, const std::string& original, const std::string& preferred, float size,
             float smallest, float width) {
    // One line: line breaks, tabs and other control characters become spaces.
    std::string text = original;
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    const std::string font = fontFor(text, preferred);
    ve::Fonts& fonts = ve::Fonts::instance();
    float s = size;
    while (s > smallest && ve::Fonts::textWidth(fonts.font(font, s), text) > width) s -= 1;
    TTF_Font* f = fonts.font(font, s);
    std::string shown = ve::Fonts::textWidth(f, text) > width ? cut(f, text, width) : text;
    label->setFontName(font);
    label->setFontSize(s);
    label->setString(shown);
}

}  // namespace masjid_text
