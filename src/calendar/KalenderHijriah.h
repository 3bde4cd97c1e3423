#pragma once
// The Hijri calendar screen: one month of the corrected Hijri calendar at a time, a
// 7 × 6 grid of day cells (each also showing, small, the Gregorian day it falls on)
// under the weekday initials, today's cell marked, holidays in red, and below the grid
// the month's holidays with their Gregorian dates. Two buttons, a horizontal swipe
// over the grid and the desktop keys (docs/calendar-and-tasbih.md) change the month;
// the back key and the back button go home. Layout "KalenderHijriah.ExportJson".
#include <memory>
#include <string>
#include <vector>

#include "calendar/HijriCalendar.h"
#include "calendar/IslamicDate.h"
#include "calendar/KalenderMasehi.h"
#include "core/Theme.h"
#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/scene/layer.h"

namespace ve {
class Sprite;
namespace ui {
class Button;
class ImageView;
class ListView;
class Text;
class Widget;
enum class TouchEventType;
}  // namespace ui
}  // namespace ve

class KalenderHijriah : public ve::Layer, public ve::KeyboardDelegate {
public:
    static constexpr int kRows = 6;
    static constexpr int kColumns = 7;
    static constexpr float kCellStep = 67;
    static constexpr float kSwipePoints = 110;
    static constexpr float kNoTouch = -1024;
    // Tags of a cell's two labels: the Hijri day and the small Gregorian day.
    static constexpr int kHijriLabelTag = 0;
    static constexpr int kGregorianLabelTag = 1;

    // A new scene holding the calendar.
    static ve::Scene* scene();
    static KalenderHijriah* create();
    KalenderHijriah();
    ~KalenderHijriah() override;
    const char* typeName() const override { return "KalenderHijriah"; }

    // Sets the month title and refills the grid and the holiday list.
    void viewCalendarMonthly(int year, int month);
    // Fills the grid for shownMonth/shownYear and rebuilds the holiday list.
    void generateDates();
    // Index of the holiday of that day in the month's list, or -1 (the year is not consulted).
    int isHoliday(int day, int month, int year) const;
    // Appends the row of one holiday (its Hijri day and Gregorian date) to the list.
    void addHolidayToList(Holiday* holiday, int index, int day);
    // Below the holidays, for a month start still to come: its date in the calendar in
    // force (and whether it awaits the isbat), the conjunction, the Moon at sunset on the
    // 29th at the place, and whether each calendar's rule is met that evening.
    void addMoonRows();
    void addTextBlock(const std::vector<std::string>& lines);
    // The name of the block of those lines in the list.
    static constexpr const char* kMoonBlockName = "moonBlock";
    void showPrevMonth();
    void showNextMonth();
    // Back to today's month (the Home key).
    void showTodayMonth();
    void buttonEventListener(ve::ui::Widget* sender, ve::ui::TouchEventType type);

    void onTouchesBegan(const ve::TouchList& touches) override;
    void onTouchesMoved(const ve::TouchList& touches) override;
    void onTouchesEnded(const ve::TouchList& touches) override;
    void onTouchesCancelled(const ve::TouchList& touches) override;
    void keyBackClicked() override;
    // The arrows, Page Up/Down and Home (a held key goes on).
    bool onKeyEvent(const ve::KeyEvent& e) override;
    // The wheel scrolls the list under the grid (the holidays and the Moon's lines).
    bool onMouseWheel(const ve::WheelEvent& e) override;
    static constexpr float kWheelStep = 40;
    // Keys are heard while the screen is on the stage.
    void onEnter() override;
    void onExit() override;

    // Where cell (row, column) sits in the space of "date_bg".
    static ve::Point cellPosition(int row, int column);

    // The calendar in force and the user's correction, as the screen opened.
    velmira::HijriCalendar calendar;
    int correction = 0;
    int todayAbsDay = 0;
    int todayDay = 0, todayMonth = 0, todayYear = 0;
    int shownMonth = 0, shownYear = 0;
    int firstColumn = 0;
    int lastColumn = 0;
    std::vector<std::vector<ve::Sprite*>> cells;  // held by dateBg
    std::vector<std::vector<ve::RefPtr<Holiday>>> holidaysByMonth;
    ve::Color3B normalColour = Theme::colour(ColourRole::Ink);
    ve::Color3B holidayColour = Theme::colour(ColourRole::Holiday);
    ve::Color3B gregorianColour = Theme::colour(ColourRole::Accent);
    float touchStartX = kNoTouch;
    ve::Rect swipeArea{{0, 255}, {614, 400}};
    std::unique_ptr<KalenderMasehi> monthStart;
    ve::ui::Widget* layout = nullptr;
    ve::ui::Button* btnNext = nullptr;
    ve::ui::Button* btnPrev = nullptr;
    ve::ui::Button* btnBack = nullptr;
    ve::ui::Text* labelHDate = nullptr;
    ve::ui::Text* labelMDate = nullptr;
    ve::ui::ListView* listEvent = nullptr;
    ve::ui::ImageView* dateBg = nullptr;
    ve::Sprite* todayMarker = nullptr;

private:
    bool showingToday() const { return shownMonth == todayMonth && shownYear == todayYear; }
};
