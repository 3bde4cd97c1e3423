#pragma once
// One picture of a widget (a button state, an image, a panel background): a sprite,
// or a scale-9 sprite, drawn to fill a box of the widget's space. Not a child node:
// the widget draws it under its own children.
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/sprite_frame.h"
#include "engine/scene/node.h"
#include "engine/ui/widget.h"

namespace ve::ui {

class Picture {
public:
    Picture() = default;
    // Copies make their own sprite of the same picture.
    Picture(const Picture& o) { *this = o; }
    Picture& operator=(const Picture& o);

    // False, with one log line naming the picture, when it cannot be found; the
    // picture is then empty.
    bool load(const std::string& name, TextureSource source);
    void clear();
    bool empty() const { return !node_; }
    const std::string& name() const { return name_; }
    TextureSource source() const { return source_; }
    // The picture's own size (0 × 0 when empty).
    Size naturalSize() const { return natural_; }

    // Scale-9: corners keep their size and the rest stretches; otherwise the whole
    // picture is scaled to the box.
    void setScale9(bool on);
    bool isScale9() const { return scale9_; }
    // Centre rectangle in picture points from the top-left; empty: the frame's own.
    void setCapInsets(const Rect& r);
    const Rect& capInsets() const { return insets_; }

    // Draws into the box (0, 0, box) of the space that `toPixels` maps.
    void draw(Renderer& renderer, const AffineTransform& toPixels, uint8_t opacity, const Color3B& color,
              const Size& box);

    // Whether a picture can be found, without logging (for the layout loader's checks).
    static bool exists(const std::string& name, TextureSource source);
    // The picture as a sprite frame (a whole image file is one frame); null, with a
    // log line, when it cannot be found or read.
    static SpriteFrame* frameFor(const std::string& name, TextureSource source);

private:
    void rebuild();
    std::string name_;
    TextureSource source_ = TextureSource::Frame;
    bool scale9_ = false;
    Rect insets_;
    Size natural_;
    RefPtr<Node> node_;
};

}  // namespace ve::ui
