#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "alarms/AlarmInstance.h"
#include "alarms/AlarmService.h"
#include "alarms/AlarmWaiter.h"
#include "alarms/alarms_fixture.h"
#include "support/temp_dir.h"

namespace alarms_test {
namespace {

using Clock = std::chrono::steady_clock;
using Wake = AlarmWaiter::Wake;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int64_t wallNow() { return static_cast<int64_t>(time(nullptr)); }

TEST(AlarmWaiter, SleepsUntilTheInstantOrWakesForTheSettingsTheZoneOrAStop) {
    testing_support::TempDir settings, zone;
    AlarmWaiter waiter(settings.path(), zone.path());

    auto start = Clock::now();
    EXPECT_EQ(waiter.waitUntil(wallNow() + 1), Wake::Timer);
    EXPECT_LE(secondsSince(start), 2.5);
    EXPECT_EQ(waiter.waitUntil(wallNow() - 10), Wake::Timer);  // already due: at once

    // The hand-over rewritten while it waits for an hour; a file it does not watch is ignored.
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ofstream(settings.file("unrelated.txt")) << "x";
        std::ofstream(settings.file("alarm-request.json")) << "{}";
    });
    start = Clock::now();
    EXPECT_EQ(waiter.waitUntil(wallNow() + 3600), Wake::SettingsChanged);
    EXPECT_LT(secondsSince(start), 3.0);
    writer.join();

    std::ofstream(zone.file("localtime")) << "TZif";
    EXPECT_EQ(waiter.waitUntil(wallNow() + 3600), Wake::ZoneChanged);

    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        waiter.requestStop();
    });
    EXPECT_EQ(waiter.waitUntil(wallNow() + 3600), Wake::Stop);
    stopper.join();
}

TEST_F(AlarmsTest, TheLoopReadsTheSettingsAgainWhenTheStoreIsRewrittenWhileItWaits) {
    storePlace(-6.175392f, 106.827153f, "Asia/Jakarta", 7, "Jakarta");
    RecordingNotifier notifier;
    RecordingSound sound;
    AlarmService service(notifier, sound);
    AlarmWaiter waiter(ve::FileUtils::instance().writablePath(), "");
    int reads = 0;
    auto read = [&] {
        ++reads;
        return readAlarmSettings();
    };
    std::thread loop([&] { runAlarmLoop(service, waiter, notifier, read, wallNow); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The application leaves its settings panel: the switches are written and flushed.
    {
        ve::UserDefault app(ve::FileUtils::instance().writablePath() + "UserDefault.sqlite");
        for (const char* key : {"fajr", "dhuhr", "asr", "maghrib"}) app.setInteger(key, 0);
        app.setString("location_name", "Jakarta Pusat");
        app.flush();
    }
    auto start = Clock::now();
    while (reads < 2 && secondsSince(start) < 5) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    waiter.requestStop();
    loop.join();
    EXPECT_GE(reads, 2);
    EXPECT_EQ(service.settings().placeName, "Jakarta Pusat");
    for (const auto& e : service.upcoming(wallNow())) EXPECT_EQ(e.prayer, Isha);
}

TEST(InstanceLock, OneServicePerUser) {
    testing_support::TempDir runtime;
    const std::string path = runtime.file("velmira-alarms.lock");
    EXPECT_EQ(runningService(path), 0);
    {
        auto first = InstanceLock::acquire(path);
        ASSERT_TRUE(first);
        long holder = 0;
        EXPECT_FALSE(InstanceLock::acquire(path, &holder));
        EXPECT_EQ(holder, static_cast<long>(getpid()));
        EXPECT_EQ(runningService(path), static_cast<long>(getpid()));
    }
    EXPECT_TRUE(InstanceLock::acquire(path));  // released with its holder
}

// Ends the service a test started, however the test ends.
struct ServiceGuard {
    std::string lock;
    ~ServiceGuard() {
        if (long pid = runningService(lock); pid > 0) kill(static_cast<pid_t>(pid), SIGTERM);
    }
};

// Runs the program with its output in a file; the exit status.
int runProgram(const std::string& command, const std::string& output) {
    return WEXITSTATUS(std::system((command + " >" + output + " 2>&1").c_str()));
}

TEST(AlarmsCommand, ASecondStartSaysSoAndEndsAndTheFirstEndsOnTerm) {
    testing_support::TempDir home;
    const std::string env = "env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR=" + home.file("run") +
                            " XDG_DATA_HOME=" + home.file("data") + " XDG_CONFIG_HOME=" + home.file("config") +
                            " VELMIRA_AUDIO_BACKEND=null ";
    std::filesystem::create_directories(home.file("run"));
    pid_t first = fork();
    if (first == 0) {
        execl("/bin/sh", "sh", "-c", ("exec " + env + VELMIRA_PROGRAM " alarms >/dev/null 2>&1").c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    const std::string lock = home.file("run/velmira-alarms.lock");
    ServiceGuard guard{lock};
    auto start = Clock::now();
    while (runningService(lock) <= 0 && secondsSince(start) < 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(runningService(lock), first);

    EXPECT_EQ(runProgram(env + VELMIRA_PROGRAM " alarms", home.file("second.txt")), 0);
    std::ifstream said(home.file("second.txt"));
    std::string line;
    std::getline(said, line);
    EXPECT_EQ(line, "velmira alarms: the alarm service runs already (process " + std::to_string(first) + ")");

    kill(first, SIGTERM);
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(runningService(lock), 0);
}

TEST(AlarmsCommand, EnableWritesTheAutostartEntryAndDisableRemovesItAndEndsTheService) {
    testing_support::TempDir home;
    std::filesystem::create_directories(home.file("run"));
    const std::string env = "env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR=" + home.file("run") +
                            " XDG_DATA_HOME=" + home.file("data") + " XDG_CONFIG_HOME=" + home.file("config") +
                            " VELMIRA_AUDIO_BACKEND=null ";
    ASSERT_EQ(runProgram(env + VELMIRA_PROGRAM " alarms --enable", home.file("out.txt")), 0);
    std::ifstream entry(home.file("config/autostart/velmira-alarms.desktop"));
    std::string text((std::istreambuf_iterator<char>(entry)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Exec=\"" + std::filesystem::canonical(VELMIRA_PROGRAM).string() + "\" alarms\n"),
              std::string::npos);
    const std::string lock = home.file("run/velmira-alarms.lock");
    ServiceGuard guard{lock};
    auto start = Clock::now();
    while (runningService(lock) <= 0 && secondsSince(start) < 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const long pid = runningService(lock);
    ASSERT_GT(pid, 0);

    ASSERT_EQ(runProgram(env + VELMIRA_PROGRAM " alarms --disable", home.file("out.txt")), 0);
    EXPECT_FALSE(std::filesystem::exists(home.file("config/autostart/velmira-alarms.desktop")));
    start = Clock::now();
    while (runningService(lock) != 0 && secondsSince(start) < 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(runningService(lock), 0);
}

TEST(AlarmsCommand, ListPrintsOneLinePerEventAndRefusesBadDays) {
    testing_support::TempDir home;
    const std::string env = "env XDG_DATA_HOME=" + home.file("data") + " XDG_CONFIG_HOME=" + home.file("config") + " ";
    ASSERT_EQ(runProgram(env + VELMIRA_PROGRAM " alarms --list --days 3", home.file("list.txt")), 0);
    std::ifstream list(home.file("list.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(list, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 14u);  // three days from now: three of each prayer, give or take one
    ASSERT_LE(lines.size(), 16u);
    for (const auto& line : lines) EXPECT_EQ(line.substr(16, 9), " +07:00  ") << line;
    EXPECT_EQ(runProgram(env + VELMIRA_PROGRAM " alarms --list --days 0", home.file("bad.txt")), 2);
    EXPECT_EQ(runProgram(env + VELMIRA_PROGRAM " alarms --loud", home.file("bad.txt")), 2);
}

}  // namespace
}  // namespace alarms_test
