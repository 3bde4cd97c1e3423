#pragma once
// One greeting-card design: where its greeting, "from" label, sender and QR code sit
// on the card picture (points from the card's centre, y up), how each line is aligned,
// and its list thumbnail. The design's files lie under "giftcards/<id>/": the picture
// "bg.png", the greeting font "header.fnt" and the sender font "sender.fnt".
#include <string>

#include "engine/base/geometry.h"
#include "engine/render/label.h"

class GiftCard {
public:
    // fromPos (-1, -1): the design has no "from" label (the sender line then begins
    // with "Dari: "). A design with a "from" label aligns it as its sender line;
    // fromAlign is used only for designs without one.
    GiftCard(int id, bool qrCode, ve::Point headerPos, float headerWidth, ve::Point fromPos, ve::Point senderPos,
             ve::Point qrPos, std::string thumbnail, ve::TextHAlignment headerAlign, ve::TextHAlignment senderAlign,
             ve::TextHAlignment fromAlign);

    bool hasFromLabel() const { return !(fromPos.x == -1 && fromPos.y == -1); }
    // "giftcards/<id>/<file>"
    std::string file(const std::string& name) const;

    int id;
    bool qrCode;
    float headerWidth;
    ve::Point headerPos;
    ve::Point fromPos;
    ve::Point senderPos;
    ve::Point qrPos;
    ve::TextHAlignment headerAlign;
    ve::TextHAlignment fromAlign;
    ve::TextHAlignment senderAlign;
    std::string thumbnail;
};
