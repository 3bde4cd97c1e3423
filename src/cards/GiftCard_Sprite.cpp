#include "cards/GiftCard_Sprite.h"

#include <algorithm>
#include <cmath>

#include "cards/KU_GlobalVariables.h"
#include "core/GlobalVariables.h"

using namespace ve;

namespace {

constexpr float kLabelScale = 1.3f;   // the "from" and sender lines
constexpr float kEdge = 18;           // kept free along the card's edges
constexpr float kHeaderGap = 18;      // between the greeting and the sender line below it
constexpr float kRise = 70;           // how much further a greeting may reach up than down

Point anchorFor(TextHAlignment a) {
    switch (a) {
        case TextHAlignment::Left: return {0, 0.5f};
        case TextHAlignment::Right: return {1, 0.5f};
        default: return {0.5f, 0.5f};
    }
}

// The widest a line can be at x with this alignment without leaving a card of half-width hw.
float roomAcross(float x, TextHAlignment a, float hw) {
    switch (a) {
        case TextHAlignment::Left: return hw - kEdge - x;
        case TextHAlignment::Right: return x + hw - kEdge;
        default: return 2 * (hw - kEdge - std::abs(x));
    }
}

// Scales the label down (never up past `scale`) until it fits the box.
void fit(LabelBMFont* label, float scale, float maxWidth, float maxHeight) {
    Size s = label->getContentSize();
    float f = 1;
    if (s.width * scale > maxWidth && s.width > 0) f = std::min(f, maxWidth / (s.width * scale));
    if (s.height * scale > maxHeight && s.height > 0) f = std::min(f, maxHeight / (s.height * scale));
    label->setScale(scale * std::max(f, 0.05f));
}

}  // namespace

GiftCard_Sprite* GiftCard_Sprite::create(ui::ImageView* cardImage, ui::ImageView* qrImage) {
    auto* s = new GiftCard_Sprite(cardImage, qrImage);
    s->autorelease();
    return s;
}

GiftCard_Sprite::GiftCard_Sprite(ui::ImageView* card, ui::ImageView* qr) : cardImage(card), qrImage(qr) {
    headerLabel = LabelBMFont::create("Header", "fonts/header.fnt", 400, TextHAlignment::Center);
    fromLabel = LabelBMFont::create(GlobalVariables::getString("from") + " : ", "fonts/sender.fnt");
    fromLabel->setScale(kLabelScale);
    senderLabel = LabelBMFont::create(GlobalVariables::getString("sender"), "fonts/sender.fnt");
    senderLabel->setScale(kLabelScale);
    if (cardImage) {
        cardImage->addChild(headerLabel);
        cardImage->addChild(fromLabel);
        cardImage->addChild(senderLabel);
    }
}

void GiftCard_Sprite::load(GiftCard* card) {
    if (!card || !cardImage) return;
    card_ = card;
    cardImage->loadTexture(card->file("bg.png"), ui::TextureSource::File);
    if (qrImage) {
        qrImage->setPosition(card->qrPos);
        qrImage->setEnabled(false);
    }
    headerLabel->setFntFile(card->file("header.fnt"));
    headerLabel->setWidth(card->headerWidth);
    headerLabel->setAlignment(card->headerAlign);
    headerLabel->setPosition(card->headerPos);
    if (!card->hasFromLabel()) {
        fromLabel->setVisible(false);
    } else {
        fromLabel->setFntFile(card->file("sender.fnt"));
        fromLabel->setAlignment(card->fromAlign);
        fromLabel->setPosition(card->fromPos);
        fromLabel->setVisible(true);
    }
    senderLabel->setFntFile(card->file("sender.fnt"));
    senderLabel->setAlignment(card->senderAlign);
    senderLabel->setPosition(card->senderPos);
    resetTextAP(card);
    cardImage->setScale(kPreviewScale);
    fitLabels();
}

void GiftCard_Sprite::resetTextAP(GiftCard* card) {
    if (!card) return;
    headerLabel->setAnchorPoint(anchorFor(card->headerAlign));
    fromLabel->setAnchorPoint(anchorFor(card->fromAlign));
    senderLabel->setAnchorPoint(anchorFor(card->senderAlign));
}

void GiftCard_Sprite::setHeaderText(const char* text) {
    std::string t = text ? text : "";
    headerLabel->setString(t.empty() ? KU_GlobalVariables::defaultGreeting() : t);
    fitLabels();
}

void GiftCard_Sprite::setSenderText(const char* text) {
    std::string name = text && *text ? text : KU_GlobalVariables::kDefaultSender;
    bool noFromLabel = fromLabel->getPosition() == Point(-1, -1) || (card_ && !card_->hasFromLabel());
    senderLabel->setString(noFromLabel ? "Dari: " + name : name);
    fitLabels();
}

void GiftCard_Sprite::fitLabels() {
    if (!card_ || !cardImage) return;
    const Size picture = cardImage->getContentSize();
    const float hw = picture.width / 2, hh = picture.height / 2;
    const Point at = card_->headerPos;
    // The greeting's room: across, as its alignment allows; down, to the top of the
    // sender lines when they lie below it (else to the bottom edge); up, to the top
    // edge, but no further than kRise beyond the room below, so that a long greeting
    // grows over its own part of the picture and not across the whole card.
    const float senderTop = card_->senderPos.y + senderLabel->getContentSize().height * kLabelScale / 2;
    const float fromTop =
        card_->hasFromLabel() ? card_->fromPos.y + fromLabel->getContentSize().height * kLabelScale / 2 : -hh;
    const float below = std::max(senderTop, fromTop);
    float down = at.y + hh - kEdge;
    if (below < at.y) down = std::min(down, at.y - below - kHeaderGap);
    down = std::max(down, 10.0f);
    const float up = std::max(10.0f, std::min(hh - kEdge - at.y, down + kRise));
    fit(headerLabel, 1, std::max(40.0f, roomAcross(at.x, card_->headerAlign, hw)), up + down);
    // A greeting taller than its room below (or above) moves up (or down) by the difference.
    const float half = headerLabel->getContentSize().height * headerLabel->getScaleY() / 2;
    headerLabel->setPosition(Point(at.x, at.y + std::max(0.0f, half - down) - std::max(0.0f, half - up)));
    // The sender lines keep to the greeting's width too: that is the design's text column.
    const float column = card_->headerWidth;
    fit(senderLabel, kLabelScale,
        std::max(40.0f, std::min(column, roomAcross(card_->senderPos.x, card_->senderAlign, hw))), 2 * hh);
    if (card_->hasFromLabel())
        fit(fromLabel, kLabelScale,
            std::max(40.0f, std::min(column, roomAcross(card_->fromPos.x, card_->fromAlign, hw))), 2 * hh);
}
