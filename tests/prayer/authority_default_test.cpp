// The method follows the place's country while the user has never chosen one; a
// choice is kept whatever the place; a store of an earlier version keeps its times.
#include <gtest/gtest.h>

#include "core/GlobalVariables.h"
#include "prayer/CalculationMethods.h"
#include "prayer/PrayerTimes.h"
#include "support/settings_sandbox.h"

namespace {

using testing_support::SettingsSandbox;

TEST(AuthorityMethod, EachCountryGetsItsAuthoritysMethod) {
    const struct { const char* country; int method; } kCases[] = {
        {"ID", PrayerTimes::Kemenag},   {"MY", PrayerTimes::JAKIM},     {"SG", PrayerTimes::MUIS},
        {"BN", PrayerTimes::JAKIM},     {"SA", PrayerTimes::UmmAlQura}, {"AE", PrayerTimes::UmmAlQura},
        {"KW", PrayerTimes::UmmAlQura}, {"QA", PrayerTimes::UmmAlQura}, {"BH", PrayerTimes::UmmAlQura},
        {"OM", PrayerTimes::UmmAlQura}, {"EG", PrayerTimes::Egyptian},  {"PK", PrayerTimes::Karachi},
        {"IN", PrayerTimes::Karachi},   {"BD", PrayerTimes::Karachi},   {"AF", PrayerTimes::Karachi},
        {"US", PrayerTimes::ISNA},      {"CA", PrayerTimes::ISNA},      {"GB", PrayerTimes::MWL},
        {"TR", PrayerTimes::MWL},       {"YE", PrayerTimes::MWL},       {"", PrayerTimes::MWL},
    };
    for (const auto& c : kCases) EXPECT_EQ(authorityMethod(c.country), c.method) << c.country;
}

TEST(AuthorityMethod, TheZoneTableNamesTheCountryOfAZone) {
    EXPECT_EQ(zoneCountry("Asia/Jakarta"), "ID");
    EXPECT_EQ(zoneCountry("Asia/Makassar"), "ID");
    EXPECT_EQ(zoneCountry("Asia/Kuching"), "MY");
    EXPECT_EQ(zoneCountry("America/Toronto"), "CA");
    EXPECT_EQ(zoneCountry("Asia/Jakart"), "") << "a prefix is not a zone";
    EXPECT_EQ(zoneCountry("Etc/GMT-7"), "");
    EXPECT_EQ(zoneCountry(""), "");
}

// What loadSetting makes of a store: the place's country (chosen, or the automatic
// place's zone's) decides while no method was chosen.
TEST(AuthorityMethod, AFirstStartFollowsThePlace) {
    const struct {
        bool automatic;
        const char* country;
        const char* zone;
        int method;
    } kPlaces[] = {
        {false, "ID", "Asia/Jayapura", PrayerTimes::Kemenag}, {false, "MY", "Asia/Kuala_Lumpur", PrayerTimes::JAKIM},
        {false, "SG", "Asia/Singapore", PrayerTimes::MUIS},   {false, "EG", "Africa/Cairo", PrayerTimes::Egyptian},
        {true, "ID", "Europe/London", PrayerTimes::MWL},      {true, "ID", "America/Chicago", PrayerTimes::ISNA},
        {true, "ID", "Asia/Karachi", PrayerTimes::Karachi},   {true, "ID", "", PrayerTimes::Kemenag},
        {true, "MY", "Asia/Riyadh", PrayerTimes::UmmAlQura},
    };
    for (const auto& p : kPlaces) {
        SettingsSandbox sandbox;
        sandbox.store().setBool("isAutoMode", p.automatic);
        sandbox.store().setString("country_id", p.country);
        sandbox.store().setString("timeZoneId", p.zone);
        GlobalVariables& settings = *GlobalVariables::getInstance();
        settings.loadSetting();
        EXPECT_EQ(settings.calculationMethodSource, GlobalVariables::MethodFollowsPlace) << p.zone;
        EXPECT_EQ(settings.calculationMethod, p.method) << p.country << " " << p.zone;
        EXPECT_EQ(storedMethodInForce(), p.method) << "what the times and the alarms read";
    }
}

TEST(AuthorityMethod, AChosenMethodIsKeptWhateverThePlace) {
    SettingsSandbox sandbox;
    sandbox.store().setString("country_id", "ID");
    sandbox.store().setBool("isAutoMode", false);
    {
        GlobalVariables settings;
        settings.loadSetting();
        settings.calculationMethod = PrayerTimes::MWL;  // chosen in the settings list
        settings.saveSetting();
    }
    EXPECT_EQ(sandbox.store().getInteger("calculationMethodSource", -1), GlobalVariables::MethodChosen);
    sandbox.store().setString("country_id", "SA");
    GlobalVariables settings;
    settings.loadSetting();
    EXPECT_EQ(settings.calculationMethod, PrayerTimes::MWL);
    EXPECT_EQ(storedMethodInForce(), PrayerTimes::MWL);
}

TEST(AuthorityMethod, AStoreThatFollowsThePlaceStoresTheMethodInForce) {
    SettingsSandbox sandbox;
    sandbox.store().setBool("isAutoMode", false);
    sandbox.store().setString("country_id", "ID");
    GlobalVariables settings;
    settings.loadSetting();
    settings.countryId = "MY";  // another place chosen; the method was not touched
    settings.saveSetting();
    EXPECT_EQ(sandbox.store().getInteger("calculationMethodSource", -1), GlobalVariables::MethodFollowsPlace);
    EXPECT_EQ(sandbox.store().getInteger("calculationMethod", -1), PrayerTimes::JAKIM);
}

// Earlier versions stored the method without saying whether it was chosen: the old
// default (5) is kept until the user decides, any other value was a choice.
TEST(AuthorityMethod, AStoreOfAnEarlierVersionKeepsItsTimes) {
    const struct { int stored; int source; } kCases[] = {
        {PrayerTimes::Egyptian, GlobalVariables::MethodKeptFromEarlierVersion},
        {PrayerTimes::MWL, GlobalVariables::MethodChosen},
    };
    for (const auto& c : kCases) {
        SettingsSandbox sandbox;
        sandbox.store().setBool("isAutoMode", false);
        sandbox.store().setString("country_id", "ID");
        sandbox.store().setInteger("calculationMethod", c.stored);
        GlobalVariables settings;
        settings.loadSetting();
        EXPECT_EQ(settings.calculationMethodSource, c.source) << c.stored;
        EXPECT_EQ(settings.calculationMethod, c.stored);
        EXPECT_EQ(storedMethodInForce(), c.stored);
        settings.saveSetting();
        EXPECT_EQ(sandbox.store().getInteger("calculationMethodSource", -1), c.source) << "recorded";
    }
}

}  // namespace

namespace {

// A place chosen in the session brings its authority's method at once, without a load.
TEST(AuthorityMethod, TheMethodInForceFollowsAPlaceChosenInTheSession) {
    SettingsSandbox sandbox;
    sandbox.store().setBool("isAutoMode", false);
    sandbox.store().setString("country_id", "ID");
    GlobalVariables settings;
    settings.loadSetting();
    EXPECT_EQ(settings.methodInForce(), PrayerTimes::Kemenag);
    settings.countryId = "SG";
    EXPECT_EQ(settings.methodInForce(), PrayerTimes::MUIS);
    settings.calculationMethodSource = GlobalVariables::MethodChosen;
    EXPECT_EQ(settings.methodInForce(), PrayerTimes::Kemenag) << "a chosen method stays";
}

}  // namespace
