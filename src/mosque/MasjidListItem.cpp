#include "mosque/MasjidListItem.h"

#include <cstdio>

#include "core/GlobalVariables.h"
#include "core/Theme.h"
#include "engine/base/ref.h"
#include "engine/render/font.h"
#include "engine/render/label.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/text_layout.h"
#include "engine/scene/layer.h"

using namespace ve;

namespace {

constexpr float kTextLeft = 95;
constexpr float kTextWidth = MasjidListItem::kWidth - kTextLeft - 12;

Label* label(Node* parent, float size, Color3B colour, Point at, Point anchor) {
    Label* l = Label::create("", GlobalVariables::getInstance()->fontName, size);
    l->setColor(colour);
    l->setAnchorPoint(anchor);
    l->setPosition(at);
    parent->addChild(l);
    return l;
}

// A one-line text from outside (a place name, an address, in any script): control
// characters shown as spaces, drawn smaller down to `smallest` to fit, then cut with "…";
// a line whose first strong letter is right to left keeps to the right.
void fitLine(Label* label, const std::string& original, float size, float smallest, float width) {
    std::string text = original;
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    label->setHorizontalAlignment(paragraphIsRightToLeft(text) ? TextHAlignment::Right : TextHAlignment::Left);
    label->setStringFitted(text, size, TextBox{width, 0, smallest, 1});
}

}  // namespace

MasjidListItem* MasjidListItem::create(const MasjidItem& item, int index) {
    auto* row = makeAutoreleased<MasjidListItem>();
    row->setMasjidListItem(item, index);
    return row;
}

MasjidListItem::MasjidListItem() {
    width = kWidth;
    height = kHeight;
    anchorMode = kContentBelow;
    // The row's nodes hang below its position; without a content size the anchor moves
    // nothing.
    setAnchorPoint({0, 1});
    // Positions from the row's top-left corner, y downward negative.
    stripe = LayerColor::create(Color4B(Theme::colour(ColourRole::RowGrey), 255), kWidth, kHeight);
    stripe->setPosition(0, -100);
    addChild(stripe);
    LayerColor* numberBox = LayerColor::create(Color4B(Theme::colour(ColourRole::RowGrey), 255), 64, 50);
    numberBox->setPosition(0, -51);
    addChild(numberBox);
    LayerColor* unitBox = LayerColor::create(Color4B(Theme::colour(ColourRole::Band), 255), 64, 50);
    unitBox->setPosition(0, -100);
    addChild(unitBox);
    distanceLabel = label(this, 30, Theme::colour(ColourRole::Ink), {32, -25}, {0.5f, 0.5f});
    unitLabel = label(this, 30, Theme::colour(ColourRole::OnBand), {32, -75}, {0.5f, 0.5f});
    nameLabel = label(this, 30, Theme::colour(ColourRole::Body), {kTextLeft, -40}, {0, 0.5f});
    addressLabel = label(this, 20, Theme::colour(ColourRole::InkSoft), {kTextLeft, -70}, {0, 0.5f});
    choiceFrame = Scale9Sprite::createWithSpriteFrameName("masjid_choice.png");
    if (choiceFrame) {
        choiceFrame->setPreferredSize(Size(kWidth, kHeight));
        choiceFrame->setPosition(kWidth / 2, -kHeight / 2);
        choiceFrame->setVisible(false);
        addChild(choiceFrame);
    }
}

void MasjidListItem::setChosen(bool chosen) {
    if (choiceFrame) choiceFrame->setVisible(chosen);
}

void MasjidListItem::distanceText(float jarak, std::string* number, std::string* unit) {
    char text[48];
    if (jarak > 1000) {
        std::snprintf(text, sizeof text, "%1.0f", jarak / 1000);
        *unit = "KM";
    } else {
        std::snprintf(text, sizeof text, "%1.0f", jarak);
        *unit = "M";
    }
    *number = text;
}

void MasjidListItem::setMasjidListItem(const MasjidItem& masjid, int rowIndex) {
    item = masjid;
    index = rowIndex;
    stripe->setVisible(rowIndex % 2 == 1);
    std::string number, unit;
    distanceText(masjid.jarak, &number, &unit);
    // "1000" is drawn smaller to stay inside its 64-point box.
    fitLine(distanceLabel, number, 30, 18, 60);
    unitLabel->setString(unit);
    fitLine(nameLabel, masjid.masjidName, 30, 22, kTextWidth);
    fitLine(addressLabel, masjid.alamat, 20, 20, kTextWidth);
    // Lines whose first letter is Arabic (or Hebrew) start at the right edge of the text area.
    for (Label* l : {nameLabel, addressLabel}) {
        const bool rtl = paragraphIsRightToLeft(l->getString());
        l->setAnchorPoint({rtl ? 1.0f : 0.0f, 0.5f});
        l->setPositionX(rtl ? kTextLeft + kTextWidth : kTextLeft);
    }
}
