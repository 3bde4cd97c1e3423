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
constexpr float kQrGap = 12;          // kept free between the sender line and the QR code
constexpr float kMinSenderLine = 16;  // the sender's smallest line height on the card
constexpr int kSenderLines = 2;       // a long sender wraps before it is drawn smaller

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

// The widest a line can be at x with this alignment without reaching past `left` or
// `right` (card points from the centre).
float roomBetween(float x, TextHAlignment a, float left, float right) {
    switch (a) {
        case TextHAlignment::Left: return right - x;
        case TextHAlignment::Right: return x - left;
        default: return 2 * std::min(right - x, x - left);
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
    // No sender typed, no sender line: the card never signs a name nobody gave.
    const std::string name = text ? text : "";
    const bool noFromLabel = !card_ || !card_->hasFromLabel();
    senderLabel->setString(name.empty() ? "" : noFromLabel ? GlobalVariables::getString("from") + ": " + name : name);
    senderLabel->setVisible(!name.empty());
    if (card_ && card_->hasFromLabel()) fromLabel->setVisible(!name.empty());
    fitLabels();
}

Rect GiftCard_Sprite::qrArea() const {
    if (!card_ || !card_->qrCode || !qrImage) return Rect();
    const Size s = qrImage->getContentSize();
    return Rect(card_->qrPos.x - s.width / 2, card_->qrPos.y - s.height / 2, s.width, s.height);
}

void GiftCard_Sprite::fitSender(float column, float hw) {
    // Its room across: the design's text column inside the card, and never over the QR
    // code where the two share a height.
    const Point at = card_->senderPos;
    float left = -hw + kEdge, right = hw - kEdge;
    const Rect qr = qrArea();
    const float lineTop = at.y + kMinSenderLine, lineBottom = at.y - kMinSenderLine * (kSenderLines - 0.5f);
    if (qr.size.width > 0 && qr.minY() < lineTop && qr.maxY() > lineBottom) {
        if (qr.midX() > at.x) right = std::min(right, qr.minX() - kQrGap);
        else left = std::max(left, qr.maxX() + kQrGap);
    }
    const float room = std::max(40.0f, std::min(column, roomBetween(at.x, card_->senderAlign, left, right)));
    // One line at the design's size if it fits; else as large as fits on one line, down
    // to the smallest legible size; else wrapped onto two lines at the largest size that
    // holds it, never below that smallest size. The first line stays where the design puts it.
    senderLabel->setWidth(0);
    const Size one = senderLabel->getContentSize();
    const float lineHeight = std::max(1.0f, one.height / std::max<std::size_t>(1, senderLabel->lineCount()));
    const float minScale = std::min(kLabelScale, kMinSenderLine / lineHeight);
    float scale = one.width * kLabelScale <= room || one.width <= 0 ? kLabelScale : room / one.width;
    if (scale < minScale) {
        scale = minScale;
        for (float s = kLabelScale; s > minScale; s -= 0.05f) {
            senderLabel->setWidth(room / s);
            if (senderLabel->lineCount() <= static_cast<std::size_t>(kSenderLines)) {
                scale = s;
                break;
            }
        }
        senderLabel->setWidth(room / scale);
    }
    senderLabel->setScale(scale);
    const int lines = std::max<std::size_t>(1, senderLabel->lineCount());
    senderLabel->setAnchorPoint(Point(anchorFor(card_->senderAlign).x, 1 - 0.5f / lines));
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
    const float column = card_->headerWidth;  // the design's text column
    fitSender(column, hw);
    const float senderTop = card_->senderPos.y + senderLabel->getContentSize().height * senderLabel->getScaleY() /
                                                     std::max<std::size_t>(1, senderLabel->lineCount()) / 2;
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
    // The "from" line keeps to the design's text column too.
    if (card_->hasFromLabel())
        fit(fromLabel, kLabelScale,
            std::max(40.0f, std::min(column, roomAcross(card_->fromPos.x, card_->fromAlign, hw))), 2 * hh);
}
