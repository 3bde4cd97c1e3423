// The Hijri calendar screen on the headless director: the grid, today's marker, the
// holiday list, the correction, the month buttons, swipes and keys, the way home.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "calendar/IslamicDate.h"
#include "calendar/KalenderHijriah.h"
#include "calendar/KalenderMasehi.h"
#include "core/Theme.h"
#include "engine/render/bitmap_label.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "home/MainScene.h"
#include "support/screen_fixture.h"

namespace {

namespace Key = ve::key;

struct Cell {
    int row = -1, column = -1;
    bool operator==(const Cell&) const = default;
};

class CalendarTest : public testing_support::ScreenTest {
protected:
    // The screen's mechanics are tried on the tabular calendar unless a test chose another.
    KalenderHijriah* open(const std::string& localTime) {
        if (store().getString("hijriCalendar", "").empty()) store().setString("hijriCalendar", "tabular");
        return cal_ = start(localTime, &KalenderHijriah::create);
    }
    KalenderHijriah* cal() const { return cal_; }

    ve::LabelBMFont* label(int row, int column, int tag) const {
        return dynamic_cast<ve::LabelBMFont*>(cal_->cells[row][column]->getChildByTag(tag));
    }
    // The Hijri day a cell shows, or "" when its number is hidden (a neighbouring month).
    std::string day(int row, int column) const {
        ve::LabelBMFont* l = label(row, column, KalenderHijriah::kHijriLabelTag);
        return l->getOpacity() > 0 ? l->getString() : "";
    }
    std::string gregorianDay(int row, int column) const {
        ve::LabelBMFont* l = label(row, column, KalenderHijriah::kGregorianLabelTag);
        return l->getOpacity() > 0 ? l->getString() : "";
    }
    ve::Color3B colour(int row, int column) const { return label(row, column, KalenderHijriah::kHijriLabelTag)->getColor(); }
    // The cell that shows a day of the shown month.
    Cell cellOf(int hijriDay) const {
        for (int r = 0; r < KalenderHijriah::kRows; ++r)
            for (int c = 0; c < KalenderHijriah::kColumns; ++c)
                if (day(r, c) == std::to_string(hijriDay)) return {r, c};
        return {};
    }
    Cell marker() const {
        if (!cal_->todayMarker->isVisible()) return {};
        for (int r = 0; r < KalenderHijriah::kRows; ++r)
            for (int c = 0; c < KalenderHijriah::kColumns; ++c)
                if (cal_->cells[r][c]->getPosition() == cal_->todayMarker->getPosition()) return {r, c};
        return {};
    }
    std::string title() const { return cal_->labelHDate->getString(); }
    // The holiday rows: the name label's and the date label's texts.
    std::vector<std::pair<std::string, std::string>> rows() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (ve::ui::Widget* row : cal_->listEvent->getItems()) {
            auto& c = row->getChildren();
            if (row->getName() != KalenderHijriah::kMoonBlockName && c.size() == 2)
                out.push_back({static_cast<ve::LabelBMFont*>(c[0])->getString(), static_cast<ve::LabelBMFont*>(c[1])->getString()});
        }
        return out;
    }
    // The lines of the block after the holidays: the coming month start and its Moon.
    std::vector<std::string> moonRows() const {
        std::vector<std::string> out;
        const auto& items = cal_->listEvent->getItems();
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i]->getName() != KalenderHijriah::kMoonBlockName) continue;
            EXPECT_EQ(i + 1, items.size()) << "the block comes last";
            for (auto* line : items[i]->getChildren()) out.push_back(static_cast<ve::LabelBMFont*>(line)->getString());
        }
        return out;
    }
    // The real day of a Hijri date shown with the user's correction.
    int realAbsDay(int day, int month, int year) {
        IslamicDate d(0);
        d.day = day;
        d.month = month;
        d.year = year;
        return d.getAbsDate() - settings()->hijriCorrection;
    }
    // Its weekday (0 Sunday) and Gregorian date, worked out apart from the screen: from
    // the absolute day number, and by stepping today's date.
    int weekdayOf(int day, int month, int year) { return realAbsDay(day, month, year) % 7; }
    KalenderMasehi gregorianOf(int day, int month, int year) {
        KalenderMasehi g;
        g.addDay(realAbsDay(day, month, year) - IslamicDate::todayAbsDay());
        return g;
    }
    // What every grid of the shown month must hold: day 1 in its weekday's column of
    // row 0, the days in order, each with its Gregorian day, nothing else visible.
    void expectGridOfShownMonth() {
        const int m = cal_->shownMonth, y = cal_->shownYear;
        const int len = IslamicDate::LastDayOfIslamicMonth(m, y);
        const int first = weekdayOf(1, m, y);
        KalenderMasehi g = gregorianOf(1, m, y);
        for (int i = 0; i < 42; ++i) {
            const int r = i / 7, c = i % 7, n = i - first + 1;
            if (n >= 1 && n <= len) {
                ASSERT_EQ(day(r, c), std::to_string(n)) << title() << " cell " << i;
                ASSERT_EQ(gregorianDay(r, c), std::to_string(g.day)) << title() << " day " << n;
                g.addDay(1);
            } else {
                ASSERT_EQ(day(r, c), "") << title() << " cell " << i;
                ASSERT_EQ(gregorianDay(r, c), "") << title() << " cell " << i;
            }
        }
    }
    void pressNext() { tapCentre(cal_->btnNext); }
    void pressPrev() { tapCentre(cal_->btnPrev); }

    KalenderHijriah* cal_ = nullptr;
};

// The width of a text on one line in the calendar's font.
struct TextProbe {
    explicit TextProbe(const std::string& text) : label(ve::LabelBMFont::create(text, "bm_gothic_number.fnt")) {}
    float width() const { return label->getContentSize().width; }
    ve::RefPtr<ve::LabelBMFont> label;
};

// The look's colours of holidays and of the other days.
const ve::Color3B kRed = Theme::light()[ColourRole::Holiday];
const ve::Color3B kGreen = Theme::light()[ColourRole::Ink];

// 5 March 2026 is Thursday, 16 Ramadan 1447.
TEST_F(CalendarTest, OpensOnTodaysMonthWithTheMarkerOnToday) {
    open("2026-03-05T10:00:00");
    EXPECT_EQ(title(), "Ramadan 1447 H");
    EXPECT_EQ(cal()->labelMDate->getString(), "5 Maret 2026");
    EXPECT_EQ(static_cast<ve::ui::Text*>(cal()->layout->findWidget("title_1"))->getString(), "Kalender Hijriah");
    expectGridOfShownMonth();
    EXPECT_EQ(cal()->firstColumn, 3);  // 1 Ramadan 1447 was a Wednesday
    EXPECT_EQ(marker(), (Cell{2, 4}));  // 16 Ramadan, a Thursday
    EXPECT_EQ(cellOf(16), (Cell{2, 4}));
    EXPECT_EQ(gregorianDay(2, 4), "5");
    EXPECT_EQ(colour(0, 3), kRed);  // 1 Ramadan
    EXPECT_EQ(colour(0, 4), kGreen);
    EXPECT_EQ(rows(), (std::vector<std::pair<std::string, std::string>>{{"1 Awal Puasa Ramadan", "18 Februari 2026"}}));
}

// Each month's holiday rows, in day order with their Gregorian dates, and red numbers
// on exactly those days.
TEST_F(CalendarTest, EveryMonthListsItsHolidays) {
    store().setInteger("language", 1);
    open("2026-03-05T10:00:00");
    struct Expected {
        const char* title;
        std::vector<std::pair<std::string, std::string>> rows;
    };
    const std::vector<Expected> months = {  // from Shawwal 1447 on
        {"Shawwal 1447 AH", {{"1 Eid al-Fitr", "20 March 2026"}}},
        {"Dhu al-Qadah 1447 AH", {}},
        {"Dhu al-Hijjah 1447 AH", {{"9 Day of Arafah", "26 May 2026"}, {"10 Eid al-Adha", "27 May 2026"}}},
        {"Muharram 1448 AH", {{"1 Islamic New Year", "17 June 2026"}, {"10 Day of Ashura", "26 June 2026"}}},
        {"Safar 1448 AH", {}},
        {"Rabi al-Awwal 1448 AH", {{"12 Mawlid, the Prophet's Birthday", "26 August 2026"}}},
        {"Rabi al-Thani 1448 AH", {}},
        {"Jumada al-Ula 1448 AH", {}},
        {"Jumada al-Akhirah 1448 AH", {}},
        {"Rajab 1448 AH", {{"27 Isra and Miraj", "6 January 2027"}}},
        {"Shaban 1448 AH", {{"15 Mid-Shaban", "24 January 2027"}}},
        {"Ramadan 1448 AH", {{"1 First Day of Ramadan", "8 February 2027"}}},
    };
    for (const Expected& m : months) {
        pressNext();
        ASSERT_EQ(title(), m.title);
        EXPECT_EQ(rows(), m.rows) << m.title;
        std::vector<int> red;
        for (int i = 0; i < 42; ++i)
            if (!day(i / 7, i % 7).empty() && colour(i / 7, i % 7) == kRed) red.push_back(std::stoi(day(i / 7, i % 7)));
        std::vector<int> listed;
        for (auto& [name, date] : m.rows) listed.push_back(std::stoi(name));
        EXPECT_EQ(red, listed) << m.title;
        EXPECT_EQ(marker(), Cell{}) << m.title;
        expectGridOfShownMonth();
    }
}

// The long Indonesian names stay on one line, drawn smaller, clear of the date.
TEST_F(CalendarTest, LongHolidayNamesKeepClearOfTheirDates) {
    open("2026-03-05T10:00:00");
    for (int back : {2, 4}) {  // Rajab, then Rabi al-Awwal
        for (int i = 0; i < back; ++i) pressPrev();
        ASSERT_EQ(cal()->listEvent->getItemCount(), 1u) << title();
        auto& labels = cal()->listEvent->getItem(0)->getChildren();
        auto* name = static_cast<ve::LabelBMFont*>(labels[0]);
        auto* date = static_cast<ve::LabelBMFont*>(labels[1]);
        EXPECT_EQ(name->lineCount(), 1u) << name->getString();
        EXPECT_LT(name->getScale(), 1) << name->getString();
        TextProbe probe(date->getString());
        const float nameRight = 20 + name->getContentSize().width * name->getScale();
        const float dateLeft = 594 - probe.width() * date->getScale();
        EXPECT_LT(nameRight, dateLeft) << name->getString() << " / " << date->getString();
    }
}

// A month whose 1st is a Sunday starts in the first cell, with no cell of the month
// before; also when today is the Saturday of day 7, 14, 21 or 28 (Rajab 1447 began on
// Sunday 21 December 2025).
TEST_F(CalendarTest, SundayStartsInTheFirstCell) {
    for (const char* saturday : {"2025-12-27T08:00:00", "2026-01-03T08:00:00", "2026-01-10T08:00:00", "2026-01-17T08:00:00"}) {
        SCOPED_TRACE(saturday);
        open(saturday);
        EXPECT_EQ(title(), "Rajab 1447 H");
        EXPECT_EQ(cal()->firstColumn, 0);
        EXPECT_EQ(day(0, 0), "1");
        EXPECT_EQ(marker().column, 6);
        EXPECT_EQ(day(marker().row, 6), std::to_string(7 * (marker().row + 1)));
        expectGridOfShownMonth();
    }
    open("2026-03-05T10:00:00");  // and when reached by the buttons
    pressPrev();
    pressPrev();
    EXPECT_EQ(title(), "Rajab 1447 H");
    EXPECT_EQ(day(0, 0), "1");
    expectGridOfShownMonth();
}

// The correction moves today's Hijri date: the marker is on the corrected day, in the
// column of the real weekday; the grid still follows the days.
TEST_F(CalendarTest, CorrectionDecidesTodaysMonthAndMarker) {
    store().setInteger("hijriCorrection", 1);
    open("2026-03-18T10:00:00");  // Wednesday 29 Ramadan 1447, 30 Ramadan corrected
    EXPECT_EQ(title(), "Ramadan 1447 H");
    EXPECT_EQ(marker().column, 3);
    EXPECT_EQ(day(marker().row, 3), "30");
    EXPECT_EQ(cal()->firstColumn, 2);  // the corrected 1st is Tuesday 17 February
    EXPECT_EQ(rows()[0].second, "17 Februari 2026");
    expectGridOfShownMonth();
    open("2026-03-19T10:00:00");  // Thursday 30 Ramadan, corrected 1 Shawwal
    EXPECT_EQ(title(), "Syawal 1447 H");
    EXPECT_EQ(marker(), (Cell{0, 4}));
    EXPECT_EQ(rows(), (std::vector<std::pair<std::string, std::string>>{{"1 Hari Raya Idulfitri", "19 Maret 2026"}}));
    expectGridOfShownMonth();
    pressNext();
    pressPrev();
    EXPECT_EQ(marker(), (Cell{0, 4}));
    store().setInteger("hijriCorrection", -1);
    open("2026-02-18T10:00:00");  // Wednesday 1 Ramadan, corrected 29 Shaban (the last)
    EXPECT_EQ(title(), "Syakban 1447 H");
    EXPECT_EQ(marker().column, 3);
    EXPECT_EQ(day(marker().row, 3), "29");
    expectGridOfShownMonth();
}

TEST_F(CalendarTest, SwipesOverTheGridChangeTheMonth) {
    struct Case {
        ve::Point from, to;
        int months;  // +1 next, -1 previous
    };
    const Case cases[] = {
        {{100, 450}, {300, 450}, -1},   // right: the month before
        {{500, 450}, {250, 460}, +1},   // left: the month after
        {{200, 300}, {311, 300}, -1},   // just over 110
        {{200, 300}, {310, 300}, 0},    // 110 exactly is not enough
        {{400, 600}, {291, 600}, 0},    // -109
        {{300, 450}, {300, 450}, 0},    // a tap
        {{100, 200}, {500, 200}, 0},    // begins below the area (the list)
        {{500, 700}, {50, 500}, 0},     // begins above it, ends inside
        {{100, 250}, {500, 450}, 0},    // just below the area's edge
        {{100, 655}, {500, 655}, -1},   // on its top edge
    };
    open("2026-03-05T10:00:00");
    for (const Case& c : cases) {
        const int before = cal()->shownMonth;
        swipe(c.from, c.to);
        const int expected = (before - 1 + c.months + 12) % 12 + 1;
        EXPECT_EQ(cal()->shownMonth, expected) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
        EXPECT_EQ(cal()->touchStartX, KalenderHijriah::kNoTouch);
        if (cal()->shownMonth != 9) open("2026-03-05T10:00:00");
    }
}

TEST_F(CalendarTest, ButtonsGoAcrossTheYearAndTwelveEachWayComeBackToToday) {
    open("2026-06-20T10:00:00");  // 4 Muharram 1448
    ASSERT_EQ(title(), "Muharam 1448 H");
    const Cell today = marker();
    pressPrev();
    EXPECT_EQ(title(), "Zulhijah 1447 H");
    EXPECT_EQ(cal()->firstColumn, weekdayOf(1, 12, 1447));
    expectGridOfShownMonth();
    pressNext();
    for (int i = 0; i < 12; ++i) {
        pressNext();
        expectGridOfShownMonth();
        EXPECT_EQ(marker(), Cell{});
    }
    EXPECT_EQ(title(), "Muharam 1449 H");
    for (int i = 0; i < 12; ++i) {
        pressPrev();
        expectGridOfShownMonth();
    }
    EXPECT_EQ(title(), "Muharam 1448 H");
    EXPECT_EQ(marker(), today);
    EXPECT_EQ(day(today.row, today.column), "4");
    // Twenty-five back over two years changes of length, then home again by Home.
    for (int i = 0; i < 25; ++i) pressPrev();
    EXPECT_EQ(title(), "Zulhijah 1445 H");
    expectGridOfShownMonth();
    pressKey(Key::Home);
    EXPECT_EQ(title(), "Muharam 1448 H");
    EXPECT_EQ(marker(), today);
}

// A correction in the settings (the store keeps it within ±10) can bring today to
// 1 Muharram of year 1: nothing comes before it.
TEST_F(CalendarTest, MuharramOfYearOneHasNoMonthBefore) {
    open("2026-03-05T10:00:00");
    settings()->hijriCorrection = IslamicDate::kEpoch + 1 - IslamicDate::todayAbsDay();
    ve::Scene* scene = ve::Scene::create();
    scene->addChild(cal_ = KalenderHijriah::create());
    ve::Director::instance().replaceScene(scene);
    frames(1);
    ASSERT_EQ(title(), "Muharam 1 H");
    EXPECT_EQ(day(marker().row, marker().column), "1");
    expectGridOfShownMonth();
    pressPrev();
    pressKey(Key::Left);
    swipe({100, 450}, {400, 450});
    EXPECT_EQ(title(), "Muharam 1 H");
    EXPECT_EQ(cal()->monthStart->year, 2026);  // the corrected 1 Muharram 1 is the real today
    EXPECT_EQ(cal()->monthStart->month, 3);
    EXPECT_EQ(cal()->monthStart->day, 5);
    pressNext();
    EXPECT_EQ(title(), "Safar 1 H");
    expectGridOfShownMonth();
}

TEST_F(CalendarTest, ArrowAndPageKeysChangeTheMonth) {
    open("2026-03-05T10:00:00");
    struct Case {
        int key;
        const char* title;
    };
    const Case cases[] = {
        {Key::Right, "Syawal 1447 H"}, {Key::PageDown, "Zulkaidah 1447 H"}, {Key::Left, "Syawal 1447 H"},
        {Key::PageUp, "Ramadan 1447 H"}, {Key::PageUp, "Syakban 1447 H"}, {' ', "Syakban 1447 H"},
        {Key::Home, "Ramadan 1447 H"},
    };
    for (const Case& c : cases) {
        pressKey(c.key);
        EXPECT_EQ(title(), c.title) << static_cast<int>(c.key);
    }
    keyDown(Key::Right);
    keyDown(Key::Right, true);  // a held key goes on
    keyUp(Key::Right);
    EXPECT_EQ(title(), "Zulkaidah 1447 H");
}

TEST_F(CalendarTest, BackKeyAndBackButtonGoHomeAndTheHomeButtonComesHere) {
    open("2026-03-05T10:00:00");
    back();
    ASSERT_NE(running<MainScene>(), nullptr);
    seconds(1);
    MainScene* home = running<MainScene>();
    tapCentre(home->layout->findWidget("buttonCalendar"));
    frames(1);
    cal_ = running<KalenderHijriah>();
    ASSERT_NE(cal_, nullptr);
    EXPECT_EQ(title(), "Ramadan 1447 H");
    seconds(0.5);  // the opening animation has ended
    tapCentre(cal_->btnBack);
    EXPECT_NE(running<MainScene>(), nullptr);
    EXPECT_EQ(running<KalenderHijriah>(), nullptr);
}

}  // namespace

// Jakarta's own calendar (MABIMS) on 10 February 2026: Shaban 1447 runs 30 days, Ramadan
// begins on Thursday 19 February, and below the holidays the coming start: its date,
// awaiting the isbat, the conjunction in Jakarta's time, the Moon at sunset on 29 Shaban
// and each calendar's verdict. On 20 February the start is past: no such rows.
TEST_F(CalendarTest, MabimsMonthsAndTheMoonBeforeTheComingStart) {
    store().setString("hijriCalendar", "mabims");
    open("2026-02-10T10:00:00");
    EXPECT_EQ(title(), "Syakban 1447 H");
    EXPECT_EQ(day(cellOf(30).row, cellOf(30).column), "30");
    EXPECT_EQ(gregorianDay(cellOf(30).row, cellOf(30).column), "18");
    EXPECT_EQ(marker(), cellOf(22));  // 10 February is 22 Shaban
    EXPECT_EQ(moonRows(), (std::vector<std::string>{
                              "1 Ramadan 1447: 19 Februari 2026",
                              "menunggu sidang isbat",
                              "Ijtimak 17 Februari 2026 19:01",
                              "29 Syakban, magrib 18:15: tinggi -0,7\u00B0, elongasi 1,0\u00B0",
                              "MABIMS: belum \u00B7 KHGT: terpenuhi \u00B7 Umm al-Qura: terpenuhi",
                          }));
    pressNext();
    EXPECT_EQ(title(), "Ramadan 1447 H");
    EXPECT_EQ(cal()->firstColumn, 4);  // Thursday
    store().setString("hijriCalendar", "mabims");
    open("2026-02-20T10:00:00");
    EXPECT_EQ(title(), "Ramadan 1447 H");
    EXPECT_EQ(moonRows().size(), 5u) << "the start of Shawwal is still to come";
    pressPrev();
    EXPECT_TRUE(moonRows().empty()) << "Ramadan's start is past";
}

// The weekday row names Sunday to Saturday in the interface's language.
TEST_F(CalendarTest, TheWeekdayInitialsAreInTheInterfacesLanguage) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        store().setInteger("language", language);
        open("2026-03-05T10:00:00");
        std::vector<std::pair<float, std::string>> row;
        for (ve::Node* n : cal()->dateBg->getChildren())
            if (auto* l = dynamic_cast<ve::LabelBMFont*>(n); l && l->getPositionY() == 237)
                row.emplace_back(l->getPositionX(), l->getString());
        std::sort(row.begin(), row.end());
        std::vector<std::string> initials;
        for (const auto& [x, text] : row) initials.push_back(text);
        const std::vector<std::string> indonesian = {"A", "I", "Ts", "A", "K", "J", "S"};
        const std::vector<std::string> english = {"S", "M", "T", "W", "T", "F", "S"};
        EXPECT_EQ(initials, language == 0 ? indonesian : english);
    }
}

// With two holidays the Moon's block runs below the list's bottom: the wheel brings it up
// and takes it back (Muharram 1448 seen on 5 March 2026, Jakarta's calendar).
TEST_F(CalendarTest, TheWheelScrollsTheListToTheMoonsLines) {
    store().setString("hijriCalendar", "mabims");
    open("2026-03-05T10:00:00");
    for (int i = 0; i < 4; ++i) pressNext();
    ASSERT_EQ(title(), "Muharam 1448 H");
    ASSERT_EQ(rows().size(), 2u);
    ASSERT_FALSE(moonRows().empty());
    const float start = cal()->listEvent->getScrollOffset().y;
    EXPECT_LT(start, 0) << "the top shown first";
    wheel(-10);
    EXPECT_FLOAT_EQ(cal()->listEvent->getScrollOffset().y, 0) << "down to the bottom";
    wheel(1);
    EXPECT_FLOAT_EQ(cal()->listEvent->getScrollOffset().y, -KalenderHijriah::kWheelStep);
    wheel(10);
    EXPECT_FLOAT_EQ(cal()->listEvent->getScrollOffset().y, start);
}
