#include "engine/render/clip_node.h"

#include "engine/render/renderer.h"

namespace ve {

ClippingRectNode* ClippingRectNode::create() { return makeAutoreleased<ClippingRectNode>(); }

ClippingRectNode* ClippingRectNode::create(const Rect& region) {
    auto* n = create();
    n->setClippingRegion(region);
    return n;
}

PixelRect clipRectFor(const AffineTransform& toPixels, const Rect& local) {
    return pixelRectCovering(toPixels.applyToRect(local));
}

void ClippingRectNode::visit(Renderer& renderer, const AffineTransform& parentToPixels, uint8_t parentOpacity) {
    if (!visible_) return;
    if (!enabled_) { Node::visit(renderer, parentToPixels, parentOpacity); return; }
    AffineTransform toPixels = parentToPixels.after(nodeToParentTransform());
    renderer.pushClip(clipRectFor(toPixels, getClippingRegion()));
    Node::visit(renderer, parentToPixels, parentOpacity);
    renderer.popClip();
}

}  // namespace ve
