#include "engine/render/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/text_layout.h"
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

const std::vector<TTF_Font*>& Fonts::chain(const std::string& name, float size) {
    const int px = std::max(1, static_cast<int>(std::lround(size)));
    auto key = std::make_pair(name, px);
    if (auto it = chains_.find(key); it != chains_.end()) return it->second;
    std::vector<TTF_Font*>& fonts = chains_[key];
    if (TTF_Font* f = font(name, size)) fonts.push_back(f);
    else return fonts;
    std::vector<std::string> names = {defaultFont_};
    names.insert(names.end(), fallbacks_.begin(), fallbacks_.end());
    for (const std::string& n : names) {
        const std::string path = resolve(n);
        if (path.empty()) continue;
        TTF_Font* f = open(path, px);
        if (f && std::find(fonts.begin(), fonts.end(), f) == fonts.end()) fonts.push_back(f);
    }
    const std::string emoji = resolve(emojiFont_);
    if (TTF_Font* f = emoji.empty() ? nullptr : open(emoji, px)) {
        colour_.insert(f);
        fonts.push_back(f);
    }
    return fonts;
}

int Fonts::textWidth(const std::string& name, float size, const std::string& utf8) {
    return TextLayout(chain(name, size)).width(utf8);
}

void Fonts::closeAll() {
    chains_.clear();
    colour_.clear();
    for (auto& [k, f] : open_) TTF_CloseFont(f);
    open_.clear();
}

}  // namespace ve
