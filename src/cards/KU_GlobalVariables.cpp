#include "cards/KU_GlobalVariables.h"

#include "calendar/HijriCalendar.h"
#include "calendar/IslamicDate.h"
#include "core/GlobalVariables.h"
#include "orvlib/ORV_Function.h"

namespace {
constexpr int kShawwal = 10;
}

KU_GlobalVariables* KU_GlobalVariables::getInstance() {
    static KU_GlobalVariables* instance = new KU_GlobalVariables();
    return instance;
}

KU_GlobalVariables::KU_GlobalVariables() {
    using A = ve::TextHAlignment;
    const A C = A::Center, L = A::Left, R = A::Right;
    const ve::Point none(-1, -1);
    // id, QR code, greeting at, greeting width, "from" at, sender at, QR at, thumbnail, aligns.
    auto add = [this](int id, bool qr, ve::Point header, float width, ve::Point from, ve::Point sender, ve::Point qrAt,
                      A headerAlign, A senderAlign, A fromAlign) {
        giftCards.push_back(std::make_unique<GiftCard>(id, qr, header, width, from, sender, qrAt,
                                                       "gc_thumb_" + std::to_string(id) + ".png", headerAlign,
                                                       senderAlign, fromAlign));
    };
    add(1, true, {157, 60}, 400, {157, -150}, {157, -170}, {342, -182}, C, C, C);
    add(2, true, {0, -70}, 550, {0, -150}, {0, -170}, {357, -182}, C, C, C);
    add(3, true, {0, -54}, 520, none, {0, -190}, {-357, 165}, C, C, C);
    add(4, true, {-150, 44}, 470, none, {-150, -200}, {357, -182}, C, C, C);
    add(5, true, {379, 30}, 470, {373, -180}, {373, -200}, {-357, -182}, R, R, R);
    add(6, true, {0, -54}, 470, none, {0, -200}, {-357, 182}, C, C, C);
    add(7, true, {140, -45}, 470, none, {140, -180}, {-357, -182}, C, C, C);
    add(8, true, {-150, -50}, 470, none, {323, -140}, {-357, -182}, L, R, C);
    add(10001, false, {0, -74}, 500, none, {0, -195}, {-357, -182}, C, C, C);
    add(10002, false, {-360, -30}, 470, none, {-360, -160}, {-357, -182}, L, L, C);
    add(10003, false, {0, -135}, 470, none, {0, -200}, {-357, -182}, C, C, C);
    add(10004, false, {0, -74}, 500, none, {0, -195}, {-357, -182}, C, C, C);
    add(10005, false, {0, -135}, 470, none, {0, -200}, {-357, -182}, C, C, C);
    add(10006, false, {379, 30}, 470, none, {373, -70}, {-357, -182}, R, R, C);
    add(10007, false, {0, 20}, 470, none, {0, -65}, {-357, 182}, C, C, C);
    add(10008, false, {0, -115}, 470, none, {0, -200}, {-357, -182}, C, C, C);
}

GiftCard* KU_GlobalVariables::getGiftCard(int id) {
    for (auto& card : giftCards)
        if (card->id == id) return card.get();
    return nullptr;
}

int KU_GlobalVariables::eidAlFitrYear(int hijriYear, int hijriMonth) {
    return hijriMonth <= kShawwal ? hijriYear : hijriYear + 1;
}

std::string KU_GlobalVariables::greetingForYear(int hijriYear) {
    return ORV_Function::replace(GlobalVariables::getString("card_default_greeting"), "%d", std::to_string(hijriYear));
}

std::string KU_GlobalVariables::defaultGreeting() {
    const GlobalVariables* settings = GlobalVariables::getInstance();
    IslamicDate today = velmira::HijriCalendar::fromSettings(*settings).dateOf(IslamicDate::todayAbsDay(), settings->hijriCorrection);
    return greetingForYear(eidAlFitrYear(today.year, today.month));
}
