#include "mosque/MasjidText.h"

#include "engine/render/font.h"
#include "engine/render/label.h"

namespace masjid_text {

namespace {

// The longest prefix of whole UTF-8 characters that, with "…", is at most width wide.
std::string cut(const std::string& font, float size, const std::string& text, float width) {
    const std::string ellipsis = "\xE2\x80\xA6";
    size_t end = text.size();
    while (end > 0) {
        do --end;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
        std::string candidate = text.substr(0, end) + ellipsis;
        if (ve::Fonts::instance().textWidth(font, size, candidate) <= width) return candidate;
    }
    return ellipsis;
}

}  // namespace

void fitLine(ve::Label* label, const std::string& original, const std::string& font, float size, float smallest,
             float width) {
    // One line: line breaks, tabs and other control characters become spaces.
    std::string text = original;
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    ve::Fonts& fonts = ve::Fonts::instance();
    float s = size;
    while (s > smallest && fonts.textWidth(font, s, text) > width) s -= 1;
    std::string shown = fonts.textWidth(font, s, text) > width ? cut(font, s, text, width) : text;
    label->setFontName(font);
    label->setFontSize(s);
    label->setString(shown);
}

}  // namespace masjid_text
