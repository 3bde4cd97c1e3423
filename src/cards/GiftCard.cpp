#include "cards/GiftCard.h"

GiftCard::GiftCard(int id_, bool qrCode_, ve::Point headerPos_, float headerWidth_, ve::Point fromPos_,
                   ve::Point senderPos_, ve::Point qrPos_, std::string thumbnail_, ve::TextHAlignment headerAlign_,
                   ve::TextHAlignment senderAlign_, ve::TextHAlignment fromAlign_)
    : id(id_),
      qrCode(qrCode_),
      headerWidth(headerWidth_),
      headerPos(headerPos_),
      fromPos(fromPos_),
      senderPos(senderPos_),
      qrPos(qrPos_),
      headerAlign(headerAlign_),
      fromAlign(fromAlign_),
      senderAlign(senderAlign_),
      thumbnail(std::move(thumbnail_)) {
    if (hasFromLabel()) fromAlign = senderAlign;
}

std::string GiftCard::file(const std::string& name) const { return "giftcards/" + std::to_string(id) + "/" + name; }
