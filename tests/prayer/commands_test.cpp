// The prayer commands run as a user runs them: the program in a child process.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "alarms/AlarmInstance.h"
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

// "velmira settings" marks every line of the settings file it cannot use, with the reason.
TEST(SettingsCommand, MarksEveryUnusableLineWithItsReason) {
    testing_support::TempDir dir;
    const std::string file = dir.file("velmira.conf");
    std::ofstream(file) << "bogus.name = 1\n"
                           "service.geocode\n"
                           "service.overpass = abc\x01" "def\n"
                        << std::string(10000, 'n') << " = 1\n"
                        << "service.place_search_key = s3cr3t-key\n"
                           "location.position = 91,200\n"
                           "alarm.late_minutes = -5\n"
                           "http.timeout = 0x10\n"
                           "http.ca_file = " << dir.file("no-such-ca.pem") << "\n";
    ::chmod(file.c_str(), 0644);
    ::setenv("VELMIRA_CONFIG", file.c_str(), 1);
    const Outcome r = velmira("settings");
    ::unsetenv("VELMIRA_CONFIG");
    EXPECT_EQ(r.status, 0) << r.err;
    struct Mark { const char* what; std::string says; };
    const Mark marks[] = {
        {"a name of no setting", file + ":1 names no setting: bogus.name; not used"},
        {"a line without a value", file + ":2 is not \"name = value\""},
        {"control bytes", "! abc\\x01def from " + file + ": holds control characters"},
        {"a 10,000-character name", ":4 names no setting: nnnnnnnnnn"},
        {"its length", "(10000 characters); not used"},
        {"a secret others can read", ":5 holds the secret service.place_search_key but other users can read the file"},
        {"the remedy", "chmod 600 " + file},
        {"a position off the globe", "! 91,200 from " + file + ": not \"latitude,longitude\" within"},
        {"a negative delay", "! -5 from " + file + ": outside 0 to 1440"},
        {"a hexadecimal number", "! 0x10 from " + file + ": not a number"},
        {"a CA file that does not exist", "no-such-ca.pem from " + file + ": no file that can be read"},
    };
    for (const Mark& m : marks) EXPECT_NE(r.out.find(m.says), std::string::npos) << m.what << " in\n" << r.out.substr(0, 4000);
    EXPECT_EQ(r.out.find("s3cr3t-key"), std::string::npos) << "a secret is never shown";
    EXPECT_EQ(r.out.find(std::string(200, 'n')), std::string::npos) << "a huge name is cut";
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

// The calendar goes where the user points: "-" is the standard output, a link is
// followed, a folder or a named pipe is refused with a failing status.
TEST(TimesCommand, TheCalendarFileIsWrittenIntoOrRefused) {
    testing_support::TempDir dir;
    const std::string place = " --days 2 --date 2024-06-20 --lat 51.5 --lon -0.12 --tz 1";
    Outcome out = velmira("times --ics -" + place);
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.out.rfind("BEGIN:VCALENDAR\r\n", 0), 0u) << "only the calendar on the standard output";
    std::filesystem::create_directory(dir.file("folder"));
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    std::ofstream(dir.file("real.ics")) << "old";
    std::filesystem::create_symlink("real.ics", dir.file("link.ics"));
    EXPECT_EQ(velmira("times --ics " + dir.file("link.ics") + place).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.ics")));
    std::ifstream written(dir.file("real.ics"));
    std::string first;
    std::getline(written, first);
    EXPECT_EQ(first, "BEGIN:VCALENDAR\r");
    for (const char* bad : {"folder", "pipe"}) {
        Outcome r = velmira("times --ics " + dir.file(bad) + place);
        EXPECT_EQ(r.status, 1) << bad;
        EXPECT_NE(r.err.find(std::string("cannot write ") + dir.file(bad) + ": it is a"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("pipe")));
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

// One application per data folder: while one holds it, a headless run on it says so and
// fails, and the commands, which only read, still run. The folder is free again after.
TEST(ProgramStart, ADataFolderInUseRefusesASecondApplicationButNotTheCommands) {
    testing_support::TempDir data;
    const std::string run = "--headless --frames 1 --data-dir " + data.path();
    {
        auto first = velmira::alarms::InstanceLock::acquire(data.file("velmira.lock"));  // as a running window holds it
        ASSERT_NE(first, nullptr);
        Outcome second = velmira(run);
        EXPECT_EQ(second.status, 1);
        EXPECT_NE(second.err.find("the data folder " + data.path() + " is in use by another Velmira (process " +
                                  std::to_string(::getpid()) + ")"),
                  std::string::npos)
            << second.err;
        EXPECT_EQ(velmira("times --lat -6.2 --lon 106.8 --tz 7").status, 0) << "the commands only read";
    }
    Outcome after = velmira(run);
    EXPECT_EQ(after.status, 0) << after.err;
}

// A second start of the window on a folder in use brings the running window to the
// front and ends; the first goes on (SDL's off-screen video driver stands in for a desktop).
TEST(ProgramStart, ASecondWindowOnAFolderInUseBringsTheFirstToTheFront) {
    testing_support::TempDir data;
    const std::string env = "SDL_VIDEODRIVER=offscreen VELMIRA_AUDIO_BACKEND=null ";
    FILE* first = ::popen((env + VELMIRA_PROGRAM " --seconds 2 --data-dir " + data.path() + " 2>&1").c_str(), "r");
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 200 && velmira::alarms::runningService(data.file("velmira.lock")) <= 0; ++i) ::usleep(20000);
    const long holder = velmira::alarms::runningService(data.file("velmira.lock"));
    ASSERT_GT(holder, 0) << "the first window holds its folder";
    const Outcome second = velmira("--data-dir " + data.path());  // XDG_DATA_HOME of its own: a window start
    EXPECT_EQ(second.status, 0);
    EXPECT_NE(second.err.find("(process " + std::to_string(holder) + "); its window was brought to the front"),
              std::string::npos)
        << second.err;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, first)) {}
    const int status = ::pclose(first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first window ran on to its end";
    std::ifstream log(data.file("velmira.log"));
    const std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("Window: brought to the front at another start's request"), std::string::npos);
}

// A small file system of the test's own (mounting one needs the right to); unmounted at the end.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const std::string& at) : at_(at) {
        mounted_ = std::system(("mount -t tmpfs -o size=256k tmpfs '" + at + "' 2>/dev/null").c_str()) == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) std::system(("umount '" + at_ + "'").c_str());
    }
    bool mounted() const { return mounted_; }
    bool readOnly() { return std::system(("mount -o remount,ro '" + at_ + "' 2>/dev/null").c_str()) == 0; }

private:
    std::string at_;
    bool mounted_ = false;
};

// Settings that cannot be saved are never a silent success: a headless run on a full
// disk or a read-only folder says why on the terminal and fails.
TEST(ProgramEnd, SettingsThatCannotBeSavedFailTheRunAndSayWhy) {
    testing_support::TempDir dir;
    std::filesystem::create_directory(dir.file("disk"));
    SmallFileSystem disk(dir.file("disk"));
    if (!disk.mounted()) GTEST_SKIP() << "this user cannot mount a small file system: the full and read-only disks are not tried";
    const std::string data = dir.file("disk/data");
    const std::string start = "--headless --now 2026-03-05T10:00:00 --tz Asia/Jakarta --data-dir " + data;
    const std::string run = start + " --frames 2";
    Outcome first = velmira(run);
    ASSERT_EQ(first.status, 0) << first.err;
    {
        // The disk filled up by another file: the store's next commit finds no room.
        std::ofstream filler(dir.file("disk/filler"), std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {}
    }
    Outcome full = velmira(run);
    EXPECT_EQ(full.status, 4);
    EXPECT_NE(full.err.find("Settings cannot be saved: the disk of the folder " + data + " is full"), std::string::npos)
        << full.err;
    std::filesystem::remove(dir.file("disk/filler"));
    ASSERT_TRUE(disk.readOnly());
    // Past the splash: the window's notice is up over the home screen.
    Outcome readOnly = velmira(start + " --seconds 4 --dump-at-end " + dir.file("scene.json"));
    EXPECT_EQ(readOnly.status, 4);
    const std::string message = "Settings cannot be saved: the folder " + data + " is read-only";
    EXPECT_NE(readOnly.err.find(message), std::string::npos) << readOnly.err;
    std::ifstream dump(dir.file("scene.json"));
    const std::string scene((std::istreambuf_iterator<char>(dump)), {});
    EXPECT_NE(scene.find(message + "."), std::string::npos) << "the notice in the window";
}

TEST(PrayerCalendar, SkipsTimesTheSunNeverReaches) {
    velmira::PrayerPlace svalbard{78.2f, 15.6f, ve::TimeZone::find("Arctic/Longyearbyen"), 3, 0};
    std::string ics = velmira::prayerTimesCalendar(svalbard, {2024, 6, 21}, 1, 0);
    EXPECT_NE(ics.find("SUMMARY:Dhuhr"), std::string::npos);
    EXPECT_EQ(ics.find("SUMMARY:Maghrib"), std::string::npos);
    EXPECT_NE(ics.find("DTSTAMP:19700101T000000Z"), std::string::npos);
}

}  // namespace
