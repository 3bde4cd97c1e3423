#pragma once
// Packs named pictures into one sheet and writes the sheet PNG with its atlas plist
// (the format the sprite-frame cache reads; see docs/atlas-format.md).
#include <optional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/image/image.h"

namespace ve {

struct AtlasFrame {
    std::string name;            // frame name, e.g. "subuh.png"
    Image picture;               // the pixels, drawn as they are
    std::optional<Size> contentSize;  // the size layout uses; the picture's size when absent
    Vec2 inkOffset;              // picture's bottom-left relative to the content box's bottom-left
    std::optional<Rect> capInsets;    // default centre rectangle for scale-9 use, in content points
};

class AtlasWriter {
public:
    void add(AtlasFrame frame) { frames_.push_back(std::move(frame)); }
    // Empty space kept around each picture (its border pixels are repeated into it).
    void setPadding(int pixels) { padding_ = pixels; }
    void setMaxWidth(int pixels) { maxWidth_ = pixels; }

    // Writes <pngPath> and <plistPath>; the plist names the PNG by its file name.
    // The same frames always give the same bytes.
    bool write(const std::string& pngPath, const std::string& plistPath, std::string* error = nullptr) const;

private:
    std::vector<AtlasFrame> frames_;
    int padding_ = 2;
    int maxWidth_ = 2048;
};

}  // namespace ve
