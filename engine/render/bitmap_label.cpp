#include "engine/render/bitmap_label.h"

#include <cmath>

#include <algorithm>
#include <cstdlib>

#include "engine/base/log.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"
#include "engine/services/file_utils.h"

namespace ve {

std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) { out.push_back(0xFFFD); ++i; continue; }
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) { out.push_back(0xFFFD); ++i; continue; }
        out.push_back(cp);
        i += n;
    }
    return out;
}

void appendUtf8(std::string& s, uint32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

namespace {

// key=value pairs of one line; quoted values keep their spaces.
std::map<std::string, std::string> fields(const std::string& line, std::string& tag) {
    std::map<std::string, std::string> f;
    size_t i = 0;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    tag = line.substr(0, i);
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t eq = line.find('=', i);
        if (eq == std::string::npos) break;
        std::string key = line.substr(i, eq - i);
        size_t v = eq + 1;
        std::string value;
        if (v < line.size() && line[v] == '"') {
            size_t end = line.find('"', v + 1);
            if (end == std::string::npos) end = line.size();
            value = line.substr(v + 1, end - v - 1);
            i = end + 1;
        } else {
            size_t end = v;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
            value = line.substr(v, end - v);
            i = end;
        }
        f[key] = value;
    }
    return f;
}

bool number(const std::map<std::string, std::string>& f, const char* key, float& out) {
    auto it = f.find(key);
    if (it == f.end()) return false;
    char* end = nullptr;
    out = std::strtof(it->second.c_str(), &end);
    return end && *end == 0 && !it->second.empty() && std::isfinite(out);
}

// A number that is a whole value within [low, high]: what may become an id or index.
bool whole(const std::map<std::string, std::string>& f, const char* key, float low, float high, float& out) {
    return number(f, key, out) && out >= low && out <= high && out == std::floor(out);
}

// The mean colour of a picture's solid pixels (white when it has none).
void inkOf(const Image& page, uint8_t ink[3]) {
    double sum[3] = {0, 0, 0};
    long n = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (const uint8_t* p = page.pixel(x, y); p[3] > 200) {
                for (int k = 0; k < 3; ++k) sum[k] += p[k];
                ++n;
            }
    for (int k = 0; k < 3; ++k) ink[k] = n ? static_cast<uint8_t>(sum[k] / n) : 255;
}

// Code points end at 0x10FFFF; a page index at 64 (the format's fonts have a few).
constexpr float kMostCodePoint = 1114111, kMostPage = 64;

std::map<std::string, std::shared_ptr<BitmapFont>>& fontCache() {
    static auto* c = new std::map<std::string, std::shared_ptr<BitmapFont>>();
    return *c;
}

}  // namespace

std::shared_ptr<BitmapFont> BitmapFont::parse(const std::string& text, const std::string& dir, std::string* error) {
    auto font = std::make_shared<BitmapFont>();
    bool sawCommon = false;
    int lineNo = 0;
    size_t start = 0;
    auto fail = [&](const std::string& why) -> std::shared_ptr<BitmapFont> {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return nullptr;
    };
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        start = nl == std::string::npos ? text.size() : nl + 1;
        ++lineNo;
        std::string tag;
        auto f = fields(line, tag);
        if (tag == "common") {
            if (!number(f, "lineHeight", font->lineHeight) || font->lineHeight <= 0) return fail("bad lineHeight");
            number(f, "base", font->base);
            sawCommon = true;
        } else if (tag == "page") {
            float id;
            if (!whole(f, "id", 0, kMostPage, id) || !f.count("file")) return fail("bad page");
            std::string file = dir + f["file"];
            Texture* t = TextureCache::instance().addImage(file);
            if (!t) return fail("page image '" + file + "' cannot be read");
            size_t index = static_cast<size_t>(id);
            if (font->pages.size() <= index) font->pages.resize(index + 1);
            font->pages[index] = t;
        } else if (tag == "char") {
            float id, x, y, w, h;
            Glyph g;
            float page = 0;
            if (!whole(f, "id", 0, kMostCodePoint, id) || !number(f, "x", x) || !number(f, "y", y) ||
                !number(f, "width", w) || !number(f, "height", h) || !number(f, "xadvance", g.xAdvance) || w < 0 ||
                h < 0)
                return fail("bad char");
            number(f, "xoffset", g.xOffset);
            number(f, "yoffset", g.yOffset);
            if (f.count("page") && !whole(f, "page", 0, kMostPage, page)) return fail("bad char page");
            g.rect = Rect(x, y, w, h);
            g.page = static_cast<int>(page);
            font->glyphs[static_cast<uint32_t>(id)] = g;
        } else if (tag == "kerning") {
            float a, b, amount;
            if (!whole(f, "first", 0, kMostCodePoint, a) || !whole(f, "second", 0, kMostCodePoint, b) ||
                !number(f, "amount", amount))
                return fail("bad kerning");
            font->kerning[{static_cast<uint32_t>(a), static_cast<uint32_t>(b)}] = amount;
        }
    }
    if (!sawCommon) return fail("no common line");
    if (font->pages.empty()) return fail("no page");
    for (auto& [id, g] : font->glyphs) {
        if (g.page < 0 || g.page >= static_cast<int>(font->pages.size()) || !font->pages[g.page]) {
            lineNo = 0;
            return fail("a char names a missing page");
        }
        Texture* t = font->pages[g.page].get();
        if (g.rect.maxX() > t->width() || g.rect.maxY() > t->height()) {
            lineNo = 0;
            return fail("char " + std::to_string(id) + " lies outside its page");
        }
    }
    return font;
}

std::shared_ptr<BitmapFont> BitmapFont::load(const std::string& fntFile) {
    std::string full = FileUtils::instance().fullPathForFilename(fntFile);
    auto& cache = fontCache();
    if (auto it = cache.find(full.empty() ? fntFile : full); it != cache.end()) return it->second;
    if (full.empty()) {
        log("LabelBMFont: cannot find font file '%s'", fntFile.c_str());
        cache[fntFile] = nullptr;  // reported once
        return nullptr;
    }
    auto text = FileUtils::instance().getString(full);
    std::string error = "cannot be read";
    std::shared_ptr<BitmapFont> font;
    if (text) {
        auto slash = full.find_last_of('/');
        font = parse(*text, full.substr(0, slash + 1), &error);
    }
    if (!font) log("LabelBMFont: font file '%s' is damaged: %s", fntFile.c_str(), error.c_str());
    cache[full] = font;
    return font;
}

void BitmapFont::purgeCache() { fontCache().clear(); }

void BitmapFont::drawMissing(const std::vector<uint32_t>& text) {
    Fonts& fonts = Fonts::instance();
    for (uint32_t c : text) {
        if (c < 0x20 || c == 0x7F || glyphs.count(c) || tried_.count(c)) continue;
        tried_[c] = true;
        const float base = this->base > 0 ? this->base : lineHeight * 0.8f;
        if (trueTypeSize_ <= 0) {  // the size at which the default font's ascent is the base
            const int ascent = TextLayout(fonts.chain(fonts.defaultFont(), base)).ascent();
            trueTypeSize_ = ascent > 0 ? base * base / static_cast<float>(ascent) : base;
        }
        const TextLayout layout(fonts.chain(fonts.defaultFont(), trueTypeSize_));
        std::string letter;
        appendUtf8(letter, c);
        const std::vector<TextLine> lines = layout.layout(letter, 0);
        if (lines.empty() || lines[0].runs.empty()) continue;
        int above = 0;
        Image colour;
        Image picture = layout.render(lines[0], &above, &colour);
        if (picture.empty()) continue;
        if (!inkKnown_) {
            inkKnown_ = true;
            if (!pages.empty() && pages[0]) inkOf(pages[0]->image(), ink_);
        }
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                uint8_t* p = picture.pixel(x, y);
                std::copy(ink_, ink_ + 3, p);
                if (!colour.empty() && colour.pixel(x, y)[3] > p[3]) std::copy(colour.pixel(x, y), colour.pixel(x, y) + 4, p);
            }
        Glyph g;
        g.rect = Rect(0, 0, static_cast<float>(picture.width()), static_cast<float>(picture.height()));
        g.yOffset = base - static_cast<float>(above + layout.ascent());
        g.xAdvance = static_cast<float>(lines[0].width);
        g.page = static_cast<int>(pages.size());
        pages.push_back(RefPtr<Texture>::adopt(new Texture(std::move(picture))));
        glyphs[c] = g;
    }
}

// ---- label

LabelBMFont::LabelBMFont() { anchor_ = {0.5f, 0.5f}; }

LabelBMFont* LabelBMFont::create() { return makeAutoreleased<LabelBMFont>(); }

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width, TextHAlignment a) {
    auto* l = makeAutoreleased<LabelBMFont>();
    l->initWithString(text, fntFile, width, a);
    return l;
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width, TextHAlignment a) {
    text_ = text;
    fntFile_ = fntFile;
    width_ = width;
    align_ = a;
    font_ = fntFile.empty() ? nullptr : BitmapFont::load(fntFile);
    layout();
    return font_ != nullptr;
}

void LabelBMFont::setString(const std::string& text) { if (text != text_) { text_ = text; layout(); } }
void LabelBMFont::setFntFile(const std::string& f) {
    if (f == fntFile_) return;
    fntFile_ = f;
    font_ = BitmapFont::load(f);
    layout();
}
void LabelBMFont::setWidth(float w) { if (w != width_) { width_ = w; layout(); } }
void LabelBMFont::setAlignment(TextHAlignment a) { if (a != align_) { align_ = a; layout(); } }

void LabelBMFont::layout() {
    changed();
    placed_.clear();
    lines_ = 0;
    if (!font_) { setContentSize({}); return; }
    font_->drawMissing(decodeUtf8(text_));
    const BitmapFont& f = *font_;
    auto advance = [&](uint32_t c, uint32_t prev) {
        auto g = f.glyphs.find(c);
        float a = g == f.glyphs.end() ? 0 : g->second.xAdvance;
        if (prev) if (auto k = f.kerning.find({prev, c}); k != f.kerning.end()) a += k->second;
        return a;
    };
    auto widthOf = [&](const std::vector<uint32_t>& cs) {
        float w = 0;
        uint32_t prev = 0;
        for (uint32_t c : cs) { w += advance(c, prev); prev = c; }
        return w;
    };
    // Break into lines of code points.
    std::vector<std::vector<uint32_t>> lines;
    std::vector<uint32_t> all = decodeUtf8(text_);
    std::vector<uint32_t> para;
    auto flushParagraph = [&] {
        if (width_ <= 0 || widthOf(para) <= width_) { lines.push_back(para); para.clear(); return; }
        std::vector<uint32_t> line;
        size_t i = 0;
        while (i < para.size()) {
            size_t j = i;
            while (j < para.size() && para[j] == ' ') ++j;
            while (j < para.size() && para[j] != ' ') ++j;
            std::vector<uint32_t> cand = line;
            cand.insert(cand.end(), para.begin() + i, para.begin() + j);
            if (widthOf(cand) <= width_) { line = cand; i = j; continue; }
            if (!line.empty()) {
                lines.push_back(line);
                line.clear();
                while (i < para.size() && para[i] == ' ') ++i;
                continue;
            }
            while (i < j && para[i] == ' ') ++i;
            std::vector<uint32_t> part;
            while (i < j) {
                std::vector<uint32_t> next = part;
                next.push_back(para[i]);
                if (!part.empty() && widthOf(next) > width_) break;
                part = next;
                ++i;
            }
            lines.push_back(part);
        }
        if (!line.empty()) lines.push_back(line);
        para.clear();
    };
    std::vector<std::vector<uint32_t>> paragraphs(1);
    for (uint32_t c : all) {
        if (c == '\n') paragraphs.emplace_back();
        else if (c != '\r') paragraphs.back().push_back(c);
    }
    if (text_.empty()) paragraphs.clear();
    for (auto& p : paragraphs) { para = p; flushParagraph(); }
    lines_ = lines.size();
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, widthOf(l));
    const float boxW = width_ > 0 ? width_ : widest;
    const float boxH = f.lineHeight * static_cast<float>(lines.size());
    setContentSize({boxW, boxH});
    for (size_t li = 0; li < lines.size(); ++li) {
        float lw = widthOf(lines[li]);
        float pen = align_ == TextHAlignment::Center ? (boxW - lw) / 2 : align_ == TextHAlignment::Right ? boxW - lw : 0;
        float top = boxH - f.lineHeight * static_cast<float>(li);  // y of this line's top, y up
        uint32_t prev = 0;
        for (uint32_t c : lines[li]) {
            auto g = f.glyphs.find(c);
            if (g == f.glyphs.end()) { prev = 0; continue; }
            if (prev) if (auto k = f.kerning.find({prev, c}); k != f.kerning.end()) pen += k->second;
            const auto& gl = g->second;
            if (gl.rect.size.width > 0 && gl.rect.size.height > 0) {
                Rect local(pen + gl.xOffset, top - gl.yOffset - gl.rect.size.height, gl.rect.size.width, gl.rect.size.height);
                placed_.push_back({local, gl.rect, gl.page});
            }
            pen += gl.xAdvance;
            prev = c;
        }
    }
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& m, uint8_t opacity) {
    if (!font_ || placed_.empty() || opacity == 0) return;
    const Color4B color(color_, opacity);
    std::vector<Quad> quads;
    quads.reserve(placed_.size());
    for (size_t page = 0; page < font_->pages.size(); ++page) {
        quads.clear();
        for (auto& p : placed_) if (p.page == static_cast<int>(page)) quads.push_back(quadFor(m, p.local, p.source, color));
        if (!quads.empty()) renderer.drawQuads(font_->pages[page].get(), quads.data(), quads.size());
    }
}

}  // namespace ve
