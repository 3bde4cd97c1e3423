#include "core/Toast.h"

#include <algorithm>

#include "core/Overlay.h"
#include "core/Theme.h"
#include "engine/scene/action.h"
#include "engine/scene/director.h"

using namespace ve;

Toast* Toast::create(Layer* layer, float seconds, const std::string& fontName, const std::string& text, int fontSize) {
    auto* t = makeAutoreleased<Toast>();
    t->parentLayer = layer;
    t->duration = seconds;
    t->label = Label::create(text, fontName, static_cast<float>(fontSize));
    t->label->setColor(Theme::colour(ColourRole::OnBox));
    wrapLabel(t->label);
    const Size l = t->label->getContentSize();
    const Size box(l.width + 40, std::max(l.height, 40.0f) + 40);
    t->panel = Scale9Sprite::createWithSpriteFrameName("box_toast.png");
    t->panel->setPreferredSize(box);
    t->setAnchorPoint({0.5f, 0.5f});
    t->setContentSize(box);
    t->setScale(Overlay::scaleToFitWindow(box.width));
    t->panel->setPosition(box.width / 2, box.height / 2);
    t->addChild(t->panel);
    t->label->setPosition(box.width / 2, box.height / 2);
    t->panel->addChild(t->label);
    t->setPosition(Director::instance().getWinSize().width / 2, -box.height);
    if (layer) layer->addChild(t, Overlay::kZ);
    return t;
}

void Toast::wrapLabel(Label* label) {
    label->setDimensions(Size());
    const float w = label->getContentSize().width;
    label->setHorizontalAlignment(TextHAlignment::Center);
    label->setDimensions(Size(w < kWrapBelow ? w + 40 : kLongWrap, 0));
}

void Toast::onEnter() {
    Node::onEnter();
    const Size win = Director::instance().getWinSize();
    const float h = getContentSize().height;
    runAction(Sequence::create(MoveTo::create(0.3f, Point(win.width / 2, win.height / 2)), DelayTime::create(duration),
                               MoveTo::create(0.3f, Point(win.width / 2, -40 - h)),
                               CallFunc::create([this] { removeFromParent(true); })));
}
