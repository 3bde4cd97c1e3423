// The timetable screen on the headless director: the month with today's row, the
// Ramadan with its day numbers, the month buttons, keys and wheel, the export to the
// Documents folder, both languages, and the ways in and out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "calendar/KalenderHijriah.h"
#include "core/DialogUtils.h"
#include "core/Theme.h"
#include "engine/render/label.h"
#include "engine/ui/button.h"
#include "home/MainScene.h"
#include "support/screen_fixture.h"
#include "support/dark_look.h"
#include "support/screen_probes.h"
#include "support/temp_dir.h"
#include "timetable/TimetableScene.h"

namespace {

namespace Key = ve::key;

class TimetableScreen : public testing_support::ScreenTest {
protected:
    TimetableScene* open(const std::string& localTime) { return screen_ = start(localTime, &TimetableScene::create); }
    TimetableScene* screen() const { return screen_; }
    // The texts of the rows' labels, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (ve::Node* n : screen_->findByName("timetableRows")->getChildren())
            if (auto* l = dynamic_cast<ve::Label*>(n)) out.push_back(l->getString());
        return out;
    }
    std::string button(const char* name) const {
        auto* b = dynamic_cast<ve::ui::Button*>(screen_->findByName(name));
        return b ? b->getTitleText() : "";
    }

private:
    TimetableScene* screen_ = nullptr;
};

TEST_F(TimetableScreen, InRamadanItOpensOnTheRamadanWithTodayMarked) {
    store().setString("hijriCalendar", "tabular");
    open("2027-02-12T13:30:00");  // 5 Ramadan 1448
    ASSERT_TRUE(screen()->table.ramadan);
    EXPECT_EQ(screen()->table.year, 1448);
    EXPECT_EQ(screen()->table.days.size(), 30u);
    EXPECT_EQ(screen()->markedRow, 4);
    const auto t = texts();
    // A row: the date, the day of Ramadan, the eight times.
    ASSERT_GE(t.size(), 10u);
    EXPECT_EQ(t[0], "Sen, 8 Feb");
    EXPECT_EQ(t[1], "1");
    EXPECT_EQ(t[2], "04:29");
    EXPECT_EQ(t[9], "19:31");
    EXPECT_EQ(button("ramadanButton"), "Februari");
    EXPECT_EQ(button("previousButton"), "‹ 1447 H");
}

TEST_F(TimetableScreen, MonthsByButtonsKeysAndTheWheelAndBackToRamadan) {
    store().setString("hijriCalendar", "tabular");
    open("2027-01-10T09:00:00");
    ASSERT_FALSE(screen()->table.ramadan);
    EXPECT_EQ(screen()->table.month, 1);
    EXPECT_EQ(screen()->markedRow, 9);
    EXPECT_EQ(texts()[0], "Jum, 1");
    key(Key::Right);
    EXPECT_EQ(screen()->table.month, 2);
    EXPECT_EQ(screen()->markedRow, -1) << "today is not in February";
    key(Key::PageUp);
    key(Key::Left);
    EXPECT_EQ(screen()->table.month, 12);
    EXPECT_EQ(screen()->table.year, 2026);
    wheel(-1);
    EXPECT_EQ(screen()->table.month, 1);
    wheel(1);
    EXPECT_EQ(screen()->table.month, 12);
    key(Key::Home);
    EXPECT_EQ(screen()->table.month, 1);
    tapCentre(screen()->findByName("nextButton"));
    EXPECT_EQ(screen()->table.month, 2);
    EXPECT_EQ(button("ramadanButton"), "Ramadan 1448");
    tapCentre(screen()->findByName("ramadanButton"));
    ASSERT_TRUE(screen()->table.ramadan);
    EXPECT_EQ(screen()->table.days.front().date.day, 8);
    key('r');
    EXPECT_FALSE(screen()->table.ramadan);
    EXPECT_EQ(screen()->table.month, 2) << "the month the Ramadan begins in";
}

TEST_F(TimetableScreen, ExportWritesThePdfToTheDocumentsFolderAndSaysWhere) {
    testing_support::TempDir home;
    const char* previous = std::getenv("HOME");
    const std::string saved = previous ? previous : "";
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.path() + "/.config").c_str(), 1);
    store().setString("hijriCalendar", "tabular");
    open("2027-02-12T13:30:00");
    const std::string file = screen()->exportPdf();
    EXPECT_EQ(file, home.path() + "/Documents/jadwal-imsakiyah-ramadan-1448.pdf");
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_GT(std::filesystem::file_size(file), 2000u);
    for (const char* other : {".csv", ".ics"})
        EXPECT_TRUE(std::filesystem::is_regular_file(home.path() + "/Documents/jadwal-imsakiyah-ramadan-1448" + other))
            << other;
    frames(2);
    const auto toasts = testing_support::toastsOn(screen());
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back(), "Jadwal ditulis ke " + file);
    ::setenv("HOME", saved.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(TimetableScreen, EnglishHeadingsAndTitles) {
    store().setInteger("language", 1);
    store().setString("hijriCalendar", "tabular");
    open("2027-03-20T10:00:00");
    auto* title = dynamic_cast<ve::Label*>(screen()->findByName("timetableTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Prayer timetable, March 2027");
    EXPECT_EQ(texts()[0], "Mon, 1");
    EXPECT_EQ(button("exportButton"), "Save PDF to Documents");
    EXPECT_EQ(button("nextButton"), "Apr ›");
    EXPECT_EQ(button("ramadanButton"), "Ramadan 1448") << "the Ramadan whose last days March holds";
}

TEST_F(TimetableScreen, EnglishRamadanButtonsWriteTheYearsAH) {
    store().setInteger("language", 1);
    store().setString("hijriCalendar", "tabular");
    open("2027-02-12T13:30:00");  // 5 Ramadan 1448
    ASSERT_TRUE(screen()->table.ramadan);
    EXPECT_EQ(button("previousButton"), "‹ 1447 AH");
    EXPECT_EQ(button("nextButton"), "1449 AH ›");
}

TEST_F(TimetableScreen, TheDarkLookDrawsThePageTheRowsAndTheirTimesFromTheDarkPalette) {
    testing_support::DarkLook darkLook;
    open("2027-01-10T09:00:00");
    ASSERT_EQ(screen()->markedRow, 9);
    const Palette& dark = Theme::dark();
    auto* page = dynamic_cast<ve::LayerColor*>(screen()->getChildren().front());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getColor(), dark[ColourRole::Page]);
    EXPECT_EQ(dynamic_cast<ve::Label*>(screen()->findByName("timetableTitle"))->getColor(), dark[ColourRole::OnBand]);
    // Each row: its band, then the date, the Hijri day and the eight times.
    std::vector<ve::LayerColor*> bands;
    std::vector<std::vector<ve::Label*>> labels;
    for (ve::Node* n : screen()->findByName("timetableRows")->getChildren()) {
        if (auto* b = dynamic_cast<ve::LayerColor*>(n)) {
            bands.push_back(b);
            labels.emplace_back();
        } else if (auto* l = dynamic_cast<ve::Label*>(n)) {
            ASSERT_FALSE(labels.empty());
            labels.back().push_back(l);
        }
    }
    ASSERT_EQ(bands.size(), 31u);
    EXPECT_EQ(bands[0]->getColor(), dark[ColourRole::RowEven]);
    EXPECT_EQ(bands[1]->getColor(), dark[ColourRole::SquareOdd]);
    EXPECT_EQ(bands[9]->getColor(), dark[ColourRole::Highlight]) << "today";
    for (size_t r : {size_t{0}, size_t{1}, size_t{9}}) {
        ASSERT_EQ(labels[r].size(), 10u);
        const ve::Color3B green = dark[r == 9 ? ColourRole::OnHighlight : ColourRole::Accent];
        EXPECT_EQ(labels[r][0]->getColor(), dark[ColourRole::Ink]) << r;
        EXPECT_EQ(labels[r][1]->getColor(), green) << "the Hijri day, row " << r;
        EXPECT_EQ(labels[r][2]->getColor(), green) << "Imsak, row " << r;
        EXPECT_EQ(labels[r][3]->getColor(), dark[ColourRole::Ink]) << "Subuh, row " << r;
    }
}

TEST_F(TimetableScreen, BackGoesHome) {
    open("2027-01-10T09:00:00");
    back();
    frames(2);
    ve::Scene* s = ve::Director::instance().getRunningScene();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTag(), MainScene::kSceneTag);
}

}  // namespace
