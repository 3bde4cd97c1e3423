// The prayer commands run as a user runs them: the program in a child process.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/services/time_zone.h"
#include "prayer/PrayerCommands.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

using Outcome = testing_support::ProgramOutcome;
Outcome velmira(const std::string& args) { return testing_support::runProgram(args); }

TEST(TimesCommand, PrintsTheLineOfTheDayAndNothingElse) {
    Outcome r = velmira("times --date 2024-03-11 --lat -6.2 --lon 106.8 --tz 7 --method 3 --juristic 1");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "04:39|04:49|12:03|16:19|18:08|19:13|\n");
    EXPECT_EQ(r.err, "") << "the diagnostic log stays out of the output";
}

TEST(TimesCommand, WithoutAPlaceItUsesTheStoredSettings) {
    Outcome r = velmira("times --date 2024-01-01");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "04:09|04:19|11:59|15:25|18:13|19:29|\n") << "the default place (Jakarta), its authority, Shafii";
}

// The calculator commands start without the window, audio and network libraries: the
// dynamic loader's own account of the objects it initialises (LD_DEBUG=libs) names
// none of them.
// The objects the loader initialised for a run (LD_DEBUG=libs on its standard error).
std::vector<std::string> initialisedObjects(const std::string& loaderAccount) {
    std::vector<std::string> loaded;
    std::istringstream lines(loaderAccount);
    for (std::string line; std::getline(lines, line);) {
        auto at = line.find("calling init: ");
        if (at != std::string::npos) loaded.push_back(line.substr(at + 14));
    }
    return loaded;
}

TEST(Commands, LoadNeitherSdlNorTheMixerNorLibcurl) {
    ::setenv("LD_DEBUG", "libs", 1);
    for (const char* args : {"times --lat -6.2 --lon 106.8 --tz 7", "hijri --date 2024-03-11", "qibla --lat -6.2 --lon 106.8",
                             "quran --surah 1", "settings"}) {
        Outcome r = velmira(args);
        EXPECT_EQ(r.status, 0) << args << ": " << r.err;
        std::vector<std::string> loaded = initialisedObjects(r.err);
        EXPECT_TRUE(std::any_of(loaded.begin(), loaded.end(), [](const std::string& o) { return o.find("libc.so") != std::string::npos; }))
            << args << ": the loader's account was not read";
        for (const std::string& object : loaded)
            for (const char* unwanted : {"libSDL2", "libcurl", "SDL2_mixer", "SDL2_ttf"})
                EXPECT_EQ(object.find(unwanted), std::string::npos) << args << " loads " << object;
    }
    ::unsetenv("LD_DEBUG");
}

// The application itself starts (the splash's first frame) without the sound mixer and
// libcurl: they are loaded with the first sound and the first request.
TEST(Commands, TheApplicationStartsWithoutTheMixerAndLibcurl) {
    ::setenv("LD_DEBUG", "libs", 1);
    Outcome r = velmira("--headless --frames 1");
    ::unsetenv("LD_DEBUG");
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> loaded = initialisedObjects(r.err);
    EXPECT_TRUE(std::any_of(loaded.begin(), loaded.end(), [](const std::string& o) { return o.find("libSDL2-2.0") != std::string::npos; }))
        << "the application's own libraries are in the loader's account";
    for (const std::string& object : loaded)
        for (const char* unwanted : {"libcurl", "SDL2_mixer"}) EXPECT_EQ(object.find(unwanted), std::string::npos) << "loads " << object;
}

TEST(Commands, BadArgumentsSayWhatIsWrongOnOneLineAndFail) {
    struct Case { const char* args; const char* says; };
    for (const Case& c : std::vector<Case>{
             {"times --lat 95 --lon 10", "--lat 95 lies outside -90 to 90"},
             {"times --date 2023-02-29", "is not a date"},
             {"times --bogus 1", "unknown option --bogus"},
             {"times --lat 10", "--lat and --lon go together"},
             {"times --tz 5.3", "is not a whole number of quarter hours"},
             {"times --tz 15", "--tz 15 lies outside -12 to 14"},
             {"times --zone Mars/Olympus", "is not a time zone of the system"},
             {"times --zone zone.tab", "is not a time zone of the system"},
             {"times --zone Asia/Jakarta --tz 7", "--zone and --tz exclude each other"},
             {"times --format csv", "--format csv is not one of line, table, json"},
             {"times --method 10", "--method 10 lies outside 0 to 9"},
             {"times --ics out.ics", "--ics FILE and --days N go together"},
             {"times --days 0 --ics out.ics", "--days 0 lies outside"},
             {"qibla --lat 10", "needs --lat L --lon L"},
             {"qibla --lat -91 --lon 0", "lies outside"},
             {"hijri --date 2024-13-01", "is not a date"},
             {"hijri --correction 11", "lies outside -10 to 10"},
             {"hijri --lang fr", "--lang fr is not id or en"},
             {"render-ayah --bogus 1 out.png", "unknown option --bogus"},
             {"hijri --date 0600-01-01", "before 1 Muharram 1"},
             {"times --lat 0x10 --lon 10", "--lat takes a decimal number, not \"0x10\""},
             {"qibla --lat inf --lon 10", "--lat takes a decimal number"},
             {"times --lat 12abc --lon 10", "--lat takes a decimal number"},
             {"times --days 0x10 --ics out.ics", "--days takes a whole number"},
         }) {
        Outcome r = velmira(c.args);
        EXPECT_NE(r.status, 0) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << " said: " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << " said: " << r.err;
    }
}

TEST(QiblaCommand, PrintsTheDirectionWithTwoDecimals) {
    EXPECT_EQ(velmira("qibla --lat -6.2 --lon 106.8").out, "295.16\n");
    EXPECT_EQ(velmira("qibla --lat 30.0 --lon 31.2").out, "135.87\n");
}

TEST(HijriCommand, PrintsTheDateThenTheNextHoliday) {
    EXPECT_EQ(velmira("hijri --date 2025-03-05 --calendar tabular --correction 0 --lang en").out,
              "5 Ramadan 1446\nNuzul al-Quran\n17 Ramadan 1446\n12\n");
    EXPECT_EQ(velmira("hijri --date 2024-07-08 --calendar tabular --correction 1 --lang id").out,
              "2 Muharram 1446\nHari Asyura\n10 Muharram 1446\n8\n");
    EXPECT_EQ(velmira("hijri --date 2024-07-08 --calendar tabular --lang en").out,
              "1 Muharram 1446\nIslamic New Year\n1 Muharram 1446\n0\n")
        << "the stored correction, 0 by default";
}

// 18 February 2026: Ramadan began that day by Umm al-Qura and by Muhammadiyah, the day
// after by Indonesia's government; without --calendar the stored place (Jakarta by
// default) picks MABIMS.
TEST(HijriCommand, FollowsTheCalendarChosenOrThePlacesOwn) {
    EXPECT_EQ(velmira("hijri --date 2026-02-18 --calendar mabims --lang en").out,
              "30 Shaban 1447\nFirst Day of Ramadan\n1 Ramadan 1447\n1\n");
    EXPECT_EQ(velmira("hijri --date 2026-02-18 --lang en").out, velmira("hijri --date 2026-02-18 --calendar mabims --lang en").out);
    EXPECT_EQ(velmira("hijri --date 2026-02-18 --calendar ummalqura --lang id").out.substr(0, 15), "1 Ramadan 1447\n");
    EXPECT_EQ(velmira("hijri --date 2026-03-20 --calendar khgt --lang en").out.substr(0, 15), "1 Shawwal 1447\n");
    Outcome bad = velmira("hijri --calendar lunar");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--calendar lunar is not tabular, ummalqura, mabims or khgt"), std::string::npos);
    Outcome help = velmira("hijri --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--calendar"), std::string::npos);
    EXPECT_NE(help.out.find("ummalqura"), std::string::npos);
}

TEST(TimesCommand, WritesAnICalendarFileOfTheComingDays) {
    testing_support::TempDir dir;
    std::string file = dir.file("prayers.ics");
    Outcome r = velmira("times --ics " + file + " --days 3 --date 2024-06-20 --lat 51.5 --lon -0.12 --tz 1 --method 3");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Wrote the prayer times of 3 days to " + file + "\n");
    EXPECT_EQ(velmira("times --ics " + dir.file("one.ics") + " --days 1 --lat 51.5 --lon -0.12 --tz 1").out,
              "Wrote the prayer times of 1 day to " + dir.file("one.ics") + "\n");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string ics = text.str();
    EXPECT_EQ(ics.rfind("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n", 0), 0u);
    EXPECT_NE(ics.find("END:VCALENDAR\r\n"), std::string::npos);
    std::size_t events = 0;
    for (std::size_t at = 0; (at = ics.find("BEGIN:VEVENT", at)) != std::string::npos; ++at) ++events;
    EXPECT_EQ(events, 15u);
    EXPECT_NE(ics.find("X-WR-TIMEZONE:UTC+01:00\r\n"), std::string::npos);
    // Each time at its instant: Isha of 21 June falls at 01:02 (UTC+1) of the next day.
    EXPECT_NE(ics.find("UID:20240621-isha-51.5000_-0.1200@velmira\r\nDTSTAMP:"), std::string::npos);
    EXPECT_NE(ics.find("DTSTART:20240622T000200Z\r\nSUMMARY:Isha"), std::string::npos) << ics;
    EXPECT_NE(ics.find("DTSTART:20240621T120200Z\r\nSUMMARY:Dhuhr"), std::string::npos);

    // A folder that cannot be made: its parent is the file just written.
    Outcome unwritable = velmira("times --ics " + file + "/x.ics --days 1 --lat 0 --lon 0 --tz 0");
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;
    // A folder that does not exist is not made.
    Outcome missing = velmira("times --ics " + dir.file("no/such/folder/x.ics") + " --days 1 --lat 0 --lon 0 --tz 0");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("does not exist"), std::string::npos) << missing.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("no"))) << "no folder made";
}

// The window closing, or a headless run ending, is a way out like the exit dialog:
// the settings and the prayer times reach the alarm service.
TEST(ProgramEnd, HandsThePrayerTimesOverToTheAlarmService) {
    testing_support::TempDir data;
    Outcome r = velmira("--headless --now 2026-03-05T10:00:00 --tz Asia/Jakarta --seconds 3 --data-dir " + data.path());
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(data.file("alarm-request.json"));
    std::stringstream text;
    text << in.rdbuf();
    for (const char* key : {"todayPrayersTime", "tomorrowPrayersTime", "todayPrayersUtc", "tomorrowPrayersUtc"})
        EXPECT_NE(text.str().find(key), std::string::npos) << key << " in " << text.str();
}

TEST(PrayerCalendar, SkipsTimesTheSunNeverReaches) {
    velmira::PrayerPlace svalbard{78.2f, 15.6f, ve::TimeZone::find("Arctic/Longyearbyen"), 3, 0};
    std::string ics = velmira::prayerTimesCalendar(svalbard, {2024, 6, 21}, 1, 0);
    EXPECT_NE(ics.find("SUMMARY:Dhuhr"), std::string::npos);
    EXPECT_EQ(ics.find("SUMMARY:Maghrib"), std::string::npos);
    EXPECT_NE(ics.find("DTSTAMP:19700101T000000Z"), std::string::npos);
}

}  // namespace
