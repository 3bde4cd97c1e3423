#pragma once
// The greeting-card screen's message banner: the layout panel "toast" with its label
// "toastLabel", raised by the layout's "showToast" and lowered by its "hideToast". A tap
// on the banner lowers it; with a duration it lowers itself after that many seconds.
// It plays its animations on a player of its own, so that the banner and the editor
// panel can move at the same time.
#include <functional>
#include <string>

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/scene/layer.h"
#include "engine/scene/node.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "engine/ui/timeline.h"

class KU_Toast : public ve::Node {
public:
    // `layout` is the root of the layout that holds the panel and its animations.
    KU_Toast(ve::Layer* layer, ve::ui::Widget* layout, ve::ui::Panel* panel, ve::ui::Text* label);
    static KU_Toast* create(ve::Layer* layer, ve::ui::Widget* layout, ve::ui::Panel* panel, ve::ui::Text* label);
    const char* typeName() const override { return "KU_Toast"; }

    // Raises the banner with the text (an empty text keeps the label's), for `seconds`
    // (0 or less: until hidden) in the background colour. Ignored while it moves.
    void show(std::string text, float seconds, ve::Color3B colour);
    // Lowers the banner. Ignored while it moves.
    void hide();
    void reset();
    // Changes the text and colour of the banner in place, up or on its way.
    void replace(const std::string& text, ve::Color3B colour);
    void showFinished();
    void hideFinished();
    void touchEventListener(ve::ui::Widget* sender, ve::ui::TouchEventType type);
    // The banner, up, stays `seconds` from now before it lowers itself.
    void keepUpFor(float seconds);
    // What a tap on the banner does before it lowers it (nothing when empty).
    std::function<void()> onTap;

    static constexpr int kPanelZ = 1003;

    bool showing = false;   // a show or hide animation runs
    bool visible = false;   // the banner is up
    float seconds = 3;
    ve::Layer* layer;
    ve::ui::Panel* panel;
    ve::ui::Text* label;

private:
    // The player moves widgets of the layout and unschedules itself from it when it goes:
    // the layout is kept until the player is gone (members go in reverse order).
    ve::RefPtr<ve::ui::Widget> layout_;
    ve::RefPtr<ve::ui::Animator> player_;
};
