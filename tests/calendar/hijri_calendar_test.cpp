// The four Hijri calendars against the dates their authorities announced or published,
// the criteria's edges, the Umm al-Qura table's ends and the rule beyond it, and the
// setting's defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/HijriCalendar.h"
#include "calendar/HijriCriteria.h"
#include "calendar/IslamicDate.h"
#include "core/GlobalVariables.h"
#include "engine/services/file_utils.h"
#include "prayer/Astronomy.h"
#include "support/settings_sandbox.h"

using velmira::HijriCalendar;
using velmira::HijriCalendarKind;

namespace {

int absOf(int year, int month, int day) { return IslamicDate::calcAbsGregorianDays(day, month, year); }

class HijriCalendars : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ve::FileUtils::instance().setSearchPaths({VELMIRA_GENERATED_RESOURCES "/", VELMIRA_SOURCE_RESOURCES "/"});
    }
    static HijriCalendar indonesia(HijriCalendarKind k) { return HijriCalendar(k, {"ID", -6.1754, 106.8272}); }
};

struct Announced {
    const char* what;
    int hijriYear, hijriMonth, hijriDay;
    int year, month, day;  // the Gregorian day announced
};

// Indonesia's government after its sidang isbat (Kementerian Agama), as reported on the
// evening of each isbat:
//   1440  1 Ramadan: tagar.id, 5 May 2019; 1 Shawwal: indomedia.news, 3 Jun 2019;
//         10 Dhul-Hijjah: riausky.com, 1 Aug 2019
//   1441  1 Ramadan: nasional.kontan.co.id, 23 Apr 2020
//   1442  1 Shawwal: panjimas.com, 11 May 2021
//   1443  1 Ramadan: sonora.id and palembang.inews.id (KMA 324/2022), 1 Apr 2022;
//         1 Shawwal: radaraktual.com, 1 May 2022; 10 Dhul-Hijjah: medcom.id (KMA 668/2022)
//   1444  1 Ramadan: intelmadrasah.com (the minister's decree), 22 Mar 2023;
//         1 Shawwal: sonora.id, 20 Apr 2023; 10 Dhul-Hijjah: suarakarsa.com
//   1445  1 Ramadan: palpres.bacakoran.co (KMA 313/2024), 10 Mar 2024;
//         1 Shawwal: video.okezone.com, 9 Apr 2024
//   1446  1 Ramadan: onews.id, 28 Feb 2025; 1 Shawwal: tapsel.wahananews.co;
//         10 Dhul-Hijjah: suara.com, 27 May 2025
//   1447  1 Ramadan: digital.okezone.com, 17 Feb 2026; 1 Shawwal: stg.ntvnews.id, 19 Mar 2026
// No stored report was found for 1 Shawwal and 10 Dhul-Hijjah 1441, 1 Ramadan and
// 10 Dhul-Hijjah 1442 and 10 Dhul-Hijjah 1445; they are the dates the ministry announced
// in those years (national holidays on those days), unchecked against a report here.
const std::vector<Announced> kIndonesia = {
    {"1 Ramadan 1440", 1440, 9, 1, 2019, 5, 6},      {"1 Shawwal 1440", 1440, 10, 1, 2019, 6, 5},
    {"10 Dhul-Hijjah 1440", 1440, 12, 10, 2019, 8, 11},
    {"1 Ramadan 1441", 1441, 9, 1, 2020, 4, 24},     {"1 Shawwal 1441", 1441, 10, 1, 2020, 5, 24},
    {"10 Dhul-Hijjah 1441", 1441, 12, 10, 2020, 7, 31},
    {"1 Ramadan 1442", 1442, 9, 1, 2021, 4, 13},     {"1 Shawwal 1442", 1442, 10, 1, 2021, 5, 13},
    {"10 Dhul-Hijjah 1442", 1442, 12, 10, 2021, 7, 20},
    {"1 Ramadan 1443", 1443, 9, 1, 2022, 4, 3},      {"1 Shawwal 1443", 1443, 10, 1, 2022, 5, 2},
    {"10 Dhul-Hijjah 1443", 1443, 12, 10, 2022, 7, 10},
    {"1 Ramadan 1444", 1444, 9, 1, 2023, 3, 23},     {"1 Shawwal 1444", 1444, 10, 1, 2023, 4, 22},
    {"10 Dhul-Hijjah 1444", 1444, 12, 10, 2023, 6, 29},
    {"1 Ramadan 1445", 1445, 9, 1, 2024, 3, 12},     {"1 Shawwal 1445", 1445, 10, 1, 2024, 4, 10},
    {"10 Dhul-Hijjah 1445", 1445, 12, 10, 2024, 6, 17},
    {"1 Ramadan 1446", 1446, 9, 1, 2025, 3, 1},      {"1 Shawwal 1446", 1446, 10, 1, 2025, 3, 31},
    {"10 Dhul-Hijjah 1446", 1446, 12, 10, 2025, 6, 6},
    {"1 Ramadan 1447", 1447, 9, 1, 2026, 2, 19},     {"1 Shawwal 1447", 1447, 10, 1, 2026, 3, 21},
};

}  // namespace

TEST_F(HijriCalendars, MabimsGivesTheDatesIndonesiaAnnounced) {
    HijriCalendar mabims = indonesia(HijriCalendarKind::Mabims);
    HijriCalendar tabular = indonesia(HijriCalendarKind::Tabular);
    int tabularRight = 0;
    for (const Announced& a : kIndonesia) {
        int announced = absOf(a.year, a.month, a.day);
        EXPECT_EQ(mabims.absDayOf(a.hijriYear, a.hijriMonth, a.hijriDay), announced) << a.what;
        IslamicDate d = mabims.dateOf(announced);
        EXPECT_EQ((std::vector<int>{d.year, d.month, d.day}), (std::vector<int>{a.hijriYear, a.hijriMonth, a.hijriDay}))
            << a.what;
        tabularRight += tabular.absDayOf(a.hijriYear, a.hijriMonth, a.hijriDay) == announced;
    }
    // What the arithmetical calendar got right of the same 23 days.
    EXPECT_EQ(tabularRight, 17);
}

// The change of criteria: on the evening of 1 April 2022 the Moon stood about 2° high at
// 3° elongation in the west of Indonesia. The older criteria would have begun Ramadan
// 1443 on 2 April; the new ones, in force from that Ramadan, began it on 3 April.
TEST_F(HijriCalendars, MabimsChangedItsCriteriaAtRamadan1443) {
    velmira::MabimsThresholds before = velmira::mabimsThresholds(1443, 8), after = velmira::mabimsThresholds(1443, 9);
    EXPECT_EQ(before.altitude, 2.0);
    EXPECT_EQ(after.altitude, 3.0);
    EXPECT_EQ(velmira::mabimsThresholds(1442, 12).altitude, 2.0);
    EXPECT_EQ(velmira::mabimsThresholds(1444, 1).elongation, 6.4);
    double conjunction = velmira::astronomy::conjunctionNear(velmira::astronomy::julianDay(2022, 4, 1, 6));
    const auto& points = velmira::territoryPoints("ID");
    int evening = absOf(2022, 4, 1);
    EXPECT_TRUE(velmira::mabimsMetAnywhere(points, evening, conjunction, before));
    EXPECT_FALSE(velmira::mabimsMetAnywhere(points, evening, conjunction, after));
}

TEST(HijriCriteria, EdgesOfMabims) {
    struct Case {
        double altitude, elongation, age;
        bool newCriteria, met;
    };
    const Case cases[] = {
        {3.0, 6.4, 10, true, true},   {2.9, 6.4, 10, true, false}, {3.0, 6.39, 20, true, false},
        {2.99, 9.0, 20, true, false}, {2.0, 3.0, 1, false, true},  {1.9, 3.0, 9, false, false},
        {2.0, 2.9, 8.0, false, true}, {2.0, 2.9, 7.9, false, false},
    };
    for (const Case& c : cases) {
        velmira::MabimsThresholds t = velmira::mabimsThresholds(c.newCriteria ? 1445 : 1440, 1);
        EXPECT_EQ(velmira::meetsMabims(t, c.altitude, c.elongation, c.age), c.met)
            << c.altitude << "° " << c.elongation << "° " << c.age << " h";
    }
}

// Muhammadiyah: wujudul hilal before 1447 and the global calendar (KHGT) from 1 Muharram
// 1447, as its Majelis Tarjih published them (docs/hijri-calendars.md names the sources).
TEST_F(HijriCalendars, KhgtAndWujudulHilalGiveMuhammadiyahsDates) {
    HijriCalendar khgt = indonesia(HijriCalendarKind::Khgt);
    const Announced cases[] = {
        {"1 Ramadan 1443 (wujudul hilal)", 1443, 9, 1, 2022, 4, 2},
        {"1 Shawwal 1444 (wujudul hilal)", 1444, 10, 1, 2023, 4, 21},
        {"10 Dhul-Hijjah 1444 (wujudul hilal)", 1444, 12, 10, 2023, 6, 28},
        {"1 Ramadan 1445 (wujudul hilal)", 1445, 9, 1, 2024, 3, 11},
        {"1 Jumada al-Akhirah 1446 (wujudul hilal)", 1446, 6, 1, 2024, 12, 2},
        {"1 Muharram 1447 (KHGT)", 1447, 1, 1, 2025, 6, 26},
        {"1 Ramadan 1447 (KHGT)", 1447, 9, 1, 2026, 2, 18},
        {"1 Shawwal 1447 (KHGT)", 1447, 10, 1, 2026, 3, 20},
    };
    for (const Announced& a : cases)
        EXPECT_EQ(khgt.absDayOf(a.hijriYear, a.hijriMonth, a.hijriDay), absOf(a.year, a.month, a.day)) << a.what;
}

// The KHGT announcement of Jumada al-Akhirah 1446: the 8° elongation was first reached
// on 1 December 2024 at 19:41:54 UTC (geocentric).
TEST(HijriCriteria, KhgtElongationIsGeocentric) {
    double t = velmira::astronomy::julianDay(2024, 12, 1, 19 + 41 / 60.0 + 54 / 3600.0);
    EXPECT_NEAR(velmira::astronomy::elongationAt(t), 8.0, 0.02);
}

TEST_F(HijriCalendars, UmmAlQuraTableAndTheRuleBeyondIt) {
    HijriCalendar uq(HijriCalendarKind::UmmAlQura, {"SA", 21.4225, 39.8262});
    // The table's first month and its last.
    EXPECT_EQ(uq.monthStart(1356, 1), absOf(1937, 3, 14));
    EXPECT_EQ(uq.monthStart(1500, 12), absOf(2077, 10, 18));
    EXPECT_EQ(uq.monthOf(1500, 12).length, 30);
    // Published years: 1 Ramadan 1445 on 11 March 2024, 1 Muharram 1447 on 26 June 2025.
    EXPECT_EQ(uq.monthStart(1445, 9), absOf(2024, 3, 11));
    EXPECT_EQ(uq.monthStart(1447, 1), absOf(2025, 6, 26));
    // Beyond the table the rule takes over and meets the table's own end (its entry for
    // 1 Muharram 1501), and every month keeps 29 or 30 days.
    EXPECT_EQ(uq.monthStart(1501, 1), absOf(2077, 11, 17));
    for (int m = 1; m <= 12; ++m) {
        int length = uq.monthOf(1501, m).length;
        EXPECT_TRUE(length == 29 || length == 30) << m;
    }
    // Before the table: the rule too.
    EXPECT_NEAR(uq.monthStart(1355, 12), absOf(1937, 2, 12), 1);
}

TEST_F(HijriCalendars, DatesAndMonthsAgreeAcrossYears) {
    for (HijriCalendarKind k : {HijriCalendarKind::Tabular, HijriCalendarKind::UmmAlQura, HijriCalendarKind::Mabims,
                                HijriCalendarKind::Khgt}) {
        HijriCalendar cal = indonesia(k);
        int first = absOf(2025, 1, 1);
        for (int day = first; day < first + 400; day += 3) {
            IslamicDate d = cal.dateOf(day);
            ASSERT_GE(d.day, 1) << velmira::hijriCalendarName(k);
            ASSERT_LE(d.day, cal.monthOf(d.year, d.month).length) << velmira::hijriCalendarName(k);
            EXPECT_EQ(cal.absDayOf(d.year, d.month, d.day), day) << velmira::hijriCalendarName(k);
            EXPECT_EQ(d.dayOfWeek, day % 7);
            // The correction shifts the day and keeps the weekday.
            IslamicDate corrected = cal.dateOf(day, 1), next = cal.dateOf(day + 1);
            EXPECT_EQ((std::vector<int>{corrected.year, corrected.month, corrected.day}),
                      (std::vector<int>{next.year, next.month, next.day}));
            EXPECT_EQ(corrected.dayOfWeek, d.dayOfWeek);
        }
    }
}

TEST_F(HijriCalendars, AStartStillToComeAwaitsTheIsbat) {
    HijriCalendar mabims = indonesia(HijriCalendarKind::Mabims);
    int today = absOf(2026, 2, 10);  // before 1 Ramadan 1447
    EXPECT_TRUE(mabims.awaitsIsbat(1447, 9, today));
    EXPECT_TRUE(mabims.awaitsIsbat(1447, 10, today));
    EXPECT_FALSE(mabims.awaitsIsbat(1447, 8, today));   // Shaban: no isbat
    EXPECT_FALSE(mabims.awaitsIsbat(1446, 10, today));  // already past
    EXPECT_FALSE(indonesia(HijriCalendarKind::UmmAlQura).awaitsIsbat(1447, 9, today));
}

TEST_F(HijriCalendars, ComputedStartsAreKeptInTheWritableFolder) {
    testing_support::SettingsSandbox sandbox;
    HijriCalendar mabims = indonesia(HijriCalendarKind::Mabims);
    int start = mabims.monthStart(1449, 1);  // a month no other test asks for
    auto kept = ve::FileUtils::instance().getString(sandbox.dir().file("hijri-month-starts.txt"));
    ASSERT_TRUE(kept);
    EXPECT_NE(kept->find("mabims:ID 1449 1 " + std::to_string(start) + "\n"), std::string::npos);
    // Another version's file is not believed, nor a start no calendar could give.
    std::string header = kept->substr(0, kept->find('\n'));
    testing_support::SettingsSandbox older;
    ve::FileUtils::instance().writeFile(older.dir().file("hijri-month-starts.txt"),
                                        "# velmira month starts 1 0.0.1\nmabims:ID 1448 9 " +
                                            std::to_string(absOf(2027, 2, 7)) + "\n");
    EXPECT_EQ(mabims.monthStart(1448, 9), absOf(2027, 2, 8));
    testing_support::SettingsSandbox damaged;
    ve::FileUtils::instance().writeFile(damaged.dir().file("hijri-month-starts.txt"), header + "\nmabims:ID 1448 10 5\n");
    EXPECT_NEAR(mabims.monthStart(1448, 10), HijriCalendar(HijriCalendarKind::Tabular, {}).monthStart(1448, 10), 3);
}

// The generated Moon samples (2015-2055) are the series' own: a month start computed with
// them is the one computed without.
TEST_F(HijriCalendars, TheGeneratedMoonSamplesAreTheSeriesOwn) {
    velmira::astronomy::forgetSamples();
    ASSERT_TRUE(HijriCalendar::loadMoonSamples());
    // A day after conjunctions of 2016, 2027 and 2054: inside the file's windows.
    for (double near : {2457500.0, 2461450.2, 2471000.0}) {
        const double t = velmira::astronomy::conjunctionNear(near) + 1.0;
        EXPECT_NEAR(velmira::astronomy::moon(t).rightAscension, velmira::astronomy::moonExact(t).rightAscension,
                    1.0 / 3600.0)
            << t;
        EXPECT_NEAR(velmira::astronomy::moon(t).declination, velmira::astronomy::moonExact(t).declination, 1.0 / 3600.0)
            << t;
    }
}

TEST(HijriSetting, CountryDefaultsAndTheKeptChoice) {
    using velmira::hijriCalendarInForce;
    for (const char* c : {"ID", "MY", "BN", "SG"}) EXPECT_EQ(hijriCalendarInForce("", c), HijriCalendarKind::Mabims) << c;
    for (const char* c : {"SA", "DE", "EG", ""}) EXPECT_EQ(hijriCalendarInForce("", c), HijriCalendarKind::UmmAlQura) << c;
    EXPECT_EQ(hijriCalendarInForce("khgt", "ID"), HijriCalendarKind::Khgt);
    EXPECT_EQ(hijriCalendarInForce("tabular", "SA"), HijriCalendarKind::Tabular);
    EXPECT_EQ(hijriCalendarInForce("lunar", "SA"), HijriCalendarKind::UmmAlQura);

    testing_support::SettingsSandbox sandbox;
    GlobalVariables fresh;
    EXPECT_EQ(fresh.hijriCalendar, "");
    fresh.hijriCalendar = "khgt";
    fresh.saveSetting();
    GlobalVariables again;
    EXPECT_EQ(again.hijriCalendar, "khgt");
    sandbox.store().setString("hijriCalendar", "bogus");
    GlobalVariables bad;
    EXPECT_EQ(bad.hijriCalendar, "");
}
