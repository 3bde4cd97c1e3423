// The manual location of the home screen over the real place tables: countries, the
// province lists of Indonesia, Malaysia, Singapore and Brunei, the initial letters of
// every other country, and the cities.
#include "home/home_fixture.h"

#include "core/Function.h"
#include "prayer/CitiesFunction.h"
#include "prayer/FunctionDaily.h"

using namespace home_test;

namespace {

class ManualLocation : public HomeTest {
protected:
    void openManualPanel() {
        start("2026-03-05T10:00:00");
        openSettings();
        tap("lokasiButton");
        settle();
        tap("buttonManual");
        settle();
        ASSERT_EQ(home()->menuMode, 5);
    }
    int rowOf(const std::string& label) {
        auto rows = listRows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == label) return static_cast<int>(i);
        ADD_FAILURE() << "no row " << label;
        return -1;
    }
    void pick(const char* button, const std::string& row) {
        tap(button);
        settle();
        ASSERT_NE(listDialog(), nullptr) << button;
        choose(rowOf(row));
    }
    std::string fajrNow() { return Function::splitString(FunctionDaily::getPrayersTime(0), '|')[1]; }
};

}  // namespace

TEST_F(ManualLocation, TheSavedChoiceIsOnTheButtonsWhenThePanelOpens) {
    openManualPanel();
    EXPECT_EQ(textOf("countryButton"), "-") << "in the automatic mode the saved choice is not the place";

    store().setBool("isAutoMode", false);
    store().setString("country_id", "ID");
    store().setInteger("province_id", 5);
    store().setInteger("city_id", 1);
    openManualPanel();
    EXPECT_EQ(textOf("countryButton"), "Indonesia");
    EXPECT_EQ(textOf("provinceButton"), "DKI Jakarta");
    EXPECT_EQ(textOf("cityButton"), CitiesFunction::getCities("ID", 5)->at(1)->name);
    EXPECT_EQ(textOf("provinceLabel"), "Provinsi");
    tap("countryButton");
    settle();
    auto rows = listRows();
    EXPECT_EQ(rows.size(), FunctionDaily::getCountry()->count());
    EXPECT_EQ(rows[static_cast<size_t>(listDialog()->selectedIndex)], "Indonesia");
}

TEST_F(ManualLocation, CountriesWithProvinceLists) {
    struct Case { const char* country; size_t provinces; const char* province; const char* zone; float hours; };
    const std::vector<Case> cases = {
        {"Indonesia", 33, "Jawa Barat", "Asia/Jakarta", 7},
        {"Indonesia", 33, "Bali", "Asia/Makassar", 8},
        {"Indonesia", 33, "Papua", "Asia/Jayapura", 9},
        {"Malaysia", 16, "Sabah", "Asia/Kuala_Lumpur", 8},
        {"Singapore", 1, "Singapura", "Asia/Singapore", 8},
        {"Brunei Darussalam", 4, "Tutong", "Asia/Brunei", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.country) + " / " + c.province);
        openManualPanel();
        pick("countryButton", c.country);
        MainScene* h = home();
        const std::string id = h->selectedCountry->id;
        // The first province is offered; the city is asked for, the place not yet changed.
        auto provinces = CitiesFunction::getProvince(id.c_str());
        EXPECT_EQ(textOf("provinceButton"), provinces->at(0)->name);
        EXPECT_EQ(textOf("cityButton"), "Pilih kota");
        EXPECT_EQ(textOf("provinceLabel"), "Provinsi");

        tap("provinceButton");
        settle();
        EXPECT_EQ(listRows().size(), c.provinces);
        EXPECT_EQ(listDialog()->selectedIndex, 0);
        const int provinceRow = rowOf(c.province);
        choose(provinceRow);
        auto cities = CitiesFunction::getCities(id.c_str(), provinceRow);
        ASSERT_FALSE(cities->empty());
        EXPECT_EQ(textOf("cityButton"), "Pilih kota");

        tap("cityButton");
        settle();
        std::vector<std::string> expected;
        for (CityEntity* city : *cities) expected.push_back(city->name);
        EXPECT_EQ(listRows(), expected);
        const size_t last = cities->count() - 1;
        choose(static_cast<int>(last));
        CityEntity* chosen = cities->at(last);
        EXPECT_EQ(textOf("cityButton"), chosen->name);
        EXPECT_EQ(settings()->locationName, chosen->name);
        EXPECT_FLOAT_EQ(settings()->latitude, static_cast<float>(std::atof(chosen->latitude.c_str())));
        EXPECT_FLOAT_EQ(settings()->longitude, static_cast<float>(std::atof(chosen->longitude.c_str())));
        EXPECT_EQ(chosen->timeZoneId, c.zone);
        EXPECT_EQ(settings()->timeZone, static_cast<int>(c.hours));
        EXPECT_EQ(settings()->provinceId, provinceRow);
        EXPECT_EQ(settings()->cityId, static_cast<int>(last));
        EXPECT_EQ(textOf("labelLocation"), chosen->name);
        EXPECT_EQ(textOf("subuhClockText"), fajrNow()) << "the chosen city's times at once";

        back();  // the location settings
        settle();
        back();  // the settings
        settle();
        back();  // the schedule: everything is stored
        settle();
        EXPECT_EQ(home()->menuMode, 0);
        EXPECT_EQ(store().getString("country_id"), id);
        EXPECT_EQ(store().getInteger("province_id", -1), provinceRow);
        EXPECT_EQ(store().getInteger("city_id", -1), static_cast<int>(last));
        EXPECT_EQ(store().getString("location_name"), chosen->name);
        EXPECT_EQ(store().getInteger("timeZone", 0), static_cast<int>(c.hours));
        EXPECT_FALSE(store().getBool("isAutoMode", true));
    }
}

TEST_F(ManualLocation, OtherCountriesGoByInitialLetter) {
    openManualPanel();
    pick("countryButton", "Japan");
    auto all = FunctionDaily::getCitiesByCountry("JP");
    EXPECT_EQ(textOf("provinceLabel"), "Huruf Awal");
    EXPECT_EQ(textOf("provinceButton"), "-");
    EXPECT_EQ(textOf("cityButton"), "Pilih kota");

    tap("cityButton");
    settle();
    EXPECT_EQ(listRows().size(), all->count()) << "before a letter is chosen, every city of the country";
    back();
    settle();

    tap("provinceButton");
    settle();
    auto letters = listRows();
    ASSERT_EQ(letters.size(), 26u);
    EXPECT_EQ(letters.front(), "A");
    EXPECT_EQ(letters.back(), "Z");
    EXPECT_EQ(listDialog()->entities->at(0)->key, 'A');
    choose(rowOf("T"));
    EXPECT_EQ(textOf("provinceButton"), "T");
    tap("cityButton");
    settle();
    auto rows = listRows();
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows) EXPECT_TRUE(r[0] == 'T' || r[0] == 't') << r;
    const int tokyo = rowOf("Tokyo");
    choose(tokyo);
    EXPECT_EQ(settings()->locationName, "Tokyo");
    EXPECT_FLOAT_EQ(settings()->latitude, 35.6895f);
    EXPECT_EQ(settings()->provinceId, 'T' - 'A');
    EXPECT_EQ(settings()->cityId, tokyo);

    // No Japanese place begins with L: the city list offers them all; Tokyo stays the place.
    tap("provinceButton");
    settle();
    EXPECT_EQ(listDialog()->selectedIndex, 'T' - 'A');
    choose(rowOf("L"));
    EXPECT_EQ(textOf("provinceButton"), "L");
    EXPECT_EQ(textOf("cityButton"), "Pilih kota");
    EXPECT_EQ(settings()->locationName, "Tokyo");
    tap("cityButton");
    settle();
    EXPECT_EQ(listRows().size(), all->count());
}

// Only a chosen city moves the place: a country, a province or a letter chosen and then
// left keeps the old place, its times and what is stored.
TEST_F(ManualLocation, ChoosingOnlyACountryKeepsThePlace) {
    store().setBool("isAutoMode", false);
    openManualPanel();
    pick("provinceButton", "DKI Jakarta");
    pick("cityButton", "Kota Administrasi Jakarta Pusat");
    const std::string fajr = textOf("subuhClockText");
    for (const char* country : {"Indonesia", "United Kingdom"}) {
        SCOPED_TRACE(country);
        openManualPanel();
        pick("countryButton", country);
        if (std::string(country) == "Indonesia") pick("provinceButton", "Aceh");
        else {
            tap("provinceButton");
            settle();
            choose(rowOf("L"));
        }
        EXPECT_EQ(textOf("cityButton"), "Pilih kota");
        EXPECT_EQ(settings()->locationName, "Kota Administrasi Jakarta Pusat");
        EXPECT_EQ(textOf("labelLocation"), "Kota Administrasi Jakarta Pusat");
        EXPECT_EQ(textOf("subuhClockText"), fajr);
        back();  // the location settings
        settle();
        back();  // the settings
        settle();
        back();  // the schedule
        settle();
        EXPECT_EQ(home()->menuMode, 0);
        EXPECT_EQ(textOf("subuhClockText"), fajr);
        EXPECT_EQ(store().getString("country_id"), "ID");
        EXPECT_EQ(store().getInteger("province_id", -1), 5);
        EXPECT_EQ(store().getString("location_name"), "Kota Administrasi Jakarta Pusat");
    }
}

// Typing in the city list ranks the hits: the name itself, names starting with the
// letters by population, names with a word starting with them, then the rest. The row on
// the line is the best hit, and Enter chooses it.
TEST_F(ManualLocation, TheCitySearchPutsTheCityMeantOnTheLine) {
    struct Case { const char* country; const char* narrow; const char* typed; const char* chosen; };
    const std::vector<Case> cases = {
        {"United Kingdom", "L", "lond", "London"},           // not Londesborough, the first by name
        {"United Kingdom", "L", "London", "London"},         // the name itself before London Colney
        {"United Kingdom", "L", "derry", "Londonderry County Borough"},  // the only one containing it
        {"United States", "N", "new y", "New York City"},
        {"Japan", "T", "to", "Tokyo"},
        {"Indonesia", "Jawa Timur", "surab", "Surabaya"},
        {"Indonesia", "Jawa Barat", "bandung", "Bandung"},   // the town itself before Kota/Kabupaten Bandung
        {"Indonesia", "DKI Jakarta", "pusat", "Kota Administrasi Jakarta Pusat"},  // a word's start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.country) + " / " + c.typed);
        openManualPanel();
        pick("countryButton", c.country);
        tap("provinceButton");
        settle();
        choose(rowOf(c.narrow));
        tap("cityButton");
        settle();
        ASSERT_NE(listDialog(), nullptr);
        ve::Director::instance().queueText(c.typed);
        frames(2);
        key(ve::key::Enter);
        settle();
        EXPECT_EQ(listDialog(), nullptr);
        EXPECT_EQ(settings()->locationName, c.chosen);
        EXPECT_EQ(textOf("cityButton"), c.chosen);
    }
}

// A search that matches nothing says so on the line in the interface's language and
// cannot be accepted; backing out keeps the place.
TEST_F(ManualLocation, ACitySearchThatMatchesNothingChoosesNothing) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        store().setInteger("language", language);
        openManualPanel();
        pick("countryButton", "United Kingdom");
        tap("cityButton");
        settle();
        DialogListView* list = listDialog();
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->noMatchRow, nullptr);
        EXPECT_FALSE(list->noMatchRow->isVisible());
        const std::string before = settings()->locationName;
        ve::Director::instance().queueText("xq");
        frames(2);
        EXPECT_TRUE(list->shownRows().empty());
        EXPECT_TRUE(list->noMatchRow->isVisibleInTree());
        EXPECT_EQ(list->noMatchRow->label->getString(),
                  language == 0 ? "Tidak ada kota yang cocok" : "No city matches");
        EXPECT_FALSE(list->canChoose());
        key(ve::key::Enter);
        tapSprite(list->yesButton);
        settle();
        EXPECT_EQ(listDialog(), list) << "neither Enter nor ✓ chooses";
        ve::Director::instance().queueDeleteBackward();
        frames(2);
        EXPECT_TRUE(list->canChoose()) << "a shorter search matches again";
        EXPECT_FALSE(list->noMatchRow->isVisible());
        back();
        settle();
        EXPECT_EQ(listDialog(), nullptr);
        EXPECT_EQ(settings()->locationName, before);
    }
}

TEST_F(ManualLocation, AHalfHourZoneKeepsItsWholeHours) {
    openManualPanel();
    pick("countryButton", "India");
    tap("provinceButton");
    settle();
    choose(rowOf("N"));
    pick("cityButton", "New Delhi");
    EXPECT_EQ(settings()->timeZone, 5);
}

TEST_F(ManualLocation, ListsOpenOnlyOnceTheirSourceIsLoaded) {
    store().setString("country_id", "JP");
    openManualPanel();
    EXPECT_EQ(textOf("countryButton"), "-") << "a country without provinces is not preselected";
    tap("provinceButton");
    settle();
    ASSERT_NE(listDialog(), nullptr) << "the letters are always there";
    const std::string before = settings()->locationName;
    choose(3);
    EXPECT_EQ(settings()->locationName, before) << "but a letter needs the country's cities";
    tap("cityButton");
    settle();
    EXPECT_EQ(listDialog(), nullptr);
}
