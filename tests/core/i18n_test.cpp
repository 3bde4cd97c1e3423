#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/i18n.h"
#include "engine/base/log.h"
#include "engine/services/file_utils.h"
#include "support/temp_dir.h"

namespace {

// String tables of a test: fixture files copied into a folder of its own, which
// is the only search path while the test runs.
class StringTables : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = ve::FileUtils::instance().searchPaths();
        for (const char* name : {"string_ina.plist", "string_en.plist"})
            std::filesystem::copy_file(std::string(VELMIRA_TEST_FIXTURES) + "/core/" + name, dir_.file(name));
        ve::FileUtils::instance().setSearchPaths({dir_.path()});
        tables_.reset();
        tables_.setLanguage("ina");
    }
    void TearDown() override { ve::FileUtils::instance().setSearchPaths(previous_); }

    void switchTo(const std::string& code) {
        tables_.reset();
        tables_.setLanguage(code);
        tables_.loadProperty("string");
    }

    testing_support::TempDir dir_;
    std::vector<std::string> previous_;
    i18n tables_;
};

TEST_F(StringTables, SwitchingLanguagesResetFirstShowsEachLanguage) {
    switchTo("ina");
    EXPECT_EQ(tables_.getString("fajr"), "Subuh");
    switchTo("en");
    EXPECT_EQ(tables_.getString("fajr"), "Fajr");
    EXPECT_EQ(tables_.getString("only_ina"), "") << "reset drops the keys of the previous table";
    switchTo("ina");
    EXPECT_EQ(tables_.getString("fajr"), "Subuh");
    EXPECT_EQ(tables_.loadedFiles, std::vector<std::string>{"string_ina.plist"});
}

TEST_F(StringTables, WithoutResetATableMergedEarlierIsNotMergedAgain) {
    tables_.loadProperty("string");  // ina
    tables_.setLanguage("en");
    tables_.loadProperty("string");
    EXPECT_EQ(tables_.getString("fajr"), "Fajr");
    EXPECT_EQ(tables_.getString("only_ina"), "hanya di tabel Indonesia") << "merging never removes keys";
    tables_.setLanguage("ina");
    tables_.loadProperty("string");
    EXPECT_EQ(tables_.getString("fajr"), "Fajr") << "string_ina.plist was merged already";
}

TEST_F(StringTables, ATableIsReadOnceUntilReset) {
    tables_.loadProperty("string");
    std::ofstream(dir_.file("string_ina.plist")) << "<plist><dict><key>fajr</key><string>changed</string></dict></plist>";
    tables_.loadProperty("string");
    EXPECT_EQ(tables_.getString("fajr"), "Subuh");
    switchTo("ina");
    EXPECT_EQ(tables_.getString("fajr"), "changed");
}

TEST_F(StringTables, MissingKeysAndTablesGiveEmptyTexts) {
    ve::LogCapture log;
    tables_.setLanguage("may");
    tables_.loadProperty("string");
    EXPECT_TRUE(tables_.dictionary.empty());
    EXPECT_TRUE(log.contains("string_may.plist"));
    tables_.setLanguage("ina");
    tables_.loadProperty("string");
    EXPECT_EQ(tables_.getString("no_such_key"), "") << "not the key itself";

    std::ofstream(dir_.file("broken_ina.plist")) << "<plist><dict><key>x</key>";
    tables_.loadProperty("broken");
    EXPECT_EQ(tables_.getString("x"), "");
}

}  // namespace
