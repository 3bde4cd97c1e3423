#include "engine/render/label.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"

namespace ve {

Label::Label() { anchor_ = {0.5f, 0.5f}; }

Label* Label::create() { return makeAutoreleased<Label>(); }

Label* Label::create(const std::string& text, const std::string& font, float size, const Size& dimensions,
                     TextHAlignment h, TextVAlignment v) {
    auto* l = makeAutoreleased<Label>();
    l->initWithString(text, font, size, dimensions, h, v);
    return l;
}

bool Label::initWithString(const std::string& text, const std::string& font, float size, const Size& dimensions,
                           TextHAlignment h, TextVAlignment v) {
    text_ = text;
    font_ = font;
    fontSize_ = size;
    dimensions_ = dimensions;
    hAlign_ = h;
    vAlign_ = v;
    rebuild();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_ && texture_) return;
    text_ = text;
    rebuild();
}
void Label::setFontName(const std::string& font) { if (font != font_) { font_ = font; rebuild(); } }
void Label::setFontSize(float size) { if (size != fontSize_) { fontSize_ = size; rebuild(); } }
void Label::setDimensions(const Size& d) { if (!(d == dimensions_)) { dimensions_ = d; rebuild(); } }
void Label::setHorizontalAlignment(TextHAlignment a) { if (a != hAlign_) { hAlign_ = a; rebuild(); } }
void Label::setVerticalAlignment(TextVAlignment a) { if (a != vAlign_) { vAlign_ = a; rebuild(); } }

namespace {

// Byte offsets where each UTF-8 code point of `s` starts.
std::vector<size_t> codePointStarts(const std::string& s) {
    std::vector<size_t> at;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) at.push_back(i);
    return at;
}

}  // namespace

float Label::setStringFitted(const std::string& text, float size, const TextBox& box) {
    const float minSize = box.minSize > 0 ? std::min(box.minSize, size) : size;
    const int maxLines = std::max(1, box.maxLines);
    auto fits = [&] {
        return lines_ <= static_cast<size_t>(maxLines) && (box.height <= 0 || getContentSize().height <= box.height + 0.5f);
    };
    auto oneLine = [&] { return lines_ <= 1 && (box.height <= 0 || getContentSize().height <= box.height + 0.5f); };
    setDimensions(Size(box.width, 0));
    setFontSize(size);
    setString(text);
    // A text that fits is measured (no wrap width): its content size is the text's own.
    auto measured = [&](float s) { setDimensions(Size()); return s; };
    if (box.width <= 0) return size;
    if (oneLine()) return measured(size);
    // 1. One line, shrunk in steps of a twentieth down to minSize.
    for (float s = size * 0.95f; s > minSize; s *= 0.95f) {
        setFontSize(s);
        if (oneLine()) return measured(s);
    }
    setFontSize(minSize);
    if (oneLine()) return measured(minSize);
    // 2. Two or more lines from the full size down; two lines are broken at the word gap
    //    that makes them most even ("Until the Islamic / New Year").
    std::vector<size_t> gaps;
    for (size_t k = 0; k < text.size(); ++k) if (text[k] == ' ') gaps.push_back(k);
    for (float s = size;; s = std::max(minSize, s * 0.95f)) {
        setFontSize(s);
        bool broken = false;
        if (maxLines == 2 && !gaps.empty() && text.find('\n') == std::string::npos) {
            setDimensions(Size());
            float best = 0;
            size_t at = std::string::npos;
            for (size_t k : gaps) {
                setString(text.substr(0, k));
                const float w1 = getContentSize().width;
                setString(text.substr(k + 1));
                const float w = std::max(w1, getContentSize().width);
                if (w <= box.width && (at == std::string::npos || w < best)) best = w, at = k;
            }
            broken = at != std::string::npos;
            setDimensions(broken ? Size() : Size(box.width, 0));
            setString(broken ? text.substr(0, at) + "\n" + text.substr(at + 1) : text);
        } else {
            setString(text);
        }
        if (fits()) return s;
        if (s <= minSize) break;
    }
    // 3. Cut: the longest prefix (whole code points, trailing spaces dropped) that fits with "…".
    setFontSize(minSize);
    const std::vector<size_t> starts = codePointStarts(text);
    size_t lo = 0, hi = starts.size();  // lo fits (the bare ellipsis), hi does not
    auto cut = [&](size_t n) {
        std::string head = text.substr(0, n < starts.size() ? starts[n] : text.size());
        while (!head.empty() && (head.back() == ' ' || head.back() == ',' || head.back() == '-')) head.pop_back();
        return head + "\u2026";
    };
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        setString(cut(mid));
        if (fits()) lo = mid; else hi = mid;
    }
    setString(cut(lo));
    return minSize;
}

void Label::rebuild() {
    changed();
    const std::vector<TTF_Font*>& fonts = Fonts::instance().chain(font_, fontSize_);
    texture_ = nullptr;
    colourTexture_ = nullptr;
    headroom_ = 0;
    if (fonts.empty()) { lines_ = 0; setContentSize(dimensions_); return; }
    const TextLayout layout(fonts);
    const std::vector<TextLine> lines = layout.layout(text_, dimensions_.width);
    lines_ = lines.size();
    const int lineH = layout.lineHeight();
    int textW = 0;
    for (auto& l : lines) textW = std::max(textW, l.width);
    const int textH = lineH * static_cast<int>(lines.size());
    const float boxW = dimensions_.width > 0 ? dimensions_.width : static_cast<float>(textW);
    const float boxH = dimensions_.height > 0 ? dimensions_.height : static_cast<float>(textH);
    setContentSize({boxW, boxH});
    const int imgW = static_cast<int>(std::ceil(boxW)), imgH = static_cast<int>(std::ceil(boxH));
    if (lines.empty() || imgW <= 0 || imgH <= 0) return;
    int top = 0;
    if (vAlign_ == TextVAlignment::Center) top = static_cast<int>(std::floor((boxH - textH) / 2));
    else if (vAlign_ == TextVAlignment::Bottom) top = static_cast<int>(std::floor(boxH - textH));
    // Each line's picture and its row in the box; a line with letters of a taller fallback
    // font starts higher, and the picture gets rows above the box for it (headroom_).
    std::vector<Image> pictures(lines.size()), colours(lines.size());
    std::vector<int> rows(lines.size());
    bool anyColour = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        int above = 0;
        pictures[i] = layout.render(lines[i], &above, &colours[i]);
        anyColour = anyColour || !colours[i].empty();
        const int row = top + static_cast<int>(i) * lineH;
        rows[i] = row - above;
        if (above > 0 && row >= 0) headroom_ = std::max(headroom_, above - row);
    }
    Image img(imgW, imgH + headroom_);
    Image colour = anyColour ? Image(imgW, imgH + headroom_) : Image();
    for (size_t i = 0; i < lines.size(); ++i) {
        const Image& line = pictures[i];
        if (line.empty()) continue;
        int x = 0;
        if (hAlign_ == TextHAlignment::Center) x = static_cast<int>(std::floor((boxW - lines[i].width) / 2));
        else if (hAlign_ == TextHAlignment::Right) x = static_cast<int>(std::floor(boxW - lines[i].width));
        // Lines may overlap by a pixel or two (tall accents, deep descenders): keep the
        // stronger coverage instead of letting a later line cut into an earlier one.
        const int y0 = headroom_ + rows[i];
        for (int ly = 0; ly < line.height(); ++ly) {
            int yy = y0 + ly;
            if (yy < 0 || yy >= imgH + headroom_) continue;
            for (int lx = 0; lx < line.width(); ++lx) {
                int xx = x + lx;
                if (xx < 0 || xx >= imgW) continue;
                uint8_t* d = img.pixel(xx, yy);
                uint8_t a = line.pixel(lx, ly)[3];
                d[0] = d[1] = d[2] = 255;
                if (a > d[3]) d[3] = a;
                if (!colours[i].empty()) {
                    const uint8_t* c = colours[i].pixel(lx, ly);
                    uint8_t* e = colour.pixel(xx, yy);
                    if (c[3] > e[3]) std::copy(c, c + 4, e);
                }
            }
        }
    }
    if (anyColour) colourTexture_ = RefPtr<Texture>::adopt(new Texture(std::move(colour)));
    texture_ = RefPtr<Texture>::adopt(new Texture(std::move(img)));
}

void Label::draw(Renderer& renderer, const AffineTransform& m, uint8_t opacity) {
    if (!texture_ || opacity == 0) return;
    Rect tex(0, 0, texture_->width(), texture_->height());
    // The picture's top-left sits at the box's top-left, its headroom above the box.
    Rect local(0, size_.height - tex.size.height + headroom_, tex.size.width, tex.size.height);
    Quad q = quadFor(m, local, tex, Color4B(color_, opacity));
    renderer.drawQuads(texture_.get(), &q, 1);
    // Emoji in their own colours, untinted.
    if (colourTexture_) {
        Quad c = quadFor(m, local, tex, Color4B(Color3B(255, 255, 255), opacity));
        renderer.drawQuads(colourTexture_.get(), &c, 1);
    }
}

}  // namespace ve
