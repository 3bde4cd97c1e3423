#include "engine/render/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/bitmap_label.h"
#include "engine/services/file_utils.h"

namespace ve {

Fonts& Fonts::instance() {
    static Fonts* f = new Fonts();
    return *f;
}

Fonts::Fonts() {
    aliases_["Arial"] = "fonts/arial.ttf";
    ready_ = TTF_WasInit() || TTF_Init() == 0;
    if (!ready_) log("Fonts: the TrueType engine cannot start: %s", TTF_GetError());
}

const char* Fonts::systemFallback() {
    return "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
}

std::string Fonts::resolve(const std::string& name) const {
    if (name.empty()) return {};
    auto it = aliases_.find(name);
    const std::string& file = it != aliases_.end() ? it->second : name;
    return FileUtils::instance().fullPathForFilename(file);
}

TTF_Font* Fonts::open(const std::string& path, int size) {
    auto key = std::make_pair(path, size);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        open_[key] = f;
    }
    return f;
}

TTF_Font* Fonts::font(const std::string& name, float size) {
    if (!ready_) return nullptr;
    int px = std::max(1, static_cast<int>(std::lround(size)));
    std::string path = resolve(name);
    if (!path.empty()) {
        if (TTF_Font* f = open(path, px)) return f;
    }
    std::string fallback = FileUtils::instance().fullPathForFilename(defaultFont_);
    TTF_Font* f = fallback.empty() ? nullptr : open(fallback, px);
    std::string used = fallback;
    if (!f) { f = open(systemFallback(), px); used = systemFallback(); }
    if (!reported_[name]) {
        reported_[name] = true;
        log("Label: font '%s' %s; using %s", name.c_str(), path.empty() ? "not found" : "cannot be opened",
                f ? used.c_str() : "nothing (no font available)");
    }
    return f;
}

namespace {

// The right-to-left script of the text's letters, or null for left-to-right text.
const char* rightToLeftScript(const std::string& utf8) {
    bool ascii = true;
    for (unsigned char c : utf8) ascii = ascii && c < 0x80;
    if (ascii) return nullptr;
    for (uint32_t cp : decodeUtf8(utf8)) {
        if (cp >= 0x0590 && cp <= 0x05FF) return "Hebr";
        if ((cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0x08A0 && cp <= 0x08FF) ||
            (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF))
            return "Arab";
    }
    return nullptr;
}

// Sets the font's direction and script for one measurement or drawing of the text.
class ShapingScope {
public:
    ShapingScope(TTF_Font* font, const std::string& utf8) : font_(font), script_(rightToLeftScript(utf8)) {
        if (!script_) return;
        TTF_SetFontDirection(font_, TTF_DIRECTION_RTL);
        TTF_SetFontScriptName(font_, script_);
    }
    ~ShapingScope() {
        if (!script_) return;
        TTF_SetFontDirection(font_, TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font_, "Zyyy");
    }

private:
    TTF_Font* font_;
    const char* script_;
};

}  // namespace

bool Fonts::rightToLeft(const std::string& utf8) { return rightToLeftScript(utf8) != nullptr; }

bool Fonts::provides(TTF_Font* font, const std::string& utf8) {
    if (!font) return false;
    for (uint32_t cp : decodeUtf8(utf8)) {
        if (cp < 0x20 || cp == ' ' || cp == 0xA0 || (cp >= 0x200B && cp <= 0x200F)) continue;
        if (!TTF_GlyphIsProvided32(font, cp)) return false;
    }
    return true;
}

int Fonts::textWidth(TTF_Font* font, const std::string& utf8) {
    if (!font || utf8.empty()) return 0;
    ShapingScope shaping(font, utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

int Fonts::lineHeight(TTF_Font* font) { return font ? TTF_FontLineSkip(font) : 0; }

Image Fonts::renderLine(TTF_Font* font, const std::string& utf8) {
    if (!font || utf8.empty()) return {};
    ShapingScope shaping(font, utf8);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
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
            dst[x * 4] = 255; dst[x * 4 + 1] = 255; dst[x * 4 + 2] = 255;
            dst[x * 4 + 3] = src[x * 4 + 3];
        }
    }
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return img;
}

void Fonts::closeAll() {
    for (auto& [k, f] : open_) TTF_CloseFont(f);
    open_.clear();
}

namespace {
// Byte length of the UTF-8 sequence starting at s[i].
size_t utf8Length(const std::string& s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return std::min(n, s.size() - i);
}

void wrapParagraph(TTF_Font* font, const std::string& para, float width, std::vector<std::string>& out) {
    if (width <= 0 || Fonts::textWidth(font, para) <= width) { out.push_back(para); return; }
    std::string line;
    size_t i = 0;
    while (i < para.size()) {
        // next word with the spaces before it
        size_t j = i;
        while (j < para.size() && para[j] == ' ') ++j;
        while (j < para.size() && para[j] != ' ') ++j;
        std::string piece = para.substr(i, j - i);
        std::string candidate = line + piece;
        if (Fonts::textWidth(font, candidate) <= width) { line = candidate; i = j; continue; }
        if (!line.empty()) {  // the word goes to the next line, without its leading spaces
            out.push_back(line);
            line.clear();
            while (i < para.size() && para[i] == ' ') ++i;
            continue;
        }
        // A word alone wider than the line: break it between characters.
        size_t start = i;
        while (start < j && para[start] == ' ') ++start;
        std::string part;
        size_t k = start;
        while (k < j) {
            size_t n = utf8Length(para, k);
            std::string next = part + para.substr(k, n);
            if (!part.empty() && Fonts::textWidth(font, next) > width) break;
            part = next;
            k += n;
        }
        out.push_back(part);
        i = k;
    }
    if (!line.empty()) out.push_back(line);
}
}  // namespace

std::vector<std::string> wrapText(TTF_Font* font, const std::string& utf8, float width) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = utf8.find('\n', start);
        std::string para = utf8.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        wrapParagraph(font, para, width, lines);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace ve
