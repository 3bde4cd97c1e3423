// Checks the place tables the asset pipeline writes into the build tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "core/Function.h"
#include "engine/services/file_utils.h"
#include "prayer/CitiesFunction.h"
#include "prayer/FunctionDaily.h"

namespace {

class GeneratedPlaces : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = ve::FileUtils::instance().searchPaths();
        ve::FileUtils::instance().setSearchPaths({VELMIRA_GENERATED_RESOURCES});
    }
    void TearDown() override { ve::FileUtils::instance().setSearchPaths(previous_); }

    static std::vector<std::vector<std::string>> rows(const std::string& file) {
        auto text = ve::FileUtils::instance().getString(file);
        EXPECT_TRUE(text) << file << " is missing";
        std::vector<std::vector<std::string>> out;
        if (!text) return out;
        EXPECT_EQ(text->find('\r'), std::string::npos) << file;
        EXPECT_TRUE(text->empty() || text->back() == '\n') << file;
        for (const auto& line : Function::splitString(*text, '\n')) out.push_back(Function::splitString(line, ','));
        return out;
    }
    static bool isCoordinate(const std::string& text, double limit) {
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        return !text.empty() && *end == '\0' && v >= -limit && v <= limit;
    }
    static std::map<std::string, float> zones() {
        std::map<std::string, float> out;
        for (const auto& r : rows("timezones.dat")) {
            EXPECT_EQ(r.size(), 2u);
            if (r.size() == 2) out[r[0]] = std::strtof(r[1].c_str(), nullptr);
        }
        return out;
    }
    std::vector<std::string> previous_;
};

TEST_F(GeneratedPlaces, TheTimeZoneTableHoldsTheSystemZonesWithStandardOffsets) {
    auto table = zones();
    EXPECT_GT(table.size(), 400u);
    for (const auto& [zone, offset] : table) {
        EXPECT_GE(offset, -12) << zone;
        EXPECT_LE(offset, 14) << zone;
    }
    EXPECT_FLOAT_EQ(table["Asia/Jakarta"], 7);
    EXPECT_FLOAT_EQ(table["Asia/Makassar"], 8);
    EXPECT_FLOAT_EQ(table["Asia/Jayapura"], 9);
    EXPECT_FLOAT_EQ(table["Asia/Kolkata"], 5.5f);
    EXPECT_FLOAT_EQ(table["Asia/Kathmandu"], 5.75f);
    EXPECT_FLOAT_EQ(table["Europe/London"], 0) << "summer time is not the standard offset";
    EXPECT_FLOAT_EQ(table["America/New_York"], -5);
    EXPECT_FLOAT_EQ(table["Australia/Sydney"], 10);
    EXPECT_FLOAT_EQ(FunctionDaily::getTimezoneOffset("Asia/Riyadh"), 3);
}

TEST_F(GeneratedPlaces, CountriesAreCodesWithNamesAndEachHasCities) {
    auto countries = rows("country.dat");
    EXPECT_GT(countries.size(), 200u);
    std::set<std::string> ids;
    for (const auto& c : countries) {
        ASSERT_EQ(c.size(), 2u);
        EXPECT_EQ(c[0].size(), 2u) << c[0];
        EXPECT_FALSE(c[1].empty()) << c[0];
        EXPECT_TRUE(ids.insert(c[0]).second) << c[0] << " twice";
        bool builtIn = c[0] == "ID" || c[0] == "MY" || c[0] == "SG" || c[0] == "BN";
        if (!builtIn) {
            EXPECT_FALSE(FunctionDaily::getCitiesByCountry(c[0])->empty()) << c[0] << " has no cities";
        }
    }
    for (const char* id : {"ID", "MY", "SG", "BN", "SA", "EG", "GB", "US", "TR", "PK"}) EXPECT_TRUE(ids.count(id)) << id;
    auto list = FunctionDaily::getCountry();
    EXPECT_EQ(list->at(FunctionDaily::getCountryIndexFromId("ID", list.get()))->name, "Indonesia");
}

TEST_F(GeneratedPlaces, EveryProvinceFileHoldsPlacesWithRealCoordinates) {
    struct Country { const char* id; const char* folder; };
    for (const Country& c : std::vector<Country>{{"ID", "indonesia"}, {"MY", "malaysia"}, {"BN", "brunei"}}) {
        std::size_t provinces = CitiesFunction::getProvince(c.id)->count();
        for (std::size_t n = 0; n < provinces; ++n) {
            std::string file = std::string(c.folder) + "/" + std::to_string(n) + ".dat";
            auto lines = rows(file);
            EXPECT_FALSE(lines.empty()) << file;
            for (const auto& r : lines) {
                ASSERT_EQ(r.size(), 3u) << file;
                EXPECT_FALSE(r[0].empty()) << file;
                EXPECT_TRUE(isCoordinate(r[1], 90) && isCoordinate(r[2], 180)) << file << ": " << r[0];
            }
        }
        EXPECT_FALSE(ve::FileUtils::instance().isFileExist(std::string(c.folder) + "/" + std::to_string(provinces) + ".dat"));
    }
}

TEST_F(GeneratedPlaces, JakartaAndItsRegenciesLieInJakarta) {
    auto cities = CitiesFunction::getCities("ID", 5);
    bool jakarta = false, regency = false;
    for (const CityEntity* city : *cities) {
        double lat = std::strtod(city->latitude.c_str(), nullptr), lon = std::strtod(city->longitude.c_str(), nullptr);
        EXPECT_NEAR(lat, -6.0, 0.6) << city->name;
        EXPECT_NEAR(lon, 106.8, 0.4) << city->name;
        jakarta = jakarta || city->name == "Jakarta";
        regency = regency || city->name.rfind("Kota ", 0) == 0 || city->name.rfind("Kabupaten ", 0) == 0;
    }
    EXPECT_TRUE(jakarta);
    EXPECT_TRUE(regency);
    // Regencies and cities appear across the country.
    std::size_t divisions = 0;
    for (int p = 0; p < 33; ++p) {
        auto province = CitiesFunction::getCities("ID", p);
        for (const CityEntity* city : *province)
            divisions += city->name.rfind("Kabupaten ", 0) == 0 || city->name.rfind("Kota ", 0) == 0;
    }
    EXPECT_GT(divisions, 400u);
}

TEST_F(GeneratedPlaces, CityFilesNameTheirCountryAndAKnownZone) {
    auto table = zones();
    std::size_t total = 0;
    for (const auto& c : rows("country.dat")) {
        if (c.size() != 2 || c[0] == "ID" || c[0] == "MY" || c[0] == "SG" || c[0] == "BN") continue;
        for (const auto& r : rows("cities/" + c[0] + ".dat")) {
            ++total;
            ASSERT_EQ(r.size(), 5u) << c[0];
            EXPECT_TRUE(isCoordinate(r[1], 90) && isCoordinate(r[2], 180)) << c[0] << ": " << r[0];
            EXPECT_EQ(r[3], c[0]) << r[0];
            EXPECT_TRUE(table.count(r[4])) << r[0] << " names zone " << r[4];
        }
    }
    EXPECT_GT(total, 100000u);
    auto saudi = FunctionDaily::getCitiesByCountry("SA");
    bool mecca = false;
    for (const CityEntity* city : *saudi) {
        if (city->name != "Makkah") continue;
        mecca = true;
        EXPECT_EQ(city->timeZoneId, "Asia/Riyadh");
        EXPECT_NEAR(std::strtod(city->latitude.c_str(), nullptr), 21.42, 0.1);
    }
    EXPECT_TRUE(mecca);
}

}  // namespace
