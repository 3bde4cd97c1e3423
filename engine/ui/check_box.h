#pragma once
// Check boxes: a box picture (normal, pressed, disabled) with a check mark picture
// (normal, disabled) drawn over it while selected. A tap (a touch that ends over the
// box) flips the state and reports Selected (0) or Unselected (1), before the touch
// listener hears Ended. setSelectedState changes the state without a report.
#include <functional>
#include <string>

#include "engine/ui/picture.h"
#include "engine/ui/widget.h"

namespace ve::ui {

enum class CheckBoxEventType { Selected = 0, Unselected = 1 };

class CheckBox : public Widget {
public:
    using Listener = std::function<void(CheckBox* sender, CheckBoxEventType type)>;

    CheckBox();
    static CheckBox* create();
    static CheckBox* create(const std::string& box, const std::string& check,
                            TextureSource source = TextureSource::Frame);
    const char* typeName() const override { return "CheckBox"; }

    // Empty names leave that picture out; false when a named picture cannot be found.
    bool loadTextures(const std::string& box, const std::string& boxPressed, const std::string& check,
                      const std::string& boxDisabled, const std::string& checkDisabled,
                      TextureSource source = TextureSource::Frame);

    void setSelectedState(bool selected) {
        if (selected != selected_) { selected_ = selected; changed(); }
    }
    bool getSelectedState() const { return selected_; }
    bool isSelected() const { return selected_; }
    void addEventListener(Listener listener) { listener_ = std::move(listener); }

    void draw(Renderer& renderer, const AffineTransform& toPixels, uint8_t opacity) override;

protected:
    Widget* createCloneInstance() const override { return CheckBox::create(); }
    void copyProperties(const Widget* from) override;
    void onReleased(Touch* touch, bool inside) override;

    Picture box_, boxPressed_, boxDisabled_, check_, checkDisabled_;
    bool selected_ = false;
    Listener listener_;
};

}  // namespace ve::ui
