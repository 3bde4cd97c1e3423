#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <random>

#include "core/GlobalVariables.h"
#include "engine/base/log.h"
#include "engine/services/file_utils.h"
#include "support/settings_sandbox.h"

namespace {

// Settings built in a store of their own, with the fixture string tables and a
// chosen desktop language.
class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        previousPaths_ = ve::FileUtils::instance().searchPaths();
        ve::FileUtils::instance().setSearchPaths({std::string(VELMIRA_TEST_FIXTURES) + "/core"});
        const char* lang = std::getenv("LANG");
        previousLang_ = lang ? lang : "";
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        i18n::getInstance()->reset();
    }
    void TearDown() override {
        ::setenv("LANG", previousLang_.c_str(), 1);
        ve::FileUtils::instance().setSearchPaths(previousPaths_);
        i18n::getInstance()->reset();
    }
    static void desktopLanguage(const char* locale) { ::setenv("LANG", locale, 1); }

    testing_support::SettingsSandbox sandbox_;
    std::vector<std::string> previousPaths_;
    std::string previousLang_;
};

TEST_F(Settings, FirstStartTakesTheLanguageOfTheDesktop) {
    struct Case { const char* locale; int language; const char* code; const char* fajr; };
    for (const Case& c : std::vector<Case>{{"id_ID.UTF-8", 0, "ina", "Subuh"}, {"en_US.UTF-8", 1, "en", "Fajr"},
                                           {"ms_MY.UTF-8", 1, "en", "Fajr"}, {"C", 1, "en", "Fajr"}}) {
        desktopLanguage(c.locale);
        i18n::getInstance()->reset();
        GlobalVariables settings;
        EXPECT_EQ(settings.language, c.language) << c.locale;
        EXPECT_EQ(i18n::getInstance()->languageCode, c.code) << c.locale;
        EXPECT_EQ(GlobalVariables::getString("fajr"), c.fajr) << c.locale;
    }
}

// Stored numbers outside their ranges are not used: each key keeps its default, with
// one log line naming it (a corrupted "hijriCorrection" once showed "25 Rabi al-Awwal
// 5645320 H"; the lowest integer as "timeZone" reached std::abs).
TEST_F(Settings, StoredValuesOutsideTheirRangesGiveTheDefaults) {
    desktopLanguage("id_ID.UTF-8");
    auto& store = sandbox_.store();
    store.setInteger("timeZone", INT_MIN);
    store.setInteger("hijriCorrection", 2000000000);
    store.setFloat("latitude", 91.5f);
    store.setFloat("longitude", 1e30f);
    store.setInteger("language", 7);
    store.setInteger("adhanSound", -3);
    store.setInteger("notifEarlier", 45);
    store.setInteger("province_id", -1);
    store.setString("timeZoneId", "../../etc/passwd");
    store.setInteger("adjustIsha", 31);
    store.setInteger("highLatitudeRule", 0);
    ve::LogCapture log;
    GlobalVariables settings;
    EXPECT_EQ(settings.timeZone, 7);
    EXPECT_EQ(settings.hijriCorrection, 0);
    EXPECT_FLOAT_EQ(settings.latitude, -6.175392f);
    EXPECT_FLOAT_EQ(settings.longitude, 106.827153f);
    EXPECT_EQ(settings.language, 0) << "the desktop's language";
    EXPECT_EQ(settings.adhanSound, 1);
    EXPECT_EQ(settings.notifEarlier, 0);
    EXPECT_EQ(settings.provinceId, 5);
    EXPECT_EQ(settings.timeZoneId, "");
    EXPECT_EQ(settings.prayerAdjustments[4], 0);
    EXPECT_EQ(settings.highLatitudeRule, 1);
    for (const char* key : {"timeZone", "hijriCorrection", "latitude", "longitude", "language", "adhanSound",
                            "notifEarlier", "province_id", "timeZoneId", "adjustIsha", "highLatitudeRule"}) {
        int lines = 0;
        for (const std::string& l : log.lines())
            if (l.find(std::string("Stored ") + key + " ") == 0) ++lines;
        EXPECT_EQ(lines, 1) << key;
    }
}

// Killed at random moments while the settings change and are saved: the store stays
// sound and no saved value is lost (20 runs).
TEST_F(Settings, KilledWhileSavingLosesNothingSaved) {
    std::mt19937 random(20261224);
    for (int run = 0; run < 20; ++run) {
        int pipeFd[2];
        ASSERT_EQ(::pipe(pipeFd), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFd[0]);
            ve::setLogSink([](const std::string&) {});
            GlobalVariables settings;
            for (int n = run * 1000000 + 1;; ++n) {
                settings.hijriCorrection = n % 21 - 10;
                settings.calculationMethod = n % 6;
                settings.locationName = "Tempat " + std::to_string(n);
                sandbox_.store().setInteger("sequence", n);
                settings.saveSetting();  // flushed when it returns
                if (::write(pipeFd[1], &n, sizeof n) != sizeof n) _exit(1);
            }
        }
        ::close(pipeFd[1]);
        ::usleep(std::uniform_int_distribution<int>(2000, 60000)(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        int last = run * 1000000, n = 0;
        while (::read(pipeFd[0], &n, sizeof n) == sizeof n) last = n;
        ::close(pipeFd[0]);

        ve::UserDefault::resetInstance();
        ve::LogCapture log;
        ve::UserDefault& store = sandbox_.store();
        EXPECT_FALSE(log.contains("damaged")) << "run " << run;
        const int stored = std::max(store.getInteger("sequence", 0), run * 1000000);
        EXPECT_GE(stored, last) << "run " << run << ": a saved value was lost";
        EXPECT_LE(stored, last + 1) << "run " << run;
        if (stored > run * 1000000) {
            EXPECT_EQ(store.getInteger("hijriCorrection", 99), stored % 21 - 10) << "run " << run;
            EXPECT_EQ(store.getString("location_name"), "Tempat " + std::to_string(stored)) << "run " << run;
        }
    }
}

TEST_F(Settings, AnEmptyStoreGivesTheDefaults) {
    desktopLanguage("id_ID.UTF-8");
    GlobalVariables settings;
    EXPECT_FLOAT_EQ(settings.latitude, -6.175392f);  // Jakarta, at Monas
    EXPECT_FLOAT_EQ(settings.longitude, 106.827153f);
    EXPECT_EQ(settings.timeZone, 7);
    EXPECT_EQ(settings.calculationMethod, 7) << "the default place's authority, Kemenag";
    EXPECT_EQ(settings.calculationMethodSource, GlobalVariables::MethodFollowsPlace);
    EXPECT_EQ(settings.juristicMethod, 0);
    EXPECT_EQ(settings.locationName, "Jakarta");
    EXPECT_EQ(settings.countryId, "ID") << "the store's default, not the constructor's empty text";
    EXPECT_EQ(settings.provinceId, 5);
    EXPECT_EQ(settings.cityId, 1);
    EXPECT_EQ(settings.adhanSound, 1);
    EXPECT_EQ(settings.notifyIsha, 1);
    EXPECT_TRUE(settings.firstRun);
    EXPECT_TRUE(settings.autoMode);
    EXPECT_TRUE(settings.adhanNotification);
    EXPECT_EQ(settings.selectedCurrency, 66);
    EXPECT_EQ(settings.fontName, "fonts/GOTHIC.ttf");
    EXPECT_EQ(settings.textColor, (ve::Color3B{29, 51, 0}));
    ASSERT_EQ(settings.hijriMonthKeys.size(), 12u);
    EXPECT_EQ(settings.hijriMonthKeys.front(), "month1");
    EXPECT_EQ(settings.gregorianMonthKeys.back(), "gmonth12");
    EXPECT_EQ(settings.dayKeys, (std::vector<std::string>{"day0", "day1", "day2", "day3", "day4", "day5", "day6"}));
}

TEST_F(Settings, SavedSettingsComeBackAndFirstRunIsStoredAsFalse) {
    {
        GlobalVariables settings;
        settings.latitude = 51.5f;
        settings.longitude = -0.12f;
        settings.timeZone = 1;
        settings.calculationMethod = 3;
        settings.notifyAsr = 0;
        settings.notifEarlier = -10;
        settings.hijriCorrection = -2;
        settings.locationName = "London";
        settings.countryId = "GB";
        settings.autoMode = false;
        settings.selectedCurrency = 12;
        settings.saveSetting();
        EXPECT_TRUE(settings.firstRun) << "the field keeps its value until the next load";
    }
    ve::UserDefault::resetInstance();  // read back from the file, as a new process would
    EXPECT_FALSE(sandbox_.store().getBool("firstRun", true));
    EXPECT_EQ(sandbox_.store().getInteger("asr", 1), 0);
    GlobalVariables settings;
    EXPECT_FLOAT_EQ(settings.latitude, 51.5f);
    EXPECT_EQ(settings.timeZone, 1);
    EXPECT_EQ(settings.calculationMethod, 3);
    EXPECT_EQ(settings.notifEarlier, -10);
    EXPECT_EQ(settings.hijriCorrection, -2);
    EXPECT_EQ(settings.locationName, "London");
    EXPECT_EQ(settings.countryId, "GB");
    EXPECT_FALSE(settings.autoMode);
    EXPECT_TRUE(settings.firstRun) << "construction sets it again; the screens load before testing it";
    EXPECT_EQ(settings.selectedCurrency, 66) << "construction overrides the loaded currency";
    settings.loadSetting();
    EXPECT_FALSE(settings.firstRun);
    EXPECT_EQ(settings.selectedCurrency, 12);
}

TEST_F(Settings, ANegativeStoredLanguageReadsAsIndonesian) {
    desktopLanguage("en_US.UTF-8");
    sandbox_.store().setInteger("language", -3);
    GlobalVariables settings;
    EXPECT_EQ(settings.language, 0);
    EXPECT_EQ(i18n::getInstance()->languageCode, "ina");
}

TEST_F(Settings, LanguageTwoIsMalayWithTheEnglishTexts) {
    sandbox_.store().setInteger("language", 2);
    GlobalVariables settings;
    EXPECT_EQ(i18n::getInstance()->languageCode, "may");
    EXPECT_EQ(GlobalVariables::getString("fajr"), "Fajr") << "no Malay table: the English one";
}

TEST_F(Settings, ALanguageSwitchDropsTheOtherLanguagesTexts) {
    desktopLanguage("en_US.UTF-8");
    GlobalVariables settings;
    const std::string english = GlobalVariables::getString("fajr");
    for (int language : {0, 1, 0, 1}) {
        settings.language = language;
        settings.refreshLanguage();
        if (language == 1) EXPECT_EQ(GlobalVariables::getString("fajr"), english);
        else EXPECT_NE(GlobalVariables::getString("fajr"), english);
    }
}

TEST_F(Settings, PrayerLabelsFollowTheOrderOfTheLine) {
    desktopLanguage("id_ID.UTF-8");
    GlobalVariables settings;
    EXPECT_EQ(settings.getPrayerLabel(3),
              (std::vector<std::string>{"Imsak", "Subuh", "Dzuhur", "Ashar", "Maghrib", "Isya"}));
    EXPECT_STREQ(GlobalVariables::getClassName(), "org/velmira/host/VelmiraActivity");
}

}  // namespace
