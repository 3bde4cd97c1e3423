#include "engine/render/sprite_frame.h"

#include "engine/base/geometry_text.h"
#include "engine/base/log.h"
#include "engine/base/plist.h"
#include "engine/services/file_utils.h"

namespace ve {

SpriteFrame::SpriteFrame(Texture* texture, const Rect& rect, const Size& contentSize, const Vec2& inkOffset)
    : texture_(texture), rect_(rect), contentSize_(contentSize), inkOffset_(inkOffset) {}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    return makeAutoreleased<SpriteFrame>(texture, rect, rect.size, Vec2());
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, const Size& contentSize, const Vec2& inkOffset) {
    return makeAutoreleased<SpriteFrame>(texture, rect, contentSize, inkOffset);
}

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache* c = new SpriteFrameCache();
    return *c;
}

namespace {
std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    auto text = FileUtils::instance().getString(plist);
    if (!text) {
        log("SpriteFrameCache: cannot read atlas '%s'", plist.c_str());
        return false;
    }
    return addFromText(plist, *text, nullptr, textureFile);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture) {
    auto text = FileUtils::instance().getString(plist);
    if (!text) {
        log("SpriteFrameCache: cannot read atlas '%s'", plist.c_str());
        return false;
    }
    return addFromText(plist, *text, texture, {});
}

bool SpriteFrameCache::addFromText(const std::string& plist, const std::string& text, Texture* texture,
                                   const std::string& textureFile) {
    std::string error;
    auto root = parsePlist(text, &error);
    if (!root || !(*root)["frames"].isDictionary()) {
        log("SpriteFrameCache: atlas '%s' is damaged: %s", plist.c_str(),
            root ? "no frames dictionary" : error.c_str());
        return false;
    }
    if (!texture) {
        std::string sheet = textureFile;
        if (sheet.empty()) {
            sheet = (*root)["metadata"]["textureFileName"].asString();
            if (sheet.empty()) {  // no name given: the PNG of the same stem
                sheet = plist;
                auto dot = sheet.find_last_of('.');
                if (dot != std::string::npos) sheet = sheet.substr(0, dot);
                sheet += ".png";
            } else if (sheet.find('/') == std::string::npos) {
                sheet = directoryOf(plist) + sheet;
            }
        }
        if (!FileUtils::instance().isFileExist(sheet)) {
            log("SpriteFrameCache: the sheet '%s' of atlas '%s' is missing", sheet.c_str(), plist.c_str());
            return false;
        }
        texture = TextureCache::instance().addImage(sheet);  // a damaged sheet is logged there
        if (!texture) return false;
    }
    std::vector<std::string> names;
    int bad = 0;
    for (auto& [name, f] : (*root)["frames"].asDictionary()) {
        auto rect = parseRectText(f["frame"].asString());
        if (!rect || rect->size.width < 0 || rect->size.height < 0 || rect->minX() < 0 || rect->minY() < 0 ||
            rect->maxX() > texture->width() || rect->maxY() > texture->height()) {
            ++bad;
            continue;
        }
        Size content = rect->size;
        if (auto cs = parseSizeText(f["contentSize"].asString())) content = *cs;
        Vec2 ink;
        if (auto io = parseVec2Text(f["inkOffset"].asString())) ink = *io;
        auto* frame = SpriteFrame::create(texture, *rect, content, ink);
        if (auto ci = parseRectText(f["capInsets"].asString())) frame->setCapInsets(*ci);
        addSpriteFrame(frame, name);
        names.push_back(name);
    }
    if (bad) log("SpriteFrameCache: atlas '%s' has %d damaged frame entries, skipped", plist.c_str(), bad);
    auto& list = byFile_[plist];
    list.insert(list.end(), names.begin(), names.end());
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frame->setName(name);
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        log("SpriteFrameCache: no sprite frame named '%s'", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = byFile_.find(plist);
    if (it == byFile_.end()) return;
    for (auto& n : it->second) frames_.erase(n);
    byFile_.erase(it);
}

}  // namespace ve
