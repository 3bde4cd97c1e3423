#include "engine/ui/panel.h"

#include "engine/render/clip_node.h"

namespace ve::ui {

Panel::Panel() {
    anchor_ = {0, 0};
    cascadeOpacity_ = true;
}

Panel* Panel::create() { return makeAutoreleased<Panel>(); }

Panel* Panel::create(const Size& size) {
    Panel* p = create();
    p->setContentSize(size);
    return p;
}

void Panel::setBackgroundColor(const Color3B& c) {
    if (bgColorOn_ && c == bgColor_) return;
    changed();
    bgColor_ = c;
    bgColorOn_ = true;
}

bool Panel::setBackgroundImage(const std::string& name, TextureSource source) {
    return background_.load(name, source);
}

void Panel::draw(Renderer& renderer, const AffineTransform& m, uint8_t opacity) {
    if (size_.width <= 0 || size_.height <= 0) return;
    if (bgColorOn_) {
        uint8_t a = static_cast<uint8_t>(unsigned(bgOpacity_) * opacity / 255);
        if (a > 0) {
            Quad q;
            q.origin = m.apply({0, 0});
            q.axisX = m.apply({size_.width, 0}) - q.origin;
            q.axisY = m.apply({0, size_.height}) - q.origin;
            q.color = Color4B(bgColor_, a);
            renderer.drawQuads(nullptr, &q, 1);
        }
    }
    background_.draw(renderer, m, opacity, color_, size_);
}

void Panel::visit(Renderer& renderer, const AffineTransform& parentToPixels, uint8_t parentOpacity) {
    if (!visible_) return;
    if (!clipping_) { Widget::visit(renderer, parentToPixels, parentOpacity); return; }
    AffineTransform toPixels = parentToPixels.after(nodeToParentTransform());
    renderer.pushClip(clipRectFor(toPixels, Rect(0, 0, size_.width, size_.height)));
    Widget::visit(renderer, parentToPixels, parentOpacity);
    renderer.popClip();
}

void Panel::copyProperties(const Widget* from) {
    Widget::copyProperties(from);
    auto* p = static_cast<const Panel*>(from);
    bgColorOn_ = p->bgColorOn_;
    bgColor_ = p->bgColor_;
    bgOpacity_ = p->bgOpacity_;
    background_ = p->background_;
    clipping_ = p->clipping_;
}

}  // namespace ve::ui
