#pragma once
// The greeting-card catalog: the sixteen designs in the order the list shows them.
// A process-wide singleton, created on first use and never destroyed.
#include <memory>
#include <string>
#include <vector>

#include "cards/GiftCard.h"

class KU_GlobalVariables {
public:
    static KU_GlobalVariables* getInstance();

    // The first design with that id, or null.
    GiftCard* getGiftCard(int id);

    std::vector<std::unique_ptr<GiftCard>> giftCards;

    // The greeting a card shows while none is typed: the Eid al-Fitr greeting of the
    // coming Hijri year's Eid, or of this year's while it is Shawwal (Eid greetings are
    // sent all through the month), with the user's Hijri correction.
    static std::string defaultGreeting();
    // The same for a given Hijri year.
    static std::string greetingForYear(int hijriYear);
    // The Hijri year of the coming (or current) Eid al-Fitr for the Hijri date given.
    static int eidAlFitrYear(int hijriYear, int hijriMonth);
    // The sender line's name while none is typed.

private:
    KU_GlobalVariables();
};
