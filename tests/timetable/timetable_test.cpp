// The timetables of a month and of Ramadan, their Hijri dates and their text forms.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>

#include "core/GlobalVariables.h"
#include "engine/services/file_utils.h"
#include "engine/services/time_zone.h"
#include "prayer/TimetableFormats.h"
#include "support/jakarta_place.h"
#include "support/settings_sandbox.h"

namespace {

using namespace velmira;
using testing_support::jakartaPlace;

// The application's string tables in a language, for the tests' span.
class Language {
public:
    explicit Language(int language) : previous_(ve::FileUtils::instance().searchPaths()) {
        ve::FileUtils::instance().setSearchPaths({VELMIRA_SOURCE_RESOURCES});
        GlobalVariables::getInstance()->language = language;
        GlobalVariables::getInstance()->refreshLanguage();
    }
    ~Language() {
        ve::FileUtils::instance().setSearchPaths(previous_);
        i18n::getInstance()->reset();
    }

private:
    std::vector<std::string> previous_;
};

TEST(Timetable, AMonthHasEachOfItsDaysWithTheDaysOwnTimes) {
    const struct { int year, month, days; } kMonths[] = {{2027, 2, 28}, {2028, 2, 29}, {2027, 3, 31}, {2027, 4, 30}};
    for (const auto& m : kMonths) {
        Timetable table = monthTimetable(jakartaPlace(), m.year, m.month, {});
        ASSERT_EQ(table.days.size(), static_cast<size_t>(m.days)) << m.year << "-" << m.month;
        for (int d = 0; d < m.days; ++d) {
            const TimetableDay& day = table.days[static_cast<size_t>(d)];
            EXPECT_TRUE((day.date == CivilDate{m.year, m.month, d + 1}));
            EXPECT_EQ(FunctionDaily::prayersLine(day.times), prayerTimesLine(jakartaPlace(), day.date)) << "the day's line";
        }
    }
}

// Ramadan 1448 by the arithmetical calendar begins on 8 February 2027 and has 30 days;
// the correction moves it as it moves the calendar screen's dates.
TEST(Timetable, RamadanRunsFromItsFirstDayToTheDayBeforeSyawal) {
    const struct { int correction; CivilDate first, last; } kCases[] = {
        {0, {2027, 2, 8}, {2027, 3, 9}},
        {1, {2027, 2, 7}, {2027, 3, 8}},
        {-2, {2027, 2, 10}, {2027, 3, 11}},
    };
    for (const auto& c : kCases) {
        HijriReckoning reckoning;
        reckoning.correction = c.correction;
        Timetable table = ramadanTimetable(jakartaPlace(), 1448, reckoning);
        ASSERT_EQ(table.days.size(), 30u) << c.correction;
        EXPECT_TRUE(table.days.front().date == c.first) << c.correction;
        EXPECT_TRUE(table.days.back().date == c.last) << c.correction;
        for (size_t i = 0; i < table.days.size(); ++i) {
            EXPECT_EQ(table.days[i].hijri.month, 9);
            EXPECT_EQ(table.days[i].hijri.day, static_cast<int>(i) + 1);
        }
        HijriDay after = hijriDayOf(addDays(c.last, 1), reckoning);
        EXPECT_EQ(after.month, 10) << "1 Syawal follows";
        EXPECT_EQ(after.day, 1);
    }
}

TEST(Timetable, CsvHasAHeaderThenOneRowADayInTheColumnOrder) {
    Timetable table = ramadanTimetable(jakartaPlace(), 1448, {});
    const std::string csv = timetableCsv(table);
    const std::string header = "date,hijri,imsak,fajr,sunrise,dhuha,dhuhr,asr,maghrib,isha\r\n";
    ASSERT_EQ(csv.substr(0, header.size()), header);
    EXPECT_EQ(csv.substr(header.size(), 71), "2027-02-08,1448-09-01,04:29,04:39,05:53,06:21,12:10,15:26,18:20,19:31\r\n");
    size_t lines = 0;
    for (char c : csv) lines += c == '\n';
    EXPECT_EQ(lines, 31u);
}

// In the polar night the sun neither rises nor reaches Dhuha: those fields stay empty
// (null in JSON), the others keep their times.
TEST(Timetable, TimesTheSunNeverReachesAreEmpty) {
    PrayerPlace tromso;
    tromso.latitude = 69.6492f;
    tromso.longitude = 18.9553f;
    tromso.zone = ve::TimeZone::find("Europe/Oslo");
    tromso.method = PrayerTimes::MWL;
    Timetable table = monthTimetable(tromso, 2026, 12, {});
    const std::string csv = timetableCsv(table);
    EXPECT_NE(csv.find("\r\n2026-12-21,1448-07-11,"), std::string::npos) << csv.substr(0, 200);
    const auto row = csv.substr(csv.find("2026-12-21"), 60);
    EXPECT_NE(row.find(",,"), std::string::npos) << row;

    rapidjson::Document json;
    json.Parse(timetableJson(table, tromso).c_str());
    ASSERT_FALSE(json.HasParseError());
    ASSERT_EQ(json["days"].Size(), 31u);
    const auto& times = json["days"][20]["times"];
    EXPECT_TRUE(times["sunrise"].IsNull());
    EXPECT_TRUE(times["dhuha"].IsNull());
    EXPECT_TRUE(times["dhuhr"].IsString());
    EXPECT_EQ(std::string(json["days"][20]["date"].GetString()), "2026-12-21");
}

TEST(Timetable, TitlesInBothLanguages) {
    testing_support::SettingsSandbox sandbox;
    const struct { int language; const char* ramadan; const char* month; } kCases[] = {
        {0, "Jadwal Imsakiyah Ramadan 1448 H", "Jadwal Salat Februari 2027"},
        {1, "Ramadan 1448 AH timetable", "Prayer timetable, February 2027"},
    };
    for (const auto& c : kCases) {
        Language language(c.language);
        EXPECT_EQ(timetableTitle(ramadanTimetable(jakartaPlace(), 1448, {})), c.ramadan);
        EXPECT_EQ(timetableTitle(monthTimetable(jakartaPlace(), 2027, 2, {})), c.month);
    }
}

// The note on the government's decision belongs to the government's calendar (MABIMS in
// Indonesia) while 1 Ramadan or 1 Syawal of the table is still to come.
TEST(Timetable, TheDecisionNoteWhileAMonthStartIsToCome) {
    testing_support::SettingsSandbox sandbox;
    Language indonesian(0);
    HijriReckoning government;
    government.calendar = HijriCalendarKind::Mabims;
    government.place = {"ID", -6.1754, 106.8272};
    Timetable table = ramadanTimetable(jakartaPlace(), 1448, government);
    ASSERT_GE(table.days.size(), 29u);
    const CivilDate first = table.days.front().date, last = table.days.back().date;
    EXPECT_EQ(timetableIsbatNote(table, addDays(first, -30)),
              "Awal Ramadan dan 1 Syawal menunggu keputusan sidang isbat pemerintah.");
    EXPECT_NE(timetableIsbatNote(table, addDays(first, 3)), "") << "1 Syawal is still to come";
    EXPECT_EQ(timetableIsbatNote(table, addDays(last, 2)), "") << "both have come";
    EXPECT_EQ(timetableIsbatNote(ramadanTimetable(jakartaPlace(), 1448, {}), addDays(first, -30)), "")
        << "the arithmetical calendar is no government's";
    EXPECT_EQ(timetableIsbatNote(monthTimetable(jakartaPlace(), 2027, 6, government), addDays(first, -30)), "")
        << "no start of Ramadan or Syawal in June 2027";
}

}  // namespace
