#include "cards/KU_Toast.h"

#include "core/Theme.h"

using namespace ve;

namespace {
const char* const kHideTimer = "ku_toast_hide";
}

KU_Toast* KU_Toast::create(Layer* layer, ui::Widget* layout, ui::Panel* panel, ui::Text* label) {
    auto* t = new KU_Toast(layer, layout, panel, label);
    t->autorelease();
    return t;
}

KU_Toast::KU_Toast(Layer* layer_, ui::Widget* layout, ui::Panel* panel_, ui::Text* label_)
    : layer(layer_), panel(panel_), label(label_), layout_(layout) {
    if (layout && layout->getAnimator())
        player_ = RefPtr<ui::Animator>::adopt(
            new ui::Animator(layout, layout->getAnimator()->data(), layout->getAnimator()->source()));
    if (panel) {
        panel->setZOrder(kPanelZ);
        panel->setTouchEnabled(true);
        panel->addTouchEventListener([this](ui::Widget* w, ui::TouchEventType t) { touchEventListener(w, t); });
    }
    reset();
}

void KU_Toast::touchEventListener(ui::Widget*, ui::TouchEventType type) {
    if (type != ui::TouchEventType::Ended || showing) return;
    if (onTap) onTap();
    hide();
}

void KU_Toast::keepUpFor(float seconds_) {
    seconds = seconds_;
    if (visible && !showing) {
        unschedule(kHideTimer);
        scheduleOnce([this](float) { hide(); }, kHideTimer, seconds);
    }
}

void KU_Toast::show(std::string text, float seconds_, Color3B colour) {
    if (showing) return;
    unschedule(kHideTimer);
    if (!text.empty() && label) label->setString(text);
    seconds = seconds_;
    if (panel) panel->setBackgroundColor(colour);
    showing = true;
    if (!player_ || !player_->play("showToast", [this] { showFinished(); })) showFinished();
}

void KU_Toast::showFinished() {
    showing = false;
    visible = true;
    if (seconds > 0) scheduleOnce([this](float) { hide(); }, kHideTimer, seconds);
}

void KU_Toast::hide() {
    if (showing) return;
    unschedule(kHideTimer);
    showing = true;
    if (!player_ || !player_->play("hideToast", [this] { hideFinished(); })) hideFinished();
}

void KU_Toast::hideFinished() {
    showing = false;
    visible = false;
    reset();
}

void KU_Toast::replace(const std::string& text, Color3B colour) {
    if (label) label->setString(text);
    if (panel) panel->setBackgroundColor(colour);
}

void KU_Toast::reset() {
    onTap = nullptr;
    if (label) label->setString("This is Toast label");
    seconds = 3;
    if (panel) panel->setBackgroundColor(Theme::colour(ColourRole::Box));
}
