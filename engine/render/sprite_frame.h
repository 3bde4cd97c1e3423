#pragma once
// Sprite frames (a picture inside a texture, with the box layout uses) and the
// sprite-frame cache that reads atlas plists (docs/atlas-format.md).
#include <map>
#include <optional>
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/render/texture.h"

namespace ve {

class SpriteFrame : public Ref {
public:
    // `rect`: the picture in the texture, in pixels from the texture's top-left corner.
    // The content box is the picture's size unless given; the picture is drawn at
    // `inkOffset` from the box's bottom-left corner.
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    static SpriteFrame* create(Texture* texture, const Rect& rect, const Size& contentSize, const Vec2& inkOffset);
    SpriteFrame(Texture* texture, const Rect& rect, const Size& contentSize, const Vec2& inkOffset);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    const Size& getContentSize() const { return contentSize_; }
    const Vec2& getInkOffset() const { return inkOffset_; }
    // Default centre rectangle for scale-9 use, in content points from the top-left.
    const std::optional<Rect>& getCapInsets() const { return capInsets_; }
    void setCapInsets(const Rect& r) { capInsets_ = r; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& n) { name_ = n; }

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    Size contentSize_;
    Vec2 inkOffset_;
    std::optional<Rect> capInsets_;
    std::string name_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // Reads an atlas plist and its sheet (named in the plist, beside it), adding every
    // frame. False, with one log line naming the file, when either cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the sheet given (a file name or an already loaded texture).
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture* texture);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null, with a log line naming the frame, when no loaded sheet has it.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    void removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames() { frames_.clear(); byFile_.clear(); }
    size_t count() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    bool addFromText(const std::string& plist, const std::string& text, Texture* texture, const std::string& textureFile);
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, std::vector<std::string>> byFile_;
};

}  // namespace ve
