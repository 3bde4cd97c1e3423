#pragma once
// Scissor clipping: children are drawn only inside a rectangle of this node's space
// (its axis-aligned bounds on the target, in whole pixels). Clips nest.
#include "engine/scene/node.h"

namespace ve {

class Renderer;
struct PixelRect;

class ClippingRectNode : public Node {
public:
    static ClippingRectNode* create();
    static ClippingRectNode* create(const Rect& region);
    const char* typeName() const override { return "ClippingRectNode"; }
    // The region in this node's space; without one, the content box.
    void setClippingRegion(const Rect& r) { region_ = r; hasRegion_ = true; changed(); }
    Rect getClippingRegion() const { return hasRegion_ ? region_ : Rect(0, 0, size_.width, size_.height); }
    void setClippingEnabled(bool on) { if (on != enabled_) { enabled_ = on; changed(); } }
    bool isClippingEnabled() const { return enabled_; }
    void visit(Renderer& renderer, const AffineTransform& parentToPixels, uint8_t parentOpacity) override;

private:
    Rect region_;
    bool hasRegion_ = false;
    bool enabled_ = true;
};

// The pixels covered by a rectangle of a node's space under its node-to-pixels transform.
PixelRect clipRectFor(const AffineTransform& toPixels, const Rect& local);

}  // namespace ve
