#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/system_locale.h"

namespace {

TEST(SystemLocale, TheLanguageIsThePartBeforeTerritoryAndCharset) {
    struct Case { const char* locale; const char* language; };
    for (const Case& c : std::vector<Case>{{"id_ID.UTF-8", "id"}, {"en_GB@euro", "en"}, {"pt", "pt"},
                                           {"ID_id", "id"}, {"C", ""}, {"POSIX", ""}, {"C.UTF-8", ""}, {"", ""}}) {
        EXPECT_EQ(ve::languageOfLocale(c.locale), c.language) << c.locale;
    }
}

// Restores the locale variables a test changes.
class LocaleEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            saved_.emplace_back(v ? std::optional<std::string>(v) : std::nullopt);
            ::unsetenv(name);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < 3; ++i) {
            if (saved_[i]) ::setenv(kNames[i], saved_[i]->c_str(), 1);
            else ::unsetenv(kNames[i]);
        }
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(LocaleEnvironment, LcAllThenLcMessagesThenLangDecide) {
    EXPECT_EQ(ve::systemLanguageCode(), "");
    ::setenv("LANG", "id_ID.UTF-8", 1);
    EXPECT_EQ(ve::systemLanguageCode(), "id");
    ::setenv("LC_MESSAGES", "en_US.UTF-8", 1);
    EXPECT_EQ(ve::systemLanguageCode(), "en");
    ::setenv("LC_ALL", "", 1);
    EXPECT_EQ(ve::systemLanguageCode(), "en") << "an empty variable does not count";
    ::setenv("LC_ALL", "ms_MY", 1);
    EXPECT_EQ(ve::systemLanguageCode(), "ms");
}

}  // namespace
