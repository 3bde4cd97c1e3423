#include "engine/render/text_layout.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/bitmap_label.h"
#include "engine/render/font.h"

namespace ve {

namespace {

// The directional controls: they steer the levels and are not drawn.
bool directionalControl(uint32_t c) {
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

hb_unicode_funcs_t* unicode() {
    static hb_unicode_funcs_t* funcs = hb_unicode_funcs_get_default();
    return funcs;
}

// Combining marks (variation selectors aside, which fonts need not map).
bool mark(uint32_t c) {
    if ((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF)) return false;
    switch (hb_unicode_general_category(unicode(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            return false;
    }
}

// Characters drawn with the one before them: combining marks, joiners, variation
// selectors, tags, skin tones and the directional controls.
bool attaches(uint32_t c) {
    return directionalControl(c) || (c >= 0x200B && c <= 0x200D) || c == 0x2060 || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xE0000 && c <= 0xE01EF) || (c >= 0x1F3FB && c <= 0x1F3FF) || mark(c) ||
           hb_unicode_general_category(unicode(), c) == HB_UNICODE_GENERAL_CATEGORY_FORMAT;
}

bool blank(uint32_t c) {
    return c == '\t' || hb_unicode_general_category(unicode(), c) == HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR;
}

bool provided(TTF_Font* f, uint32_t c) { return TTF_GlyphIsProvided32(f, c) != 0; }

// Sets a font's direction and script for one measurement or drawing of a run.
class ShapingScope {
public:
    ShapingScope(TTF_Font* font, const TextRun& run) : font_(font), set_(run.rightToLeft || !run.script.empty()) {
        if (!set_) return;
        TTF_SetFontDirection(font_, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font_, run.script.empty() ? "Zyyy" : run.script.c_str());
    }
    ~ShapingScope() {
        if (!set_) return;
        TTF_SetFontDirection(font_, TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font_, "Zyyy");
    }
    ShapingScope(const ShapingScope&) = delete;
    ShapingScope& operator=(const ShapingScope&) = delete;

private:
    TTF_Font* font_;
    bool set_;
};

// Emoji by default or by the emoji variation selector after them.
bool emoji(uint32_t c, uint32_t next) { return (c >= 0x1F000 && c <= 0x1FAFF) || next == 0xFE0F; }

// A picture shrunk by `scale` (≤ 1), each pixel the alpha-weighted mean of the area it covers.
Image shrink(const Image& src, float scale, int width, int height) {
    Image out(std::max(1, width), std::max(1, height));
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const int x0 = static_cast<int>(x / scale), x1 = std::max(x0 + 1, static_cast<int>((x + 1) / scale));
            const int y0 = static_cast<int>(y / scale), y1 = std::max(y0 + 1, static_cast<int>((y + 1) / scale));
            double r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int sy = y0; sy < std::min(y1, src.height()); ++sy)
                for (int sx = x0; sx < std::min(x1, src.width()); ++sx, ++n) {
                    const uint8_t* p = src.pixel(sx, sy);
                    r += p[0] * p[3]; g += p[1] * p[3]; b += p[2] * p[3]; a += p[3];
                }
            uint8_t* d = out.pixel(x, y);
            if (n == 0 || a == 0) continue;
            d[0] = static_cast<uint8_t>(r / a); d[1] = static_cast<uint8_t>(g / a); d[2] = static_cast<uint8_t>(b / a);
            d[3] = static_cast<uint8_t>(a / n + 0.5);
        }
    return out;
}

// A run of one SDL2_ttf drawing: white with coverage as alpha, or in its own colours.
Image drawRun(TTF_Font* font, const TextRun& run, bool colour = false) {
    ShapingScope shaping(font, run);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return {};
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
    SDL_FreeSurface(s);
    if (!c) return {};
    Image img(c->w, c->h);
    SDL_LockSurface(c);
    for (int y = 0; y < c->h; ++y) {
        const uint8_t* src = static_cast<const uint8_t*>(c->pixels) + y * c->pitch;
        uint8_t* dst = img.pixel(0, y);
        for (int x = 0; x < c->w; ++x) {
            for (int k = 0; k < 3; ++k) dst[x * 4 + k] = colour ? src[x * 4 + k] : 255;
            dst[x * 4 + 3] = src[x * 4 + 3];
        }
    }
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return img;
}

bool latinOrCommon(hb_script_t s) {
    return s == HB_SCRIPT_LATIN || s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

}  // namespace

TextLayout::TextLayout(std::vector<TTF_Font*> fonts) : fonts_(std::move(fonts)), scale_(fonts_.size(), 1.0f) {
    for (size_t i = 1; i < fonts_.size(); ++i)
        if (Fonts::instance().isColour(fonts_[i])) {
            emoji_ = static_cast<int>(i);
            scale_[i] = static_cast<float>(TTF_FontHeight(fonts_[0])) / std::max(1, TTF_FontHeight(fonts_[i]));
        }
}

int TextLayout::ascent(int font) const {
    return static_cast<int>(std::lround(TTF_FontAscent(fonts_[font]) * scale_[font]));
}

struct TextLayout::Paragraph {
    std::vector<uint32_t> text;  // as drawn: U+FFFD where no font has the character
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiLevel> levels;
    FriBidiLevel base = 0;
    std::vector<int> font;
    std::vector<hb_script_t> script;
};

TextLayout::Paragraph TextLayout::analyse(const std::vector<uint32_t>& text) const {
    Paragraph p;
    const size_t n = text.size();
    p.text = text;
    p.types.resize(n);
    p.levels.assign(n, 0);
    p.font.assign(n, 0);
    p.script.assign(n, HB_SCRIPT_COMMON);
    if (n == 0) return p;
    const auto len = static_cast<FriBidiStrIndex>(n);
    fribidi_get_bidi_types(text.data(), len, p.types.data());
    bool bidi = false;
    for (FriBidiCharType t : p.types)
        bidi = bidi || FRIBIDI_IS_RTL(t) || FRIBIDI_IS_EXPLICIT(t) || FRIBIDI_IS_ISOLATE(t) || t == FRIBIDI_TYPE_AN;
    if (bidi) {
        std::vector<FriBidiBracketType> brackets(n);
        fribidi_get_bracket_types(text.data(), len, p.types.data(), brackets.data());
        FriBidiParType dir = FRIBIDI_PAR_ON;
        if (fribidi_get_par_embedding_levels_ex(p.types.data(), brackets.data(), len, &dir, p.levels.data()) == 0)
            p.levels.assign(n, 0);
        else
            p.base = dir == FRIBIDI_PAR_RTL ? 1 : 0;
    }
    // Fonts: the first of the chain that has the character.
    for (size_t i = 0; i < n; ++i) {
        uint32_t& c = p.text[i];
        if (i > 0 && mark(c) && !provided(fonts_[p.font[i - 1]], c)) {
            // A combining mark the letter's font lacks: the letter and its marks move to the
            // first font that has them all.
            size_t start = i;
            while (start > 0 && attaches(p.text[start - 1])) --start;
            if (start > 0) --start;
            p.font[i] = p.font[i - 1];
            for (size_t f = 0; f < fonts_.size(); ++f) {
                bool all = true;
                for (size_t k = start; k <= i && all; ++k) all = directionalControl(p.text[k]) || provided(fonts_[f], p.text[k]);
                if (!all) continue;
                for (size_t k = start; k <= i; ++k) p.font[k] = static_cast<int>(f);
                break;
            }
            continue;
        }
        if (i > 0 && (attaches(c) || blank(c))) {
            // (The emoji font's spaces are as wide as its pictures.)
            const int before = p.font[i - 1];
            if (attaches(c) || (before != emoji_ && provided(fonts_[before], c))) { p.font[i] = before; continue; }
        }
        if (attaches(c)) continue;
        if (emoji_ >= 0 && emoji(c, i + 1 < n ? p.text[i + 1] : 0) && provided(fonts_[emoji_], c)) {
            p.font[i] = emoji_;
            continue;
        }
        size_t f = 0;
        while (f < fonts_.size() && !provided(fonts_[f], c)) ++f;
        if (f == fonts_.size() && !blank(c)) {
            c = 0xFFFD;
            f = 0;
            while (f < fonts_.size() && !provided(fonts_[f], c)) ++f;
        }
        p.font[i] = f < fonts_.size() ? static_cast<int>(f) : 0;
    }
    // Scripts: a common character (space, digit, punctuation, mark) takes the script of
    // the letters before it, or after it at the start.
    auto letters = [](uint32_t c) {
        const hb_script_t s = hb_unicode_script(unicode(), c);
        return s == HB_SCRIPT_LATIN || !latinOrCommon(s) ? s : HB_SCRIPT_COMMON;
    };
    hb_script_t last = HB_SCRIPT_COMMON;
    for (size_t i = 0; i < n && last == HB_SCRIPT_COMMON; ++i) last = letters(text[i]);
    for (size_t i = 0; i < n; ++i) {
        const hb_script_t s = letters(text[i]);
        if (s != HB_SCRIPT_COMMON) last = s;
        p.script[i] = last;
    }
    return p;
}

TextLine TextLayout::lineOf(const Paragraph& p, size_t from, size_t to) const {
    // Trailing spaces and controls of the line, and spaces before a tab, take the
    // paragraph's level.
    std::vector<FriBidiLevel> levels(p.levels.begin() + from, p.levels.begin() + to);
    bool trailing = true;
    for (size_t i = to; i-- > from;) {
        const FriBidiCharType t = p.types[i];
        if (t == FRIBIDI_TYPE_SS) { levels[i - from] = p.base; trailing = true; continue; }
        if (trailing && (FRIBIDI_IS_EXPLICIT_OR_BN_OR_WS(t) || FRIBIDI_IS_ISOLATE(t))) levels[i - from] = p.base;
        else trailing = false;
    }
    struct Piece { TextRun run; FriBidiLevel level; hb_script_t script; };
    std::vector<Piece> pieces;
    for (size_t i = from; i < to; ++i) {
        const uint32_t c = p.text[i];
        if (directionalControl(c)) continue;
        const FriBidiLevel level = levels[i - from];
        if (pieces.empty() || pieces.back().level != level || pieces.back().run.font != p.font[i] ||
            pieces.back().script != p.script[i]) {
            Piece piece{{}, level, p.script[i]};
            piece.run.font = p.font[i];
            piece.run.rightToLeft = level % 2 == 1;
            if (!latinOrCommon(p.script[i])) {
                char tag[5] = {};
                hb_tag_to_string(hb_script_to_iso15924_tag(p.script[i]), tag);
                piece.run.script = tag;
            }
            pieces.push_back(std::move(piece));
        }
        appendUtf8(pieces.back().run.utf8, c);
    }
    // Visual order: from the highest level down to the lowest odd level, every sequence
    // of pieces at that level or higher is reversed.
    FriBidiLevel highest = 0, lowestOdd = 255;
    for (const Piece& piece : pieces) {
        highest = std::max(highest, piece.level);
        if (piece.level % 2 == 1) lowestOdd = std::min(lowestOdd, piece.level);
    }
    for (int level = highest; level >= lowestOdd && level > 0; --level)
        for (size_t i = 0; i < pieces.size();) {
            if (pieces[i].level < level) { ++i; continue; }
            size_t j = i;
            while (j < pieces.size() && pieces[j].level >= level) ++j;
            std::reverse(pieces.begin() + i, pieces.begin() + j);
            i = j;
        }
    TextLine line;
    for (Piece& piece : pieces) {
        piece.run.width = runWidth(piece.run);
        line.width += piece.run.width;
        line.runs.push_back(std::move(piece.run));
    }
    return line;
}

int TextLayout::runWidth(const TextRun& run) const {
    TTF_Font* font = fonts_[run.font];
    ShapingScope shaping(font, run);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, run.utf8.c_str(), &w, &h) != 0) return 0;
    return static_cast<int>(std::lround(w * scale_[run.font]));
}

std::vector<TextLine> TextLayout::layout(const std::string& utf8, float width) const {
    std::vector<TextLine> lines;
    if (fonts_.empty() || utf8.empty()) return lines;
    const std::vector<uint32_t> all = decodeUtf8(utf8);
    std::vector<uint32_t> text;
    auto paragraph = [&] {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const Paragraph p = analyse(text);
        const size_t n = p.text.size();
        TextLine whole = lineOf(p, 0, n);
        if (width <= 0 || whole.width <= width) { lines.push_back(std::move(whole)); return; }
        auto fits = [&](size_t a, size_t b) { return lineOf(p, a, b).width <= width; };
        // Greedy: as many words as fit, a word alone wider than the line broken between
        // characters; the spaces where a line breaks are dropped.
        size_t start = 0;
        while (start < n) {
            size_t end = start;
            while (true) {
                size_t j = end;
                while (j < n && p.text[j] == ' ') ++j;
                while (j < n && p.text[j] != ' ') ++j;
                if (j == end || !fits(start, j)) break;
                end = j;
                if (end == n) break;
            }
            if (end == start) {  // one word wider than the line
                end = start + 1;
                while (end < n && (attaches(p.text[end]) || fits(start, end + 1))) ++end;
            }
            lines.push_back(lineOf(p, start, end));
            start = end;
            while (start < n && p.text[start] == ' ') ++start;
        }
    };
    for (uint32_t c : all) {
        if (c == '\n') { paragraph(); text.clear(); }
        else text.push_back(c);
    }
    paragraph();
    return lines;
}

int TextLayout::width(const std::string& utf8) const {
    int w = 0;
    for (const TextLine& l : layout(utf8, 0)) w = std::max(w, l.width);
    return w;
}

int TextLayout::lineHeight() const { return fonts_.empty() ? 0 : TTF_FontLineSkip(fonts_[0]); }

Image TextLayout::render(const TextLine& line, int* above, Image* colour) const {
    *above = 0;
    *colour = Image();
    if (line.runs.empty()) return {};
    if (line.runs.size() == 1 && line.runs[0].font == 0) return drawRun(fonts_[0], line.runs[0]);
    const int base = ascent(0);
    std::vector<Image> pieces;
    int height = TTF_FontHeight(fonts_[0]);
    bool anyColour = false;
    for (const TextRun& run : line.runs) {
        const bool inColour = run.font == emoji_;
        Image piece = drawRun(fonts_[run.font], run, inColour);
        if (inColour && !piece.empty()) {
            const float s = scale_[run.font];
            piece = shrink(piece, s, run.width, static_cast<int>(std::lround(piece.height() * s)));
            anyColour = true;
        }
        *above = std::max(*above, ascent(run.font) - base);
        height = std::max(height, base - ascent(run.font) + piece.height());
        pieces.push_back(std::move(piece));
    }
    Image img(std::max(1, line.width), std::max(1, *above + height));
    if (anyColour) *colour = Image(img.width(), img.height());
    int x = 0;
    for (size_t r = 0; r < line.runs.size(); ++r) {
        const Image& piece = pieces[r];
        const bool inColour = line.runs[r].font == emoji_;
        Image& into = inColour ? *colour : img;
        const int top = *above + base - ascent(line.runs[r].font);
        for (int y = 0; y < piece.height(); ++y) {
            const int yy = top + y;
            if (yy < 0 || yy >= into.height()) continue;
            for (int px = 0; px < piece.width(); ++px) {
                const int xx = x + px;
                if (xx < 0 || xx >= into.width()) continue;
                uint8_t* d = into.pixel(xx, yy);
                const uint8_t* s = piece.pixel(px, y);
                if (inColour) {
                    if (s[3] > d[3]) std::copy(s, s + 4, d);
                } else {
                    d[0] = d[1] = d[2] = 255;
                    d[3] = std::max(d[3], s[3]);
                }
            }
        }
        x += line.runs[r].width;
    }
    return img;
}

bool paragraphIsRightToLeft(const std::string& utf8) {
    const std::vector<uint32_t> text = decodeUtf8(utf8);
    const auto len = static_cast<FriBidiStrIndex>(text.size());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size());
    fribidi_get_bidi_types(text.data(), len, types.data());
    fribidi_get_bracket_types(text.data(), len, types.data(), brackets.data());
    FriBidiParType dir = FRIBIDI_PAR_ON;
    return fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &dir, levels.data()) != 0 &&
           dir == FRIBIDI_PAR_RTL;
}

}  // namespace ve
