#include "timetable/TimetableScene.h"

#include <filesystem>

#include "app/SceneController.h"
#include "calendar/HijriCalendar.h"
#include "calendar/IslamicDate.h"
#include "core/CommandOptions.h"
#include "core/DialogUtils.h"
#include "core/Function.h"
#include "core/GlobalVariables.h"
#include "core/Theme.h"
#include "engine/base/log.h"
#include "engine/render/label.h"
#include "engine/scene/director.h"
#include "engine/services/clock.h"
#include "engine/services/file_utils.h"
#include "engine/services/time_zone.h"
#include "engine/services/user_dirs.h"
#include "engine/ui/button.h"
#include "engine/ui/touch_group.h"
#include "prayer/TimetableFormats.h"
#include "timetable/TimetablePdf.h"

using namespace ve;
using namespace velmira;

namespace {

// The table's geometry in design points; its colours come from the look's palette.
constexpr float kWidth = 614, kLeft = 20, kTableWidth = 574;
constexpr float kHeadTop = 842, kHeadHeight = 30, kRowHeight = 24;
constexpr float kDateWidth = 84, kHijriWidth = 58;
constexpr float kTimeWidth = (kTableWidth - kDateWidth - kHijriWidth) / TimetableColumns;
constexpr float kTextSize = 15, kHeadingSize = 13.5f;

float columnCentre(int column) { return kLeft + kDateWidth + kHijriWidth + (column + 0.5f) * kTimeWidth; }

Label* text(Node* parent, const std::string& s, float size, Color3B colour, Point at, Point anchor = {0.5f, 0.5f}) {
    Label* l = Label::create(s, GlobalVariables::getInstance()->fontName, size);
    l->setColor(colour);
    l->setAnchorPoint(anchor);
    l->setPosition(at);
    parent->addChild(l);
    return l;
}

LayerColor* band(Node* parent, ColourRole role, float x, float y, float w, float h) {
    LayerColor* b = LayerColor::create(Color4B(Theme::colour(role), 255), w, h);
    b->setPosition(x, y);
    parent->addChild(b);
    return b;
}

}  // namespace

Scene* TimetableScene::scene() {
    Scene* s = Scene::create();
    s->addChild(create());
    return s;
}

TimetableScene* TimetableScene::create() { return makeAutoreleased<TimetableScene>(); }

TimetableScene::TimetableScene() {
    GlobalVariables* settings = GlobalVariables::getInstance();
    std::string error;
    auto options = CommandOptions::parse({}, {}, error);
    if (auto saved = options ? placeFromOptions(*options, error) : std::nullopt) place = *saved;
    placeName = settings->autoMode ? "" : settings->locationName;
    reckoning = settingsReckoning(*settings);
    today = place.dateAt(Clock::instance().nowSeconds());
    todayHijri = hijriDayOf(today, reckoning);

    band(this, ColourRole::Page, 0, 0, kWidth, 1024);
    band(this, ColourRole::Band, 0, 906, kWidth, 118);
    title_ = text(this, "", 28, Theme::colour(ColourRole::OnBand), {kWidth / 2, 980});
    title_->setName("timetableTitle");
    subtitle_ = text(this, "", 17, Theme::colour(ColourRole::OnBand), {kWidth / 2, 940});

    auto* group = ui::TouchGroup::create();
    addChild(group);
    auto button = [&](const char* name, const char* picture, Point at, Size size) {
        ui::Button* b = ui::Button::create(picture);
        b->setName(name);
        if (size.width > 0) {
            b->setScale9Enabled(true);
            b->setContentSize(size);
        }
        b->setTitleFontName(settings->fontName);
        b->setTitleColor(Theme::colour(ColourRole::Ink));
        b->setPosition(at);
        b->addTouchEventListener([this](ui::Widget* w, ui::TouchEventType t) { buttonEvent(w, t); });
        group->addWidget(b);
        return b;
    };
    button("backButton", "btn_back.png", {52, 982}, {});
    previous_ = button("previousButton", "btn_select.png", {100, 880}, {170, 48});
    ramadan_ = button("ramadanButton", "btn_select.png", {307, 880}, {200, 48});
    next_ = button("nextButton", "btn_select.png", {514, 880}, {170, 48});
    export_ = button("exportButton", "btn_select.png", {307, 32}, {340, 44});

    // The heading of the columns on green.
    band(this, ColourRole::Band, kLeft, kHeadTop - kHeadHeight, kTableWidth, kHeadHeight);
    const float headY = kHeadTop - kHeadHeight / 2;
    headings_.push_back(text(this, "", kHeadingSize, Theme::colour(ColourRole::OnBand), {kLeft + 8, headY}, {0, 0.5f}));
    headings_.push_back(text(this, "", kHeadingSize, Theme::colour(ColourRole::OnBand), {kLeft + kDateWidth + kHijriWidth / 2, headY}));
    const bool id = settings->language == 0;
    for (int c = 0; c < TimetableColumns; ++c)
        headings_.push_back(text(this, columnTitle(c, id), kHeadingSize, Theme::colour(ColourRole::OnBand), {columnCentre(c), headY}));
    rows_ = Node::create();
    rows_->setName("timetableRows");
    addChild(rows_);

    setKeypadEnabled(true);
    showToday();
}

void TimetableScene::showToday() {
    if (todayHijri.month == 9) showRamadan(todayHijri.year);
    else showMonth(today.year, today.month);
}

void TimetableScene::showMonth(int year, int month) {
    table = monthTimetable(place, year, month, reckoning);
    fill();
}

void TimetableScene::showRamadan(int hijriYear) {
    table = ramadanTimetable(place, hijriYear, reckoning);
    fill();
}

void TimetableScene::showPrevious() {
    if (table.ramadan) showRamadan(table.year - 1);
    else showMonth(table.month == 1 ? table.year - 1 : table.year, table.month == 1 ? 12 : table.month - 1);
}

void TimetableScene::showNext() {
    if (table.ramadan) showRamadan(table.year + 1);
    else showMonth(table.month == 12 ? table.year + 1 : table.year, table.month == 12 ? 1 : table.month + 1);
}

void TimetableScene::toggleRamadan() {
    if (table.ramadan) {
        // Back to the Gregorian month the Ramadan begins in (today's, when it holds today).
        const CivilDate first = table.days.empty() ? today : table.days.front().date;
        showMonth(markedRow >= 0 ? today.year : first.year, markedRow >= 0 ? today.month : first.month);
        return;
    }
    showRamadan(ramadanOfMonth());
}

int TimetableScene::ramadanOfMonth() const {
    // The Ramadan the month holds days of, else the month's Hijri year's (the next once
    // it has passed).
    for (const TimetableDay& day : table.days)
        if (day.hijri.month == 9) return day.hijri.year;
    const HijriDay middle = table.days[table.days.size() / 2].hijri;
    return middle.month > 9 ? middle.year + 1 : middle.year;
}

void TimetableScene::fill() {
    title_->setStringFitted(timetableTitle(table), 28, TextBox{kWidth - 200, 0, 18, 2});
    const int64_t noon = table.days.empty() ? 0 : columnInstant(table.days.front().times, Dzuhur);
    subtitle_->setStringFitted(timetablePlaceLine(place, placeName, noon), 17, TextBox{kWidth - 40, 0, 13, 1});
    headings_[0]->setString(GlobalVariables::getString("timetable_date"));
    headings_[1]->setString(GlobalVariables::getString(table.ramadan ? "timetable_day" : "timetable_hijri"));

    // The buttons name where they lead.
    const TextBox box{150, 0, 13, 1};
    if (table.ramadan) {
        previous_->setTitleFitted("‹ " + hijriYearText(table.year - 1), 19, box);
        next_->setTitleFitted(hijriYearText(table.year + 1) + " ›", 19, box);
        const CivilDate first = table.days.empty() ? today : table.days.front().date;
        const int m = markedRow >= 0 || table.days.empty() ? today.month : first.month;
        ramadan_->setTitleFitted(GlobalVariables::getString("gmonth" + std::to_string(m)), 19, TextBox{180, 0, 13, 1});
    } else {
        auto monthName = [](int m) { return Function::firstCharacters(GlobalVariables::getString("gmonth" + std::to_string(m)), 3); };
        previous_->setTitleFitted("‹ " + monthName(table.month == 1 ? 12 : table.month - 1), 19, box);
        next_->setTitleFitted(monthName(table.month == 12 ? 1 : table.month + 1) + " ›", 19, box);
        ramadan_->setTitleFitted(GlobalVariables::getString("month9") + " " + std::to_string(ramadanOfMonth()), 19,
                                 TextBox{180, 0, 13, 1});
    }
    export_->setTitleFitted(GlobalVariables::getString("timetable_export"), 19, TextBox{320, 0, 13, 1});

    rows_->removeAllChildren();
    markedRow = -1;
    for (size_t r = 0; r < table.days.size(); ++r) {
        const TimetableDay& day = table.days[r];
        const float top = kHeadTop - kHeadHeight - r * kRowHeight;
        const bool marked = day.date == today;
        if (marked) markedRow = static_cast<int>(r);
        band(rows_, marked ? ColourRole::Highlight : r % 2 ? ColourRole::SquareOdd : ColourRole::RowEven, kLeft,
             top - kRowHeight, kTableWidth, kRowHeight);
        const Color3B ink = Theme::colour(ColourRole::Ink);
        const Color3B green = Theme::colour(marked ? ColourRole::OnHighlight : ColourRole::Accent);
        const float y = top - kRowHeight / 2;
        const int weekday = weekdayOf(day.date);
        // A Ramadan runs over two months and names them; a month's rows need only the day.
        std::string date = Function::firstCharacters(GlobalVariables::getString("day" + std::to_string(weekday)), 3) + ", " +
                           std::to_string(day.date.day);
        if (table.ramadan)
            date += " " + Function::firstCharacters(GlobalVariables::getString("gmonth" + std::to_string(day.date.month)), 3);
        text(rows_, date, kTextSize, ink, {kLeft + 8, y}, {0, 0.5f});
        text(rows_, timetableHijriCell(table, day.hijri), kTextSize, green, {kLeft + kDateWidth + kHijriWidth / 2, y});
        for (int c = 0; c < TimetableColumns; ++c) {
            // Imsak and Maghrib, the times a fasting reader looks for, in green.
            text(rows_, timetableTimeCell(day.times, c), kTextSize, c == Imsak || c == Maghrib ? green : ink,
                 {columnCentre(c), y});
        }
    }
}

std::string TimetableScene::exportPdf() {
    const std::string folder = userDirectory("DOCUMENTS", "Documents");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string base = folder + "/" +
                             (table.ramadan ? "jadwal-imsakiyah-ramadan-" + std::to_string(table.year)
                                            : "jadwal-salat-" + std::to_string(table.year) + "-" +
                                                  (table.month < 10 ? "0" : "") + std::to_string(table.month));
    const std::string file = base + ".pdf";
    std::string error;
    TimetablePrint print{&table, &place, placeName, today};
    // The PDF to print, and beside it the same days as CSV and iCalendar.
    bool written = writeTimetablePdf(print, file, error);
    if (written && !table.days.empty()) {
        written = FileUtils::instance().writeFile(base + ".csv", timetableCsv(table)) &&
                  FileUtils::instance().writeFile(
                      base + ".ics", prayerTimesCalendar(place, table.days.front().date,
                                                         static_cast<int>(table.days.size()), Clock::instance().nowSeconds()));
        if (!written) error = "the CSV or iCalendar file";
    }
    if (!written) ve::logWarning("Timetable: cannot write %s: %s", file.c_str(), error.c_str());
    const std::string said =
        Function::fillPlaceholder(GlobalVariables::getString(written ? "timetable_written" : "timetable_not_written"), "file", file);
    DialogUtils::getInstance()->showToast(this, 4, GlobalVariables::getInstance()->fontName, said, 22);
    return written ? file : "";
}

void TimetableScene::buttonEvent(ui::Widget* w, ui::TouchEventType type) {
    if (type != ui::TouchEventType::Ended || !w) return;
    const std::string& name = w->getName();
    if (name == "backButton") keyBackClicked();
    else if (name == "previousButton") showPrevious();
    else if (name == "nextButton") showNext();
    else if (name == "ramadanButton") toggleRamadan();
    else if (name == "exportButton") exportPdf();
}

void TimetableScene::keyBackClicked() { SceneController::getInstance()->showDavazuRiruveScene(); }

bool TimetableScene::onKeyEvent(const KeyEvent& e) {
    if (!e.down() || e.withCommandKey()) return false;
    switch (e.code) {
        case key::Left:
        case key::PageUp: showPrevious(); return true;
        case key::Right:
        case key::PageDown: showNext(); return true;
        case key::Home: showToday(); return true;
        case 'r': toggleRamadan(); return true;
        case 's': exportPdf(); return true;
        default: return false;
    }
}

bool TimetableScene::onMouseWheel(const WheelEvent& e) {
    // The month fits the screen: the wheel turns the months (away: the earlier one).
    if (e.dy > 0) showPrevious();
    else if (e.dy < 0) showNext();
    return e.dy != 0;
}

void TimetableScene::onEnter() {
    Layer::onEnter();
    Director::instance().keyboardDispatcher().addDelegate(this);
}

void TimetableScene::onExit() {
    Director::instance().keyboardDispatcher().removeDelegate(this);
    Layer::onExit();
}
