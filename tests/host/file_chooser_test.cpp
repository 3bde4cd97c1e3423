// The desktop's file chooser: the portal's FileChooser over the session bus, answered
// by a recorded portal on a private bus; no chooser at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "alarms/bus_process.h"
#include "host/file_chooser.h"

namespace {

namespace fs = std::filesystem;

class FileChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!alarms_test::BusProcess::available()) GTEST_SKIP() << "dbus-run-session or python3-dbus is missing";
        dir_ = fs::temp_directory_path() / ("velmira-chooser-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        const char* path = std::getenv("PATH");
        savedBus_ = bus ? bus : "";
        savedPath_ = path ? path : "";
        hadBus_ = bus != nullptr;
    }
    // The chooser's session bus, and no zenity or kdialog: only the portal can answer.
    void useBus(const std::string& address) {
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        setenv("PATH", dir_.c_str(), 1);
    }
    void TearDown() override {
        if (dir_.empty()) return;
        if (hadBus_) setenv("DBUS_SESSION_BUS_ADDRESS", savedBus_.c_str(), 1);
        else unsetenv("DBUS_SESSION_BUS_ADDRESS");
        setenv("PATH", savedPath_.c_str(), 1);
        fs::remove_all(dir_);
    }
    const host::FileFilter filter{"Sound files", {"*.mp3", "*.wav"}};
    fs::path dir_;
    std::string savedBus_, savedPath_;
    bool hadBus_ = false;
};

}  // namespace

TEST_F(FileChooserTest, ThePortalsAnswerIsTheChosenFile) {
    const fs::path file = dir_ / "adzan subuh.wav";
    std::ofstream(file) << "RIFF";
    alarms_test::BusProcess portal(VELMIRA_PORTAL_SERVICE, {"--uri", "file://" + dir_.string() + "/adzan%20subuh.wav"});
    const std::string address = portal.address();
    ASSERT_FALSE(address.empty());
    useBus(address);
    const host::FileChoice choice = host::chooseFile("Choose a sound file", filter);
    EXPECT_EQ(choice.outcome, host::FileChoice::Chosen);
    EXPECT_EQ(choice.chooser, "portal");
    EXPECT_EQ(choice.path, file.string()) << "the file:// answer as a path, its %20 a space";
    const std::string asked = portal.line();
    EXPECT_NE(asked.find("\"title\": \"Choose a sound file\""), std::string::npos) << asked;
    EXPECT_NE(asked.find("[\"Sound files\", [[0, \"*.mp3\"], [0, \"*.wav\"]]]"), std::string::npos) << asked;
    EXPECT_NE(asked.find("\"modal\": true"), std::string::npos) << asked;
}

TEST_F(FileChooserTest, ClosingThePortalsChooserIsACancel) {
    alarms_test::BusProcess portal(VELMIRA_PORTAL_SERVICE, {"--cancel"});
    const std::string address = portal.address();
    ASSERT_FALSE(address.empty());
    useBus(address);
    // Through the worker, as the host runs it.
    host::FileChooser chooser;
    ASSERT_TRUE(chooser.start("Choose a sound file", filter));
    EXPECT_FALSE(chooser.start("again", filter)) << "one chooser at a time";
    host::FileChoice choice;
    for (int i = 0; i < 500 && !chooser.collect(&choice); ++i) usleep(10000);
    EXPECT_FALSE(chooser.pending());
    EXPECT_EQ(choice.outcome, host::FileChoice::Cancelled);
    EXPECT_EQ(choice.chooser, "portal");
    EXPECT_TRUE(choice.path.empty());
}

TEST_F(FileChooserTest, NoPortalAndNoChooserProgramIsSaid) {
    useBus("unix:path=" + (dir_ / "no-bus").string());
    const host::FileChoice choice = host::chooseFile("Choose a sound file", filter);
    EXPECT_EQ(choice.outcome, host::FileChoice::NoChooser);
    EXPECT_TRUE(choice.chooser.empty());
}

// Without a portal the desktop's own chooser program answers: zenity (here a stand-in
// on PATH that records its arguments and prints the user's choice, or ends with 1 for
// a cancel), run without a shell.
TEST_F(FileChooserTest, WithoutAPortalZenityAnswers) {
    const fs::path args = dir_ / "args.txt";
    for (bool chosen : {true, false}) {
        SCOPED_TRACE(chosen);
        {
            std::ofstream script(dir_ / "zenity");
            script << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> " << args.string() << "; done\n"
                   << (chosen ? "echo '/home/aisyah/Music/adzan; subuh.mp3'\n" : "exit 1\n");
        }
        fs::permissions(dir_ / "zenity", fs::perms::owner_all);
        fs::remove(args);
        useBus("unix:path=" + (dir_ / "no-bus").string());
        const host::FileChoice choice = host::chooseFile("Choose a sound file", filter);
        EXPECT_EQ(choice.chooser, "zenity");
        EXPECT_EQ(choice.outcome, chosen ? host::FileChoice::Chosen : host::FileChoice::Cancelled);
        EXPECT_EQ(choice.path, chosen ? "/home/aisyah/Music/adzan; subuh.mp3" : "");
        std::ifstream in(args);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(all, "--file-selection\n--title=Choose a sound file\n--file-filter=Sound files | *.mp3 *.wav\n");
    }
}
