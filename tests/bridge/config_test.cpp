#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/log.h"
#include "engine/services/config.h"
#include "support/temp_dir.h"

namespace {

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        config().define({
            {"test.address", "builtin://place", "an address"},
            {"test.count", "3", "a number"},
            {"test.api_key", "", "a key", true},
        });
    }
    void TearDown() override {
        config().resetForTesting();
        for (auto* n : {"test.address", "test.count", "test.api_key"}) ::unsetenv(ve::Config::environmentName(n).c_str());
    }
    static ve::Config& config() { return ve::Config::instance(); }
    static void writeFile(const std::string& path, const std::string& text, mode_t mode) {
        std::ofstream(path) << text;
        ::chmod(path.c_str(), mode);
    }
};

TEST_F(ConfigTest, ProgramThenEnvironmentThenFileThenDefault) {
    testing_support::TempDir dir;
    EXPECT_EQ(config().get("test.address"), "builtin://place");
    writeFile(dir.file("velmira.conf"), "test.address = https://file.example\n", 0600);
    ASSERT_TRUE(config().loadFile(dir.file("velmira.conf")));
    EXPECT_EQ(config().get("test.address"), "https://file.example");
    ::setenv("VELMIRA_TEST_ADDRESS", "https://env.example", 1);
    EXPECT_EQ(config().get("test.address"), "https://env.example");
    config().set("test.address", "https://set.example");
    EXPECT_EQ(config().get("test.address"), "https://set.example");
    config().clear("test.address");
    EXPECT_EQ(config().get("test.address"), "https://env.example");
    ::unsetenv("VELMIRA_TEST_ADDRESS");
    ::setenv("VELMIRA_TEST_ADDRESS", "", 1);
    EXPECT_EQ(config().get("test.address"), "") << "an empty variable still overrides: it switches a service off";
}

TEST_F(ConfigTest, FileLinesCommentsQuotesAndFaults) {
    testing_support::TempDir dir;
    writeFile(dir.file("c.conf"),
              "# comment\n"
              "\n"
              "   test.count=7   \n"
              "test.address = \"  spaced # kept  \"\n"
              "this line has no equals sign\n"
              "test.unknown = 1\n",
              0600);
    ve::LogCapture logs;
    EXPECT_FALSE(config().loadFile(dir.file("c.conf"))) << "a malformed line is reported";
    EXPECT_EQ(config().getInt("test.count", 0), 7);
    EXPECT_EQ(config().get("test.address"), "  spaced # kept  ");
    std::vector<std::string> problems = config().problems();
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                            [](const std::string& p) { return p.find("c.conf:5") != std::string::npos; }));
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const std::string& p) {
        return p.find("c.conf:6 names no setting: test.unknown; not used") != std::string::npos;
    }));
    EXPECT_TRUE(config().loadFile(dir.file("absent.conf"))) << "no file is the normal case";
    EXPECT_EQ(config().getInt("test.count", 0), 3) << "the earlier file's values are gone";
}

// A value of the wrong kind or range, a name given twice, a settings file that is a
// folder: each is marked with its reason, reported once, and the default is used.
TEST_F(ConfigTest, UnfitValuesAreMarkedReportedAndNotUsed) {
    config().define({{"test.seconds", "60", "seconds", false, ve::SettingSpec::Kind::Number, 0.1, 3600},
                     {"test.switch", "true", "a switch", false, ve::SettingSpec::Kind::Boolean},
                     {"test.backend", "auto", "a choice", false, ve::SettingSpec::Kind::Choice, 0, 0,
                      {"auto", "sdl", "null"}}});
    testing_support::TempDir dir;
    writeFile(dir.file("c.conf"),
              "test.seconds = abc\n"
              "test.switch = maybe\n"
              "test.backend = loud\n"
              "test.address = one\n"
              "test.address = two\n"
              "bad\x01\x1b[31mname" + std::string(300, 'k') + " = 1\n",
              0600);
    ve::LogCapture logs;
    config().loadFile(dir.file("c.conf"));
    EXPECT_DOUBLE_EQ(config().getDouble("test.seconds", -1), 60);
    EXPECT_TRUE(config().getBool("test.switch", false));
    EXPECT_EQ(config().get("test.backend"), "auto");
    EXPECT_EQ(config().get("test.address"), "builtin://place") << "neither of the two is used: the default";
    const std::string described = config().describe();
    for (const char* why : {"! abc from", "not a number", "not true or false", "not one of auto, sdl, null",
                            "test.address is given twice", "(lines 4 and 5)"})
        EXPECT_NE(described.find(why), std::string::npos) << why << " in\n" << described;
    config().reportProblems();
    EXPECT_EQ(std::count_if(logs.lines().begin(), logs.lines().end(),
                            [](const std::string& l) { return l.rfind("Warning: setting", 0) == 0; }),
              5)
        << "the four unfit values and the name of no setting";
    for (const std::string& l : logs.lines()) {
        EXPECT_EQ(l.find('\x1b'), std::string::npos) << "control bytes are escaped";
        EXPECT_LT(l.size(), 400u) << "a huge name is cut";
    }
    config().set("test.seconds", "inf");
    EXPECT_DOUBLE_EQ(config().getDouble("test.seconds", -1), 60) << "inf is no number of seconds";
    config().set("test.seconds", "1e9");
    EXPECT_DOUBLE_EQ(config().getDouble("test.seconds", -1), 60) << "outside the range";
    config().clear("test.seconds");

    std::filesystem::create_directories(dir.file("folder.conf"));
    EXPECT_FALSE(config().loadFile(dir.file("folder.conf")));
    const auto problems = config().problems();
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find("is a folder"), std::string::npos);
}

TEST_F(ConfigTest, NumbersAndSwitchesFallBackOnBadValues) {
    struct Case { std::string value; int i; double d; bool b; };
    const std::vector<Case> cases = {
        {"12", 12, 12, true},  // not a switch word: the fallback (true)
        {" 0 ", 0, 0, false},
        {"2.5", -1, 2.5, true},
        {"twelve", -1, -1, true},
        {"", -1, -1, true},
        {"99999999999", -1, 99999999999.0, true},
        {"off", -1, -1, false},
        {"Yes", -1, -1, true},
        {"0x10", -1, -1, true},  // decimal only, never 16
        {"inf", -1, -1, true},
        {"1e3", -1, 1000, true},
    };
    for (auto& c : cases) {
        config().set("test.count", c.value);
        EXPECT_EQ(config().getInt("test.count", -1), c.i) << c.value;
        EXPECT_DOUBLE_EQ(config().getDouble("test.count", -1), c.d) << c.value;
        EXPECT_EQ(config().getBool("test.count", true), c.b) << c.value;
    }
}

TEST_F(ConfigTest, SecretsAreNeverShownAndNotTakenFromASharedFile) {
    testing_support::TempDir dir;
    const std::string key = "AIzaSyD-0123456789abcdefghijklmnopqrstu";
    writeFile(dir.file("shared.conf"), "test.api_key = " + key + "\n", 0644);
    ve::LogCapture logs;
    config().loadFile(dir.file("shared.conf"));
    EXPECT_EQ(config().get("test.api_key"), "") << "other users could read it";
    EXPECT_TRUE(logs.contains("chmod 600"));
    ::chmod(dir.file("shared.conf").c_str(), 0600);
    config().loadFile(dir.file("shared.conf"));
    EXPECT_EQ(config().get("test.api_key"), key);

    std::string shown = config().describe();
    EXPECT_EQ(shown.find(key), std::string::npos);
    EXPECT_NE(shown.find("test.api_key = ***  (file)"), std::string::npos) << shown;
    EXPECT_EQ(config().sampleFile().find(key), std::string::npos);
    EXPECT_EQ(config().redact("GET /x?key=" + key + "&k2=" + key), "GET /x?key=***&k2=***");
    for (auto& line : logs.lines()) EXPECT_EQ(line.find(key), std::string::npos) << line;
}

TEST_F(ConfigTest, EnvironmentNames) {
    EXPECT_EQ(ve::Config::environmentName("service.place_search-key"), "VELMIRA_SERVICE_PLACE_SEARCH_KEY");
    ::setenv("VELMIRA_TEST_COUNT", "41", 1);
    EXPECT_EQ(config().getInt("test.count", 0), 41);
    EXPECT_NE(config().describe().find("test.count = 41  (environment VELMIRA_TEST_COUNT)"), std::string::npos);
}

}  // namespace
