#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/log.h"
#include "engine/services/file_utils.h"
#include "prayer/CitiesFunction.h"
#include "prayer/FunctionDaily.h"
#include "prayer/PlaceFiles.h"
#include "support/temp_dir.h"

namespace {

// The look-ups read the small tables of tests/fixtures/prayer.
class PlaceTables : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = ve::FileUtils::instance().searchPaths();
        ve::FileUtils::instance().setSearchPaths({std::string(VELMIRA_TEST_FIXTURES) + "/prayer"});
    }
    void TearDown() override { ve::FileUtils::instance().setSearchPaths(previous_); }
    std::vector<std::string> previous_;
};

TEST_F(PlaceTables, CountriesComeInFileOrderAndBrokenLinesAreSkipped) {
    auto countries = FunctionDaily::getCountry();
    ASSERT_EQ(countries->count(), 5u);
    EXPECT_EQ(countries->at(0)->id, "ID");
    EXPECT_EQ(countries->at(3)->name, "Examplestan");
    EXPECT_EQ(countries->at(4)->id, "ZZ");
    EXPECT_EQ(countries->referenceCount(), 1u) << "the caller holds the only reference";
    EXPECT_EQ(FunctionDaily::getCountryIndexFromId("XX", countries.get()), 3);
    EXPECT_EQ(FunctionDaily::getCountryIndexFromId("QQ", countries.get()), -1);
    EXPECT_EQ(FunctionDaily::getCountryIndexFromId("ID", nullptr), -1);
}

// Rows whose position is not two numbers within ±90 and ±180 are refused, with one
// line naming the file and the first such line; an empty table says so once.
TEST(PlaceRows, RowsWithoutAValidPositionAreRefused) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("YY.dat")) << "Good,10.5,20.25,YY,UTC\n"
                                         "North,91,0,YY,UTC\n"
                                         "Words,ten,20,YY,UTC\n"
                                         "Infinite,inf,0,YY,UTC\n"
                                         "Trailing,1.5x,0,YY,UTC\n"
                                         "West,0,-180.5,YY,UTC\n"
                                         "Edge,-90,180,YY,UTC\n";
    std::ofstream(dir.file("empty.dat")) << "";
    auto previous = ve::FileUtils::instance().searchPaths();
    ve::FileUtils::instance().setSearchPaths({dir.path()});
    ve::LogCapture log;
    auto rows = place_files::readPlaces("YY.dat", 5);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "Good");
    EXPECT_EQ(rows[1][0], "Edge");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("YY.dat has no valid place at line 2 and 4 more lines"), std::string::npos)
        << log.lines()[0];
    EXPECT_TRUE(place_files::readPlaces("empty.dat", 3).empty());
    EXPECT_TRUE(log.contains("empty.dat is empty or cannot be read"));
    ve::FileUtils::instance().setSearchPaths(previous);
}

TEST_F(PlaceTables, CityFilesGiveTheirFieldsInRecordOrder) {
    auto cities = FunctionDaily::getCitiesByCountry("XX");
    ASSERT_EQ(cities->count(), 3u) << "a line with too few fields is skipped";
    const CityEntity* alpha = cities->at(0);
    EXPECT_EQ(alpha->countryCode, "XX");
    EXPECT_EQ(alpha->name, "Alpha");
    EXPECT_EQ(alpha->latitude, "10.5");
    EXPECT_EQ(alpha->longitude, "20.25");
    EXPECT_EQ(alpha->timeZoneId, "Asia/Kolkata");
    EXPECT_TRUE(FunctionDaily::getCitiesByCountry("QQ")->empty()) << "no file, no cities";
}

TEST_F(PlaceTables, ACountryIdThatIsNoCodeNamesNoFile) {
    for (const char* id : {"../cities/XX", "XX/../XX", "/etc/passwd", "", "X X", "TOOLONGCODE"})
        EXPECT_TRUE(FunctionDaily::getCitiesByCountry(id)->empty()) << id;
}

TEST_F(PlaceTables, ProvinceListsAreBuiltIn) {
    struct Case { const char* country; std::size_t count; int position; const char* name; };
    for (const Case& c : std::vector<Case>{{"ID", 33, 5, "DKI Jakarta"},     {"ID", 33, 21, "Papua"},
                                           {"ID", 33, 32, "Yogyakarta"},     {"MY", 16, 3, "Kuala Lumpur"},
                                           {"MY", 16, 15, "Terengganu"},     {"SG", 1, 0, "Singapura"},
                                           {"BN", 4, 1, "Brunei-Muara"}}) {
        auto provinces = CitiesFunction::getProvince(c.country);
        ASSERT_EQ(provinces->count(), c.count) << c.country;
        EXPECT_EQ(provinces->at(c.position)->id, c.position);
        EXPECT_EQ(provinces->at(c.position)->name, c.name);
    }
    EXPECT_TRUE(CitiesFunction::getProvince("XX")->empty());
    EXPECT_TRUE(CitiesFunction::getProvince(nullptr)->empty());
}

TEST_F(PlaceTables, CitiesOfAProvinceTakeTheZoneOfTheirCountryOrProvince) {
    struct Case { const char* country; int province; const char* first; const char* zone; };
    for (const Case& c : std::vector<Case>{{"ID", 5, "Jakarta", "Asia/Jakarta"},
                                           {"ID", 21, "Jayapura", "Asia/Jayapura"},
                                           {"MY", 3, "Kuala Lumpur", "Asia/Kuala_Lumpur"},
                                           {"BN", 1, "Bandar Seri Begawan", "Asia/Brunei"}}) {
        auto cities = CitiesFunction::getCities(c.country, c.province);
        ASSERT_FALSE(cities->empty()) << c.country << c.province;
        EXPECT_EQ(cities->at(0)->name, c.first);
        EXPECT_EQ(cities->at(0)->countryCode, c.country);
        EXPECT_EQ(cities->at(0)->timeZoneId, c.zone);
    }
    EXPECT_EQ(CitiesFunction::getCities("ID", 5)->count(), 2u);
    EXPECT_TRUE(CitiesFunction::getCities("ID", 7)->empty()) << "a missing file gives an empty list";
    EXPECT_TRUE(CitiesFunction::getCities("ID", -1)->empty());
    EXPECT_TRUE(CitiesFunction::getCities("XX", 0)->empty());
    for (int province : {0, 3, 99}) {
        auto sg = CitiesFunction::getCities("SG", province);
        ASSERT_EQ(sg->count(), 1u);
        EXPECT_EQ(sg->at(0)->name, "Singapura");
        EXPECT_EQ(sg->at(0)->latitude, "1.293780");
        EXPECT_EQ(sg->at(0)->longitude, "103.852997");
        EXPECT_EQ(sg->at(0)->timeZoneId, "Asia/Singapore");
    }
}

TEST_F(PlaceTables, IndonesianProvincesHaveThreeZones) {
    for (int p : {0, 2, 3, 4, 5, 7, 8, 9, 10, 11, 13, 15, 16, 23, 29, 30, 31, 32, 33, -1})
        EXPECT_STREQ(CitiesFunction::getTimeZone(p), "Asia/Jakarta") << p;
    for (int p : {1, 6, 12, 14, 19, 20, 24, 25, 26, 27, 28}) EXPECT_STREQ(CitiesFunction::getTimeZone(p), "Asia/Makassar") << p;
    for (int p : {17, 18, 21, 22}) EXPECT_STREQ(CitiesFunction::getTimeZone(p), "Asia/Jayapura") << p;
}

TEST_F(PlaceTables, ZoneOffsetsByNameLineAndValue) {
    EXPECT_FLOAT_EQ(FunctionDaily::getTimezoneOffset("Asia/Kathmandu"), 5.75f);
    EXPECT_FLOAT_EQ(FunctionDaily::getTimezoneOffset("America/St_Johns"), -3.5f);
    EXPECT_FLOAT_EQ(FunctionDaily::getTimezoneOffset("Mars/Olympus"), 0) << "an unlisted zone counts as UTC";
    EXPECT_FLOAT_EQ(FunctionDaily::getTimezoneOffset(2), 5.5f);
    EXPECT_FLOAT_EQ(FunctionDaily::getTimezoneOffset(6), 0) << "beyond the file";
    EXPECT_FLOAT_EQ(FunctionDaily::getTimezoneOffset(-1), 0);
    EXPECT_EQ(FunctionDaily::getTimezoneIndexFromOffset(7), 0) << "the first line with that offset";
    EXPECT_EQ(FunctionDaily::getTimezoneIndexFromOffset(-3.5f), 4);
    EXPECT_EQ(FunctionDaily::getTimezoneIndexFromOffset(9), -1);
    EXPECT_EQ(static_cast<int>(FunctionDaily::getTimezoneOffset("Asia/Kolkata")), 5) << "callers truncate";
}

}  // namespace
