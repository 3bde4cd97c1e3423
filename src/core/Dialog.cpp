#include "core/Dialog.h"

#include <cmath>

#include "core/GlobalVariables.h"
#include "core/Overlay.h"
#include "core/Theme.h"
#include "engine/scene/action.h"
#include "engine/scene/director.h"

using namespace ve;

namespace {

ORV_ClickSprite* makeButton(const char* frame, const char* captionKey, bool captions) {
    ORV_ClickSprite* b = ORV_ClickSprite::createWithSpriteFrameName(frame);
    b->addTextLabelTTF(GlobalVariables::getString(captionKey), GlobalVariables::getInstance()->fontName, 20,
                       Theme::colour(ColourRole::OnBox));
    b->ttfLabel->setVisible(captions);
    return b;
}

}  // namespace

void wrapLabelAt(Label* label, float maxWidth) {
    if (label->getContentSize().width > maxWidth) label->setDimensions(Size(maxWidth, 0));
}

Dialog* Dialog::create(Layer* parentLayer, int dialogId, const std::string& title, const std::string& message,
                       bool yes, bool no, bool cancel, DialogDelegate* delegate, const std::string& imageFile,
                       bool captions, bool rate) {
    auto* d = makeAutoreleased<Dialog>();
    d->parentLayer = parentLayer;
    d->dialogId = dialogId;
    d->delegate = delegate;
    d->layOut(title, message, yes, no, cancel, imageFile, captions, rate);
    d->setTouchEnabled(true);
    return d;
}

Dialog::~Dialog() {
    if (onGone) onGone(this);
}

Point Dialog::hiddenPosition() const {
    Size win = Director::instance().getWinSize();
    return {win.width / 2, win.height + panel->getContentSize().height};
}

void Dialog::layOut(const std::string& title, const std::string& message, bool yes, bool no, bool cancel,
                    const std::string& imageFile, bool captions, bool rate) {
    // The application's font, and the screen dimmed behind the panel as under the list dialogs.
    const std::string& font = GlobalVariables::getInstance()->fontName;
    const Size win = Director::instance().getWinSize();
    dim = LayerColor::create(Color4B(0, 0, 0, 128), win.width, win.height);
    dim->setName("dialogDim");
    addChild(dim);
    titleLabel = Label::create(title, font, 30);
    titleLabel->setColor(Theme::colour(ColourRole::OnBox));
    wrapLabelAt(titleLabel, kWrapWidth);
    messageLabel = Label::create(message, font, kMessageFontSize);
    messageLabel->setColor(Theme::colour(ColourRole::OnBox));
    wrapLabelAt(messageLabel, kWrapWidth);
    yesButton = makeButton("dialog_button_yes.png", "yes", captions);
    noButton = makeButton("dialog_button_no.png", "no", captions);
    cancelButton = makeButton("dialog_button_no.png", "cancel", captions);
    rateButton = makeButton("dialog_button_rate.png", "rate", captions);
    // Names for scripts and scene dumps.
    yesButton->setName("dialogYes");
    noButton->setName("dialogNo");
    cancelButton->setName("dialogCancel");
    rateButton->setName("dialogRate");
    if (!imageFile.empty()) {
        imageSprite = ORV_ClickSprite::create(imageFile.c_str());
        imageSprite->setName("dialogPicture");
    }

    const Size yesSize = yesButton->getContentSize();
    const Size t = titleLabel->getContentSize(), m = messageLabel->getContentSize();
    // At least three buttons wide, with their spacing.
    const float content = std::max(std::max(t.width, m.width), 3 * (yesSize.width + 10));
    const float pictureH = imageSprite ? imageSprite->getContentSize().height : 0;
    const float W = content + 2 * kMargin;
    const float H = t.height + 30 + m.height + 15 + yesSize.height + 30 + 30 + pictureH;

    panel = Scale9Sprite::createWithSpriteFrameName("box_dialog.png");
    panel->setName("dialogPanel");
    panel->setPreferredSize(Size(W, H));
    panel->setScale(Overlay::scaleToFitWindow(W));
    addChild(panel);

    titleLabel->setAnchorPoint({0, 1});
    titleLabel->setPosition(kMargin, H - kMargin);
    panel->addChild(titleLabel);
    const float messageTop = H - kMargin - t.height - 15;
    messageLabel->setAnchorPoint({0, 1});
    messageLabel->setPosition(kMargin, messageTop);
    panel->addChild(messageLabel);
    float y = messageTop - m.height;
    if (imageSprite) {
        imageSprite->setPosition(W / 2, y - pictureH / 2);
        panel->addChild(imageSprite);
        y -= pictureH;
    }
    // From the right: yes, no, cancel, rate; a hidden button takes no room.
    const float buttonTop = std::trunc(y - 30);
    float x = W - kMargin;
    struct { ORV_ClickSprite* button; bool shown; } row[] = {{yesButton, yes}, {noButton, no},
                                                              {cancelButton, cancel}, {rateButton, rate}};
    for (auto& b : row) {
        b.button->setAnchorPoint({1, 1});
        b.button->setPosition(x, buttonTop);
        b.button->setVisible(b.shown);
        panel->addChild(b.button);
        if (b.shown) x -= std::trunc(b.button->getContentSize().width + 10);
    }

    panel->setPosition(hiddenPosition());
    panel->runAction(EaseBackOut::create(MoveTo::create(0.3f, Point(win.width / 2, win.height / 2))));
}

void Dialog::onEnter() {
    Layer::onEnter();
    if (delegate) delegate->dialogShowed(dialogId);
}

void Dialog::onTouchesEnded(const TouchList& touches) {
    if (touches.empty() || closing_) return;
    const Point p = touches[0]->location();
    const std::pair<ORV_ClickSprite*, int> buttons[] = {{yesButton, kYes}, {noButton, kNo},
                                                        {cancelButton, kCancel}, {rateButton, kRate}};
    for (auto& [b, code] : buttons) {
        if (b->isClicked(p)) { button = code; break; }
    }
    if (button == kNone && imageSprite && imageSprite->isClicked(p) && delegate)
        delegate->dialogClosed(dialogId, kPicture);
    close();
}

void Dialog::close() {
    if (closing_) return;
    closing_ = true;
    panel->stopAllActions();
    if (dim) dim->runAction(Sequence::create(DelayTime::create(0.2f), FadeTo::create(0.3f, 0)));
    panel->runAction(Sequence::create(DelayTime::create(0.2f),
                                      EaseBackIn::create(MoveTo::create(0.3f, hiddenPosition())),
                                      CallFunc::create([this] { finish(); })));
}

void Dialog::finish() {
    RefPtr<Dialog> keep(this);
    if (onGone) onGone(this);
    if (delegate) delegate->dialogClosed(dialogId, button);
    Layer* parent = parentLayer;
    removeFromParent(true);
    if (parent) parent->setTouchEnabled(true);
}
