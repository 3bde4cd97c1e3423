#pragma once
// A short message that rises from below the screen to its middle, stays `duration`
// seconds and sinks away, then removes itself. Toasts run independently of each other.
#include <string>

#include "engine/render/label.h"
#include "engine/render/scale9_sprite.h"
#include "engine/scene/layer.h"

class Toast : public ve::Node {
public:
    // A toast of the text in the font, added to the layer; it runs once on stage.
    static Toast* create(ve::Layer* layer, float seconds, const std::string& fontName, const std::string& text,
                         int fontSize);
    const char* typeName() const override { return "Toast"; }
    void onEnter() override;

    ve::Scale9Sprite* panel = nullptr;
    ve::Layer* parentLayer = nullptr;
    float duration = 0;
    ve::Label* label = nullptr;

    // A text narrower than kWrapBelow keeps its line (wrap width: its width + 40); a
    // longer one wraps at kLongWrap. Centre aligned. The location-wait panel wraps so too.
    static void wrapLabel(ve::Label* label);

    static constexpr float kWrapBelow = 600;  // texts narrower than this keep one line
    static constexpr float kLongWrap = 640;   // the wrap width of longer texts
};
