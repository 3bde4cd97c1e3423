// Checks the place tables the asset pipeline writes into the build tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "core/Function.h"
#include "engine/services/file_utils.h"
#include "prayer/CitiesFunction.h"
#include "prayer/FunctionDaily.h"

namespace {

// An Indonesian province file begins with its kota, then its kabupaten, each group by
// name; its other populated places follow.
struct ProvinceFile {
    std::vector<std::vector<std::string>> kota, kabupaten, places;
};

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
    static bool isCount(const std::string& text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    }
    static std::map<std::string, float> zones() {
        std::map<std::string, float> out;
        for (const auto& r : rows("timezones.dat")) {
            EXPECT_EQ(r.size(), 2u);
            if (r.size() == 2) out[r[0]] = std::strtof(r[1].c_str(), nullptr);
        }
        return out;
    }
    // The lines of indonesia/N.dat in their three groups.
    static ProvinceFile province(int n) {
        ProvinceFile f;
        for (auto& r : rows("indonesia/" + std::to_string(n) + ".dat")) {
            EXPECT_EQ(r.size(), 4u) << n;
            if (r.size() != 4) continue;
            bool kota = r[0].rfind("Kota ", 0) == 0, kabupaten = r[0].rfind("Kabupaten ", 0) == 0;
            if (kota && f.kabupaten.empty() && f.places.empty()) f.kota.push_back(std::move(r));
            else if (kabupaten && f.places.empty()) f.kabupaten.push_back(std::move(r));
            else f.places.push_back(std::move(r));
        }
        return f;
    }
    // Great-circle distance in kilometres.
    static double km(double lat1, double lon1, double lat2, double lon2) {
        constexpr double rad = 3.14159265358979323846 / 180;
        double h = std::pow(std::sin((lat2 - lat1) * rad / 2), 2) +
                   std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::pow(std::sin((lon2 - lon1) * rad / 2), 2);
        return 2 * 6371 * std::asin(std::min(1.0, std::sqrt(h)));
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
                ASSERT_EQ(r.size(), 4u) << file;
                EXPECT_FALSE(r[0].empty()) << file;
                EXPECT_TRUE(isCount(r[3])) << file << ": " << r[0];
                EXPECT_TRUE(isCoordinate(r[1], 90) && isCoordinate(r[2], 180)) << file << ": " << r[0];
            }
        }
        EXPECT_FALSE(ve::FileUtils::instance().isFileExist(std::string(c.folder) + "/" + std::to_string(provinces) + ".dat"));
    }
}

TEST_F(GeneratedPlaces, EveryProvinceListsItsKotaThenItsKabupatenThenItsPlaces) {
    std::size_t kota = 0, kabupaten = 0;
    std::set<std::string> names;
    for (int p = 0; p < 33; ++p) {
        ProvinceFile f = province(p);
        EXPECT_FALSE(f.kabupaten.empty()) << p;  // West Sulawesi has no kota
        for (const auto* group : {&f.kota, &f.kabupaten, &f.places})
            EXPECT_TRUE(std::is_sorted(group->begin(), group->end(), [](const auto& a, const auto& b) { return a[0] < b[0]; }))
                << "province " << p;
        for (const auto* group : {&f.kota, &f.kabupaten})
            for (const auto& r : *group) EXPECT_TRUE(names.insert(r[0]).second) << r[0] << " twice";
        kota += f.kota.size();
        kabupaten += f.kabupaten.size();
    }
    // The Ministry of Home Affairs' count: 98 kota and 416 kabupaten, 514 in all.
    EXPECT_EQ(kota, 98u);
    EXPECT_EQ(kabupaten, 416u);
}

TEST_F(GeneratedPlaces, RegenciesAreInTheirProvinceUnderTheirIndonesianNames) {
    struct Case { int province; const char* name; double lat, lon; };  // lat, lon: a point of the city, or 0
    const std::vector<Case> cases = {
        {5, "Kota Administrasi Jakarta Pusat", -6.18, 106.83},
        {5, "Kota Administrasi Jakarta Barat", -6.17, 106.76},
        {5, "Kota Administrasi Jakarta Selatan", -6.26, 106.81},
        {5, "Kota Administrasi Jakarta Timur", -6.23, 106.90},
        {5, "Kota Administrasi Jakarta Utara", -6.13, 106.88},
        {5, "Kabupaten Administrasi Kepulauan Seribu", 0, 0},
        {8, "Kota Bandung", -6.91, 107.61},
        {8, "Kabupaten Bandung", 0, 0},
        {8, "Kabupaten Bandung Barat", 0, 0},
        {0, "Kota Banda Aceh", 5.55, 95.32},
        {32, "Kota Yogyakarta", -7.80, 110.37},
        {32, "Kabupaten Sleman", 0, 0},
        {14, "Kota Tarakan", 3.30, 117.60},       // North Kalimantan is listed with East Kalimantan
        {14, "Kabupaten Nunukan", 0, 0},
        {21, "Kabupaten Merauke", 0, 0},          // South, Central and Highland Papua with Papua
        {21, "Kabupaten Mimika", 0, 0},
        {21, "Kabupaten Jayawijaya", 0, 0},
        {22, "Kota Sorong", -0.88, 131.26},       // Southwest Papua with West Papua
    };
    for (const Case& c : cases) {
        ProvinceFile f = province(c.province);
        const std::vector<std::string>* found = nullptr;
        for (const auto* group : {&f.kota, &f.kabupaten})
            for (const auto& r : *group)
                if (r[0] == c.name) found = &r;
        ASSERT_NE(found, nullptr) << c.name << " in province " << c.province;
        if (c.lat != 0) {
            EXPECT_LT(km(std::strtod((*found)[1].c_str(), nullptr), std::strtod((*found)[2].c_str(), nullptr), c.lat, c.lon), 10)
                << c.name;
        }
    }
    ProvinceFile jakarta = province(5);
    EXPECT_EQ(jakarta.kota.size(), 5u) << "the five administrative cities";
    EXPECT_EQ(jakarta.kabupaten.size(), 1u) << "and the one administrative regency";
}

TEST_F(GeneratedPlaces, RegenciesLieInIndonesiaNearTheirProvincesPlaces) {
    for (int p = 0; p < 33; ++p) {
        ProvinceFile f = province(p);
        ASSERT_FALSE(f.places.empty()) << p;
        for (const auto* group : {&f.kota, &f.kabupaten, &f.places}) {
            for (const auto& r : *group) {
                double lat = std::strtod(r[1].c_str(), nullptr), lon = std::strtod(r[2].c_str(), nullptr);
                EXPECT_TRUE(lat > -11.1 && lat < 6.1 && lon > 94.9 && lon < 141.1) << r[0] << " " << lat << "," << lon;
                if (group == &f.places) continue;
                double nearest = 1e9;
                for (const auto& place : f.places)
                    nearest = std::min(nearest, km(lat, lon, std::strtod(place[1].c_str(), nullptr), std::strtod(place[2].c_str(), nullptr)));
                EXPECT_LT(nearest, 150) << r[0] << " lies far from every other place of province " << p;
            }
        }
    }
}

TEST_F(GeneratedPlaces, JakartaAndItsRegenciesLieInJakarta) {
    auto cities = CitiesFunction::getCities("ID", 5);
    bool jakarta = false;
    for (const CityEntity* city : *cities) {
        double lat = std::strtod(city->latitude.c_str(), nullptr), lon = std::strtod(city->longitude.c_str(), nullptr);
        EXPECT_NEAR(lat, -6.0, 0.6) << city->name;
        EXPECT_NEAR(lon, 106.8, 0.4) << city->name;
        jakarta = jakarta || city->name == "Jakarta";
    }
    EXPECT_TRUE(jakarta) << "the populated places stay beside the regencies";
    // The stored defaults choose province 5, city 1: the centre of the capital.
    ASSERT_GT(cities->count(), 1u);
    EXPECT_EQ(cities->at(1)->name, "Kota Administrasi Jakarta Pusat");
}

TEST_F(GeneratedPlaces, CityFilesNameTheirCountryAndAKnownZone) {
    auto table = zones();
    std::size_t total = 0;
    for (const auto& c : rows("country.dat")) {
        if (c.size() != 2 || c[0] == "ID" || c[0] == "MY" || c[0] == "SG" || c[0] == "BN") continue;
        for (const auto& r : rows("cities/" + c[0] + ".dat")) {
            ++total;
            ASSERT_EQ(r.size(), 6u) << c[0];
            EXPECT_TRUE(isCount(r[5])) << c[0] << ": " << r[0];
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

// The city search ranks hits by population: the tables carry GeoNames' counts.
TEST_F(GeneratedPlaces, CitiesCarryTheirPopulation) {
    auto population = [](const ve::Array<CityEntity>& cities, const std::string& name) -> long {
        for (const CityEntity* c : cities)
            if (c->name == name) return c->population;
        return -1;
    };
    auto gb = FunctionDaily::getCitiesByCountry("GB");
    EXPECT_GT(population(*gb, "London"), 5000000);
    EXPECT_GT(population(*gb, "London"), population(*gb, "Londonderry County Borough"));
    EXPECT_EQ(population(*gb, "Londesborough"), 0) << "a village under 1,000 people";
    auto eastJava = CitiesFunction::getCities("ID", 10);
    EXPECT_GT(population(*eastJava, "Kota Surabaya"), 2000000) << "a kota counts the town of its name";
    EXPECT_GT(population(*eastJava, "Surabaya"), population(*eastJava, "Kota Malang"));
}

}  // namespace
