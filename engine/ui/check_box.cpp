#include "engine/ui/check_box.h"

namespace ve::ui {

CheckBox::CheckBox() { touchEnabled_ = true; }

CheckBox* CheckBox::create() { return makeAutoreleased<CheckBox>(); }

CheckBox* CheckBox::create(const std::string& box, const std::string& check, TextureSource source) {
    CheckBox* c = create();
    c->loadTextures(box, "", check, "", "", source);
    return c;
}

bool CheckBox::loadTextures(const std::string& box, const std::string& boxPressed, const std::string& check,
                            const std::string& boxDisabled, const std::string& checkDisabled, TextureSource source) {
    bool ok = box_.load(box, source);
    ok = boxPressed_.load(boxPressed, source) && ok;
    ok = check_.load(check, source) && ok;
    ok = boxDisabled_.load(boxDisabled, source) && ok;
    ok = checkDisabled_.load(checkDisabled, source) && ok;
    adaptSize(box_.empty() ? check_.naturalSize() : box_.naturalSize());
    return ok;
}

void CheckBox::onReleased(Touch*, bool inside) {
    if (!inside) return;
    selected_ = !selected_;
    if (!listener_) return;
    RefPtr<Widget> keep(this);
    Listener listener = listener_;
    listener(this, selected_ ? CheckBoxEventType::Selected : CheckBoxEventType::Unselected);
}

void CheckBox::draw(Renderer& renderer, const AffineTransform& toPixels, uint8_t opacity) {
    Picture* box = &box_;
    if (!bright_ && !boxDisabled_.empty()) box = &boxDisabled_;
    else if (bright_ && highlighted_ && !boxPressed_.empty()) box = &boxPressed_;
    box->draw(renderer, toPixels, opacity, color_, size_);
    if (!selected_) return;
    // The mark keeps its proportion to the box picture, centred in the widget.
    Picture* check = (!bright_ && !checkDisabled_.empty()) ? &checkDisabled_ : &check_;
    Size boxSize = box_.empty() ? check->naturalSize() : box_.naturalSize();
    Size mark = check->naturalSize();
    if (boxSize.width > 0 && boxSize.height > 0) {
        mark.width *= size_.width / boxSize.width;
        mark.height *= size_.height / boxSize.height;
    }
    AffineTransform m = toPixels.after(
        AffineTransform::translation((size_.width - mark.width) / 2, (size_.height - mark.height) / 2));
    check->draw(renderer, m, opacity, color_, mark);
}

void CheckBox::copyProperties(const Widget* from) {
    Widget::copyProperties(from);
    auto* c = static_cast<const CheckBox*>(from);
    box_ = c->box_;
    boxPressed_ = c->boxPressed_;
    boxDisabled_ = c->boxDisabled_;
    check_ = c->check_;
    checkDisabled_ = c->checkDisabled_;
    selected_ = c->selected_;
}

}  // namespace ve::ui
