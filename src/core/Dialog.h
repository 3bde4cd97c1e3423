#pragma once
// The modal message box: it slides in from the top with a title, a message, up to four
// buttons (yes, no, cancel, rate) and an optional picture. Any tap closes it; the
// delegate learns which button, if any, was hit. Shown through DialogUtils::showDialog.
#include <functional>
#include <string>

#include "engine/render/label.h"
#include "engine/render/scale9_sprite.h"
#include "engine/scene/layer.h"
#include "orvlib/ORV_ClickSprite.h"

class DialogDelegate {
public:
    virtual ~DialogDelegate() = default;
    virtual void dialogShowed(int dialogId) {}
    virtual void dialogClosed(int dialogId, int button) {}
};

class Dialog : public ve::Layer {
public:
    // Codes passed to dialogClosed.
    enum Button { kNone = 0, kYes = 1, kNo = 2, kCancel = 3, kRate = 4, kPicture = 99 };

    // A dialog laid out for these settings, its panel above the screen sliding to the
    // centre. imageFile empty: no picture; captions false: the buttons' pictures alone.
    static Dialog* create(ve::Layer* parentLayer, int dialogId, const std::string& title, const std::string& message,
                          bool yes, bool no, bool cancel, DialogDelegate* delegate, const std::string& imageFile,
                          bool captions, bool rate);
    ~Dialog() override;
    const char* typeName() const override { return "Dialog"; }

    void onEnter() override;
    // The first lift of a finger picks the button under it (or none) and starts closing.
    void onTouchesEnded(const ve::TouchList& touches) override;
    // Starts closing (once): 0.2 s, then the panel slides back up in 0.3 s; then the
    // delegate hears dialogClosed(dialogId, button), the dialog leaves its parent and
    // the parent layer's touch comes back on.
    void close();
    bool isClosing() const { return closing_; }

    ve::Layer* parentLayer = nullptr;  // not owned; its touch is off while the dialog is open
    DialogDelegate* delegate = nullptr;
    // Heard when the dialog has closed and again when it is destroyed (whoever shows it
    // uses it to let go of it).
    std::function<void(const Dialog*)> onGone;
    ve::LayerColor* dim = nullptr;  // the screen dimmed behind the panel
    ve::Scale9Sprite* panel = nullptr;
    ve::Label* titleLabel = nullptr;
    ve::Label* messageLabel = nullptr;
    ORV_ClickSprite* yesButton = nullptr;
    ORV_ClickSprite* noButton = nullptr;
    ORV_ClickSprite* cancelButton = nullptr;
    ORV_ClickSprite* rateButton = nullptr;
    ORV_ClickSprite* imageSprite = nullptr;
    int dialogId = 0;
    int button = kNone;

    static constexpr float kWrapWidth = 600;
    static constexpr float kMessageFontSize = 26;  // legible on the phone-sized design area
    static constexpr float kMargin = 30;

private:
    void layOut(const std::string& title, const std::string& message, bool yes, bool no, bool cancel,
                const std::string& imageFile, bool captions, bool rate);
    void finish();
    ve::Point hiddenPosition() const;
    bool closing_ = false;
};

// Labels that keep their measured width up to `maxWidth` and wrap beyond it.
void wrapLabelAt(ve::Label* label, float maxWidth);
