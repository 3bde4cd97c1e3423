#include "calendar/KalenderHijriah.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/SceneController.h"
#include "calendar/HijriCriteria.h"
#include "core/Function.h"
#include "core/GlobalVariables.h"
#include "engine/base/log.h"
#include "engine/render/bitmap_label.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/scene/director.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/timeline.h"
#include "engine/ui/touch_group.h"
#include "engine/ui/widget.h"
#include "prayer/Astronomy.h"
#include "prayer/FunctionDaily.h"

using namespace ve;

namespace {

constexpr const char* kFont = "bm_gothic_number.fnt";
constexpr float kLineWidth = 480;

// The calendar's own holiday table, by month: key and Hijri day.
struct CalendarHoliday {
    int month;
    int day;
    const char* key;
};
constexpr CalendarHoliday kHolidays[] = {
    {1, 1, "newyear_c"},   {1, 10, "dayashura_c"}, {3, 12, "maulidnabi_c"}, {7, 27, "isramiraj_c"},
    {8, 15, "midsyaban"},  {9, 1, "ramadhan_c"},   {10, 1, "eidfitr_c"},    {12, 9, "dayarafah_c"},
    {12, 10, "eidadha_c"},
};

// The width a text takes in the calendar's font, on one line.
float textWidth(const std::string& text) {
    RefPtr<LabelBMFont> probe(LabelBMFont::create(text, kFont));
    return probe ? probe->getContentSize().width : 0;
}

LabelBMFont* makeLabel(const std::string& text, TextHAlignment align, Color3B colour) {
    LabelBMFont* l = LabelBMFont::create(text, kFont, kLineWidth, align);
    l->setColor(colour);
    return l;
}

}  // namespace

Scene* KalenderHijriah::scene() {
    Scene* s = Scene::create();
    s->addChild(create());
    return s;
}

KalenderHijriah* KalenderHijriah::create() { return makeAutoreleased<KalenderHijriah>(); }

Point KalenderHijriah::cellPosition(int row, int column) {
    return {-201 + kCellStep * column, 170 - kCellStep * row};
}

KalenderHijriah::KalenderHijriah()
    : calendar(velmira::HijriCalendar::fromSettings(*GlobalVariables::getInstance())),
      correction(GlobalVariables::getInstance()->hijriCorrection) {
    // Today on the corrected calendar in force; the weekday stays the device's.
    todayAbsDay = IslamicDate::todayAbsDay();
    IslamicDate today = calendar.dateOf(todayAbsDay, correction);
    todayDay = today.day;
    todayMonth = today.month;
    todayYear = today.year;
    shownMonth = todayMonth;
    shownYear = todayYear;
    touchStartX = kNoTouch;

    holidaysByMonth.assign(12, {});
    for (const CalendarHoliday& h : kHolidays)
        holidaysByMonth[h.month - 1].push_back(make<Holiday>(h.day, h.month, GlobalVariables::getString(h.key)));

    SpriteFrameCache::instance().addSpriteFramesWithFile(Theme::sheet("KalenderHijriah.plist"));
    auto* group = ui::TouchGroup::create();
    addChild(group);
    layout = ui::loadLayout("KalenderHijriah.ExportJson");
    if (layout) {
        group->addWidget(layout);
        btnNext = layout->find<ui::Button>("btnNext");
        btnPrev = layout->find<ui::Button>("btnPrev");
        btnBack = layout->find<ui::Button>("btn_back");
        // The prayer timetable of the month.
        if (auto* timetable = layout->find<ui::Button>("btnTimetable"))
            timetable->addTouchEventListener([](ui::Widget*, ui::TouchEventType t) {
                if (t == ui::TouchEventType::Ended) SceneController::getInstance()->showTimetableScene();
            });
        labelHDate = layout->find<ui::Text>("labelHDate");
        labelMDate = layout->find<ui::Text>("labelMDate");
        listEvent = layout->find<ui::ListView>("listEvent");
        dateBg = layout->find<ui::ImageView>("date_bg");
        for (ui::Button* b : {btnNext, btnPrev, btnBack})
            if (b) b->addTouchEventListener([this](ui::Widget* w, ui::TouchEventType t) { buttonEventListener(w, t); });
        if (auto* title = layout->find<ui::Text>("title_1")) title->setString(GlobalVariables::getString("hijrcalendar"));
    }
    if (labelMDate) labelMDate->setString(KalenderMasehi::TodayString());

    if (dateBg) {
        // Sunday first, in the interface's language ("A I Ts A K J S", "S M T W T F S").
        const auto initials = Function::splitString(GlobalVariables::getString("weekday_initials"), ' ');
        for (int column = 0; column < kColumns; ++column) {
            const size_t at = static_cast<size_t>(column);
            LabelBMFont* initial = makeLabel(at < initials.size() ? initials[at] : "", TextHAlignment::Center, normalColour);
            initial->setPosition({-201 + kCellStep * column, 237});
            dateBg->addChild(initial, 1);
        }
        cells.assign(kRows, {});
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                Sprite* cell = Sprite::createWithSpriteFrameName("kalender_box_0.png");
                cell->setPosition(cellPosition(row, column));
                dateBg->addChild(cell, 1);
                const Size s = cell->getContentSize();
                LabelBMFont* number = makeLabel("", TextHAlignment::Center, normalColour);
                number->setPosition({s.width / 2, s.height / 2});
                cell->addChild(number, 0, kHijriLabelTag);
                // The Gregorian day, small in the lower right corner.
                LabelBMFont* gregorian = LabelBMFont::create("", kFont);
                gregorian->setColor(gregorianColour);
                gregorian->setScale(0.42f);
                gregorian->setAnchorPoint({1, 0});
                gregorian->setPosition({s.width - 5, 3});
                cell->addChild(gregorian, 0, kGregorianLabelTag);
                cells[row].push_back(cell);
            }
        todayMarker = Sprite::createWithSpriteFrameName("kalender_box_1.png");
        todayMarker->setVisible(false);
        dateBg->addChild(todayMarker, 0);
    }

    swipeArea = Rect{{0, 255}, {614, 400}};
    if (layout && layout->getAnimator()->has("openScene")) layout->playAnimation("openScene");
    setKeypadEnabled(true);
    setTouchEnabled(true);
    viewCalendarMonthly(todayYear, todayMonth);
}

KalenderHijriah::~KalenderHijriah() { Director::instance().keyboardDispatcher().removeDelegate(this); }

void KalenderHijriah::onEnter() {
    Layer::onEnter();
    Director::instance().keyboardDispatcher().addDelegate(this);
}

void KalenderHijriah::onExit() {
    Director::instance().keyboardDispatcher().removeDelegate(this);
    Layer::onExit();
}

void KalenderHijriah::viewCalendarMonthly(int year, int month) {
    const auto& keys = GlobalVariables::getInstance()->hijriMonthKeys;
    std::string name = month >= 1 && month <= static_cast<int>(keys.size()) ? GlobalVariables::getString(keys[month - 1]) : "";
    if (labelHDate) {
        // A long name is drawn smaller, between the ornaments of its band.
        constexpr float kTitleRoom = 280;
        labelHDate->setString(name + " " + velmira::hijriYearText(year));
        const float width = labelHDate->getContentSize().width;
        labelHDate->setScale(width > kTitleRoom ? kTitleRoom / width : 1);
    }
    generateDates();
}

int KalenderHijriah::isHoliday(int day, int month, int /*year*/) const {
    if (month < 1 || month > static_cast<int>(holidaysByMonth.size())) return -1;
    const auto& list = holidaysByMonth[month - 1];
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->day == day && list[i]->month == month) return static_cast<int>(i);
    return -1;
}

void KalenderHijriah::generateDates() {
    if (listEvent) listEvent->removeAllItems();
    if (todayMarker) todayMarker->setVisible(false);
    const bool today = showingToday();
    // The real day the shown 1st falls on: the correction moves the calendar's days.
    const int firstDay = calendar.monthStart(shownYear, shownMonth) - correction;
    velmira::CivilDay first = velmira::civilDayOf(firstDay);
    monthStart = std::make_unique<KalenderMasehi>(first.day, first.month, first.year);
    firstColumn = ((firstDay % 7) + 7) % 7;
    const int len = calendar.monthOf(shownYear, shownMonth).length;
    const int prevLen = shownMonth == 1 ? calendar.monthOf(shownYear - 1, 12).length
                                        : calendar.monthOf(shownYear, shownMonth - 1).length;
    lastColumn = (firstColumn + len - 1) % 7;
    enum State { kPrevious, kShown, kNext } state = kPrevious;
    int n = prevLen + 1 - firstColumn;
    KalenderMasehi gregorian = *monthStart;  // the Gregorian date of the shown cell

    for (int row = 0; row < static_cast<int>(cells.size()); ++row)
        for (int column = 0; column < static_cast<int>(cells[row].size()); ++column) {
            if (row == 0 && state == kPrevious && n > prevLen) {
                state = kShown;
                n = 1;
            } else if (row > 0 && state == kShown && n > len) {
                state = kNext;
                n = 1;
            }
            Sprite* cell = cells[row][column];
            auto* label = dynamic_cast<LabelBMFont*>(cell->getChildByTag(kHijriLabelTag));
            if (!label) {
                log("labelText is null");
                ++n;
                continue;
            }
            label->setString(std::to_string(n));
            auto* small = dynamic_cast<LabelBMFont*>(cell->getChildByTag(kGregorianLabelTag));
            if (state == kShown) {
                label->setScale(1);
                label->setOpacity(255);
                const int holiday = isHoliday(n, shownMonth, shownYear);
                label->setColor(holiday >= 0 ? holidayColour : normalColour);
                if (holiday >= 0) addHolidayToList(holidaysByMonth[shownMonth - 1][holiday].get(), holiday, n);
                if (small) {
                    if (n > 1) gregorian.addDay(1);
                    small->setString(std::to_string(gregorian.day));
                    small->setOpacity(255);
                }
                if (today && n == todayDay && todayMarker) {
                    todayMarker->setPosition(cell->getPosition());
                    todayMarker->setVisible(true);
                }
            } else {
                label->setOpacity(0);
                label->setColor(normalColour);
                if (small) small->setOpacity(0);
            }
            ++n;
        }
    addMoonRows();
}

void KalenderHijriah::addHolidayToList(Holiday* holiday, int index, int day) {
    if (!listEvent || !holiday) return;
    std::unique_ptr<KalenderMasehi> date = monthStart->copy();
    date->addDay(day - 1);

    ui::ImageView* row = ui::ImageView::create(index % 2 == 0 ? "kalender_list_odd.png" : "kalender_list_even.png");
    row->setColor(Theme::colour(ColourRole::RowTint));
    row->setAnchorPoint({0, 0});
    row->setPosition({0, 0});
    const float middle = row->getContentSize().height / 2;

    const std::string title = std::to_string(day) + " " + holiday->name;
    LabelBMFont* name = makeLabel(title, TextHAlignment::Left, normalColour);
    name->setAnchorPoint({0, 0.5f});
    name->setPosition({20, middle});
    row->addChild(name);

    const std::string when = date->toString();
    constexpr float kDateScale = 0.73f;
    LabelBMFont* gregorian = makeLabel(when, TextHAlignment::Right, normalColour);
    gregorian->setScale(kDateScale);
    gregorian->setAnchorPoint({1, 0.5f});
    gregorian->setPosition({594, middle});
    row->addChild(gregorian);

    // A long name is drawn smaller, so that it keeps clear of the date.
    const float room = 594 - textWidth(when) * kDateScale - 24 - 20;
    const float width = textWidth(title);
    if (width > room && width > 0) {
        name->setWidth(width + 1);  // one line, drawn smaller
        name->setScale(std::max(0.5f, room / width));
    }

    listEvent->insertCustomItem(row, std::min(static_cast<size_t>(std::max(index, 0)), listEvent->getItemCount()));
}

namespace {
std::tm placeTime(double jdUT) {
    return FunctionDaily::placeLocalTime(velmira::astronomy::unixSeconds(jdUT));
}
// "18:15" at the place of a Julian Day (UT).
std::string placeClock(double jdUT) {
    std::tm t = placeTime(jdUT);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", t.tm_hour, t.tm_min);
    return text;
}
// "-1,6°" in Indonesian, "-1.6°" in English.
std::string degrees(double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string out = text;
    if (GlobalVariables::getInstance()->language == 0) std::replace(out.begin(), out.end(), '.', ',');
    return out + "\u00B0";
}
std::string verdict(const char* name, bool met) {
    return std::string(name) + ": " + GlobalVariables::getString(met ? "hijri_met" : "hijri_not_met");
}
}  // namespace

void KalenderHijriah::addMoonRows() {
    const int nextYear = shownMonth == 12 ? shownYear + 1 : shownYear;
    const int nextMonth = shownMonth % 12 + 1;
    // Only for a month start still to come.
    if (!listEvent || calendar.monthStart(nextYear, nextMonth) < todayAbsDay) return;
    const velmira::HijriMonthOutlook o = calendar.outlook(nextYear, nextMonth, todayAbsDay);
    const auto& months = GlobalVariables::getInstance()->hijriMonthKeys;
    auto monthName = [&](int m) { return GlobalVariables::getString(months[static_cast<size_t>(m - 1)]); };
    auto dateOf = [](int absDay) {
        velmira::CivilDay d = velmira::civilDayOf(absDay);
        return KalenderMasehi(d.day, d.month, d.year).toString();
    };
    std::vector<std::string> lines;
    lines.push_back("1 " + monthName(nextMonth) + " " + std::to_string(nextYear) + ": " + dateOf(o.firstDay - correction));
    if (o.awaitsIsbat) lines.push_back(GlobalVariables::getString("hijri_awaits_isbat"));
    const std::tm conjunction = placeTime(o.conjunction);
    lines.push_back(GlobalVariables::getString("hijri_conjunction") + " " +
                    KalenderMasehi(conjunction.tm_mday, conjunction.tm_mon + 1, conjunction.tm_year + 1900).toString() +
                    " " + placeClock(o.conjunction));
    if (o.moon) {
        lines.push_back("29 " + monthName(shownMonth) + ", " + GlobalVariables::getString("hijri_sunset") + " " +
                        placeClock(o.moon->sunset) + ": " + GlobalVariables::getString("hijri_altitude") + " " +
                        degrees(o.moon->apparentAltitude) + ", " + GlobalVariables::getString("hijri_elongation") + " " +
                        degrees(o.moon->elongation));
    }
    lines.push_back(verdict("MABIMS", o.mabims) + " \u00B7 " + verdict("KHGT", o.khgt) + " \u00B7 " +
                    verdict("Umm al-Qura", o.ummAlQura));
    addTextBlock(lines);
}

void KalenderHijriah::addTextBlock(const std::vector<std::string>& lines) {
    const size_t index = listEvent->getItemCount();
    ui::ImageView* block = ui::ImageView::create(index % 2 == 0 ? "kalender_list_odd.png" : "kalender_list_even.png");
    block->setName(kMoonBlockName);
    block->setColor(Theme::colour(ColourRole::RowTint));
    block->setAnchorPoint({0, 0});
    block->setScale9Enabled(true);
    // Small lines, one under the other, each drawn smaller still when it would not fit.
    constexpr float kLineStep = 26, kPadding = 8, kScale = 0.62f, kRoom = 574;
    const float width = block->getContentSize().width;
    const float height = kPadding * 2 + kLineStep * static_cast<float>(lines.size());
    block->setContentSize({width, height});
    float y = height - kPadding - kLineStep / 2;
    for (const std::string& text : lines) {
        LabelBMFont* label = makeLabel(text, TextHAlignment::Left, normalColour);
        label->setAnchorPoint({0, 0.5f});
        label->setPosition({20, y});
        const float textW = textWidth(text);
        label->setWidth(textW + 1);  // one line
        label->setScale(textW * kScale > kRoom && textW > 0 ? kRoom / textW : kScale);
        block->addChild(label);
        y -= kLineStep;
    }
    listEvent->pushBackCustomItem(block);
}

void KalenderHijriah::showNextMonth() {
    if (shownMonth == 12) {
        shownMonth = 1;
        ++shownYear;
    } else {
        ++shownMonth;
    }
    viewCalendarMonthly(shownYear, shownMonth);
}

void KalenderHijriah::showPrevMonth() {
    if (shownYear < 1 || (shownYear == 1 && shownMonth <= 1)) return;
    if (shownMonth == 1) {
        shownMonth = 12;
        --shownYear;
    } else {
        --shownMonth;
    }
    viewCalendarMonthly(shownYear, shownMonth);
}

void KalenderHijriah::showTodayMonth() {
    if (showingToday()) return;
    shownMonth = todayMonth;
    shownYear = todayYear;
    viewCalendarMonthly(shownYear, shownMonth);
}

void KalenderHijriah::buttonEventListener(ui::Widget* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::Ended || !sender) return;
    if (sender == btnNext) showNextMonth();
    else if (sender == btnPrev) showPrevMonth();
    else if (sender == btnBack) keyBackClicked();
}

void KalenderHijriah::onTouchesBegan(const TouchList& touches) {
    if (touches.empty()) return;
    const Vec2 at = touches.front()->location();
    if (swipeArea.containsPoint(at)) touchStartX = at.x;
}

void KalenderHijriah::onTouchesMoved(const TouchList& touches) { Layer::onTouchesMoved(touches); }

void KalenderHijriah::onTouchesEnded(const TouchList& touches) {
    if (touches.empty() || touchStartX == kNoTouch) return;
    const float d = touches.front()->location().x - touchStartX;
    touchStartX = kNoTouch;
    if (d > kSwipePoints) showPrevMonth();
    else if (d < -kSwipePoints) showNextMonth();
}

// A gesture taken away (the window lost the mouse) starts no month change later.
void KalenderHijriah::onTouchesCancelled(const TouchList&) { touchStartX = kNoTouch; }

void KalenderHijriah::keyBackClicked() { SceneController::getInstance()->showDavazuRiruveScene(); }

bool KalenderHijriah::onMouseWheel(const WheelEvent& e) {
    if (!listEvent || e.dy == 0) return false;
    const float view = listEvent->getContentSize().height;
    const float inner = listEvent->getInnerContainerSize().height;
    if (inner <= view) return false;
    // Offsets run from view - inner (the top shown) to 0 (the bottom shown); a notch away
    // from the user goes toward the top.
    const float top = view - inner;
    const float y = std::clamp(listEvent->getScrollOffset().y - e.dy * kWheelStep, top, 0.0f);
    listEvent->jumpToPercentVertical((1 - y / top) * 100);
    return true;
}

bool KalenderHijriah::onKeyEvent(const KeyEvent& e) {
    if (!e.down()) return false;
    switch (e.code) {
        case key::Left:
        case key::PageUp: showPrevMonth(); return true;
        case key::Right:
        case key::PageDown: showNextMonth(); return true;
        case key::Home: showTodayMonth(); return true;
        default: return false;
    }
}
