#include "zakat/ZakatItem.h"

#include "core/Function.h"
#include "core/Theme.h"
#include "core/GlobalVariables.h"
#include "zakat/KalkulatorZakat.h"

using namespace ve;


ZakatItem* ZakatItem::create(ZakatEntity* entity, KalkulatorZakat* scene) {
    return makeAutoreleased<ZakatItem>(entity, scene);
}

ZakatItem::ZakatItem(ZakatEntity* e, KalkulatorZakat* s) : scene(s) {
    width = kWidth;
    height = kHeight;
    setAnchorPoint({0, 1});
    const std::string& font = GlobalVariables::getInstance()->fontName;
    background = LayerColor::create(Color4B(Theme::colour(ColourRole::Field), 255), 548, 152);
    background->setPosition(0, -160);
    addChild(background);
    auto* box = LayerColor::create(Color4B(Theme::colour(ColourRole::Field), 255), 542, 47);
    box->setAnchorPoint({0, 0});
    box->setPosition(3, 3);
    background->addChild(box);
    caption = Label::create("", font, 24, Size(520, 0), TextHAlignment::Center);
    caption->setPosition(274, 101);
    background->addChild(caption);
    valueField = TextFieldTTF::create("0", font, 30, Size(530, 47), TextHAlignment::Right);
    valueField->setTextColor(Theme::colour(ColourRole::OnField));
    valueField->setColorSpaceHolder(Theme::colour(ColourRole::Placeholder));
    valueField->setPosition(265, 21);
    valueField->setDelegate(s);
    // While typing, the list's keys still scroll it (Tab moves between rows anyway).
    valueField->passKeys({key::Up, key::Down, key::PageUp, key::PageDown, key::Home, key::End});
    box->addChild(valueField);
    setItem(e);
}

void ZakatItem::setItem(ZakatEntity* e) {
    if (scene && scene->activeItem == this && entity != e) scene->commitActive();
    entity = e;
    if (!entity) return;
    // Green: the user types this amount; ink: the section computes it.
    background->setColor(Theme::colour(entity->editable ? ColourRole::Band : ColourRole::Box));
    caption->setString(entity->label);
    refreshValue();
}

void ZakatItem::refreshValue() {
    if (!entity || valueField->isAttached()) return;
    valueField->setString(Function::numberFormatWithCommas(entity->value, 2));
}

void ZakatItem::removeFromListView() {
    if (scene && scene->activeItem == this) scene->commitActive();
}
