#pragma once
// The card being edited: the design's picture in the preview image widget, with the
// greeting, the "from" label and the sender line as bitmap-font labels on it, and the
// QR code image widget, which is shown only while the card is exported. Not drawn
// itself: it works on the two widgets it is given.
#include <string>

#include "cards/GiftCard.h"
#include "engine/render/bitmap_label.h"
#include "engine/scene/node.h"
#include "engine/ui/image_view.h"

class GiftCard_Sprite : public ve::Node {
public:
    GiftCard_Sprite(ve::ui::ImageView* cardImage, ve::ui::ImageView* qrImage);
    static GiftCard_Sprite* create(ve::ui::ImageView* cardImage, ve::ui::ImageView* qrImage);
    const char* typeName() const override { return "GiftCard_Sprite"; }

    // Shows the design: its picture, its fonts, its positions and alignments.
    void load(GiftCard* card);
    // Anchors each label by its alignment: left (0, 0.5), right (1, 0.5), centre (0.5, 0.5).
    void resetTextAP(GiftCard* card);
    // The greeting, or the default greeting when the text is empty.
    void setHeaderText(const char* text);
    // The sender line: the name, after the localized "From: " on designs without a
    // "from" label; with no name neither line is drawn.
    void setSenderText(const char* text);
    // Where the QR code lies on the card (card points from its centre), or an empty
    // rectangle for designs without one.
    ve::Rect qrArea() const;

    // The preview's scale and place in the editor; the export draws the card at scale 1.
    static constexpr float kPreviewScale = 0.7675f;
    static constexpr float kPreviewX = 307, kPreviewY = 636;

    ve::ui::ImageView* cardImage;
    ve::ui::ImageView* qrImage;
    ve::LabelBMFont* headerLabel = nullptr;
    ve::LabelBMFont* fromLabel = nullptr;
    ve::LabelBMFont* senderLabel = nullptr;

private:
    // Keeps the greeting inside its room on the card and the sender lines on the card:
    // a text too long for it is drawn smaller.
    void fitLabels();
    // The sender line in its own room (the text column, clear of the QR code): smaller
    // down to a legible size, then on two lines.
    void fitSender(float column, float halfWidth);

    GiftCard* card_ = nullptr;
};
