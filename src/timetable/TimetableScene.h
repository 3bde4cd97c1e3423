#pragma once
// The timetable screen: a month's prayer times at the saved place, one row a day (the
// date, the Hijri date, Imsak, Subuh, Terbit, Dhuha, Dzuhur, Ashar, Maghrib, Isya),
// today's row marked; the previous and next month (or Ramadan); the month of Ramadan by
// the calendar in force with its day numbers; and the PDF written to the Documents
// folder. Reached from the home screen's date card and the calendar screen; the back
// key goes home. Keys and the wheel: docs/timetables.md.
#include <string>
#include <vector>

#include "engine/input/keys.h"
#include "engine/scene/layer.h"
#include "prayer/Timetable.h"

namespace ve {
class Label;
class LayerColor;
namespace ui {
class Button;
class Widget;
enum class TouchEventType;
}  // namespace ui
}  // namespace ve

class TimetableScene : public ve::Layer, public ve::KeyboardDelegate {
public:
    static ve::Scene* scene();
    static TimetableScene* create();
    TimetableScene();
    const char* typeName() const override { return "TimetableScene"; }

    // The Gregorian month, or the Ramadan of a Hijri year.
    void showMonth(int year, int month);
    void showRamadan(int hijriYear);
    void showPrevious();
    void showNext();
    // Today's month (or, in Ramadan, this Ramadan).
    void showToday();
    // Between the month and its Ramadan (the coming one outside it).
    void toggleRamadan();
    // Writes the PDF into the Documents folder and says where; the file, "" on failure.
    std::string exportPdf();

    void keyBackClicked() override;
    bool onKeyEvent(const ve::KeyEvent& e) override;
    bool onMouseWheel(const ve::WheelEvent& e) override;
    void onEnter() override;
    void onExit() override;

    velmira::PrayerPlace place;
    std::string placeName;
    velmira::HijriReckoning reckoning;
    velmira::CivilDate today;
    velmira::HijriDay todayHijri;
    velmira::Timetable table;
    int markedRow = -1;  // today's row, -1 when the table does not hold today

private:
    void fill();
    int ramadanOfMonth() const;
    void buttonEvent(ve::ui::Widget* w, ve::ui::TouchEventType type);
    ve::Label* title_ = nullptr;
    ve::Label* subtitle_ = nullptr;
    ve::ui::Button* previous_ = nullptr;
    ve::ui::Button* next_ = nullptr;
    ve::ui::Button* ramadan_ = nullptr;
    ve::ui::Button* export_ = nullptr;
    ve::Node* rows_ = nullptr;  // the table's rows, rebuilt for each month
    std::vector<ve::Label*> headings_;
};
