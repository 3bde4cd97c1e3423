// The web look-ups of the automatic location: the addresses asked and the answers read,
// and the embedded providers that answer the default addresses.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/services/file_utils.h"
#include "engine/services/http_client.h"
#include "prayer/EmbeddedLookups.h"
#include "prayer/LocationLookups.h"
#include "support/pump.h"

using location_lookups::PlaceNameResult;

TEST(LocationLookups, AddressesCarryTheCoordinatesWithSixSignificantDigits) {
    EXPECT_EQ(location_lookups::timeZoneUrl("https://maps.example", -6.175030f, 106.826908f, 1798000000),
              "https://maps.example/maps/api/timezone/xml?location=-6.17503,106.827&timestamp=1798000000&sensor=false");
    EXPECT_EQ(location_lookups::placeNameUrl("builtin://geocode", 21.42333f, 39.823333f),
              "builtin://geocode/maps/api/geocode/json?latlng=21.4233,39.8233&sensor=false");
    EXPECT_EQ(location_lookups::placeNameUrl("http://h", 0.0f, -0.5f),
              "http://h/maps/api/geocode/json?latlng=0,-0.5&sensor=false");
}

TEST(LocationLookups, RawOffsetIsTheFirstElementsNumber) {
    struct Case { const char* xml; std::optional<double> seconds; };
    const std::vector<Case> cases = {
        {"<TimeZoneResponse><status>OK</status><raw_offset>25200.0000000</raw_offset></TimeZoneResponse>", 25200},
        {"<raw_offset>19800</raw_offset>", 19800},
        {"<raw_offset>-28800.0</raw_offset><raw_offset>3600</raw_offset>", -28800},
        {"<raw_offset> 3600\n</raw_offset>", 3600},
        {"<TimeZoneResponse><status>ZERO_RESULTS</status></TimeZoneResponse>", std::nullopt},
        {"<raw_offset></raw_offset>", std::nullopt},
        {"<raw_offset>seven</raw_offset>", std::nullopt},
        {"<raw_offset>7h</raw_offset>", std::nullopt},
        {"</raw_offset><raw_offset>3600", std::nullopt},
        {"<raw_offset>1e300</raw_offset>", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(location_lookups::rawOffsetSeconds(c.xml), c.seconds) << c.xml;
}

TEST(LocationLookups, PlaceNameIsTheLastLocalityOrSecondLevelArea) {
    struct Case { const char* json; PlaceNameResult result; const char* name; };
    const std::vector<Case> cases = {
        {R"({"results":[{"address_components":[
            {"short_name":"Bandung","types":["locality","political"]},
            {"short_name":"Kota Bandung","types":["administrative_area_level_2","political"]},
            {"short_name":"Jawa Barat","types":["administrative_area_level_1","political"]}]}]})",
         PlaceNameResult::Found, "Kota Bandung"},
        {R"({"results":[{"address_components":[
            {"short_name":"Kab. Bogor","types":["administrative_area_level_2"]},
            {"short_name":"Cibinong","types":["locality"]}]}]})",
         PlaceNameResult::Found, "Cibinong"},
        {R"({"results":[{"address_components":[{"short_name":"Jl. Thamrin","types":["route"]},
            {"short_name":"X","types":["political","locality"]}]}]})",
         PlaceNameResult::NoMatch, "old"},
        {R"({"results":[],"status":"ZERO_RESULTS"})", PlaceNameResult::NoMatch, "old"},
        {R"({"results":{"address_components":[]}})", PlaceNameResult::NoMatch, "old"},
        {R"({"results":[{"address_components":{"short_name":"A"}}]})", PlaceNameResult::NoMatch, "old"},
        {R"({"results":[{"address_components":[{"short_name":"","types":["locality"]},
            {"short_name":7,"types":["locality"]},{"types":["locality"]},{"short_name":"B","types":[]}]}]})",
         PlaceNameResult::NoMatch, "old"},
        {R"([1,2,3])", PlaceNameResult::Unparsable, "old"},
        {R"({"results":[)", PlaceNameResult::Unparsable, "old"},
        {"{}", PlaceNameResult::Unparsable, "old"},
        {"", PlaceNameResult::Unparsable, "old"},
    };
    for (const Case& c : cases) {
        std::string name = "old";
        EXPECT_EQ(location_lookups::placeName(c.json, &name), c.result) << c.json;
        EXPECT_EQ(name, c.name) << c.json;
    }
}

namespace {

class EmbeddedLookups : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = ve::FileUtils::instance().searchPaths();
        ve::FileUtils::instance().setSearchPaths({VELMIRA_GENERATED_RESOURCES});
    }
    void TearDown() override { ve::FileUtils::instance().setSearchPaths(previous_); }
    std::vector<std::string> previous_;
};

constexpr int64_t kJuly2024 = 1719792000, kJanuary2024 = 1704067200;

std::string timeZoneUrl(double lat, double lon, int64_t at = kJuly2024) {
    return location_lookups::timeZoneUrl("builtin://timezone", static_cast<float>(lat), static_cast<float>(lon), at);
}
std::string geocodeUrl(double lat, double lon) {
    return location_lookups::placeNameUrl("builtin://geocode", static_cast<float>(lat), static_cast<float>(lon));
}

}  // namespace

TEST_F(EmbeddedLookups, TheIndexHoldsEveryTableWithItsArea) {
    EXPECT_GT(embedded_lookups::placeCount(), 150000u);
    struct Case { double lat, lon; const char* name; const char* region; const char* country; const char* zone; };
    const std::vector<Case> cases = {
        {-6.175, 106.827, "Kota Administrasi Jakarta Pusat", "DKI Jakarta", "ID", "Asia/Jakarta"},
        {-2.533, 140.717, "Jayapura", "Papua", "ID", "Asia/Jayapura"},
        {3.139, 101.687, "Kuala Lumpur", "Kuala Lumpur", "MY", "Asia/Kuala_Lumpur"},
        {1.2938, 103.853, "Singapura", "Singapura", "SG", "Asia/Singapore"},
        {4.890, 114.942, "Bandar Seri Begawan", "Brunei-Muara", "BN", "Asia/Brunei"},
        {21.4225, 39.8262, "Makkah", "", "SA", "Asia/Riyadh"},
        {35.6895, 139.6917, "Tokyo", "", "JP", "Asia/Tokyo"},
    };
    for (const Case& c : cases) {
        auto n = embedded_lookups::nearestPlace(c.lat, c.lon);
        ASSERT_TRUE(n) << c.name;
        EXPECT_EQ(n->place.name, c.name);
        EXPECT_EQ(n->place.region, c.region) << c.name;
        EXPECT_EQ(n->place.countryCode, c.country) << c.name;
        EXPECT_EQ(n->place.zone, c.zone) << c.name;
        EXPECT_LT(n->distanceKm, 10) << c.name;
    }
}

// raw_offset is the standard offset whatever the season; dst_offset what daylight
// saving adds at the request's time stamp.
TEST_F(EmbeddedLookups, TimeZoneAnswersTheZoneAndItsOffsetsAtTheTimeStamp) {
    struct Case { double lat, lon; int64_t at; const char* zone; long seconds; long daylight; };
    const std::vector<Case> cases = {
        {-6.175030, 106.826908, kJuly2024, "Asia/Jakarta", 25200, 0},
        {-8.65, 115.2167, kJuly2024, "Asia/Makassar", 28800, 0},
        {28.6139, 77.2090, kJuly2024, "Asia/Kolkata", 19800, 0},
        {27.7172, 85.3240, kJuly2024, "Asia/Kathmandu", 20700, 0},
        {40.7128, -74.0060, kJuly2024, "America/New_York", -18000, 3600},
        {40.7128, -74.0060, kJanuary2024, "America/New_York", -18000, 0},
        {-33.8688, 151.2093, kJuly2024, "Australia/Sydney", 36000, 0},
        {-33.8688, 151.2093, kJanuary2024, "Australia/Sydney", 36000, 3600},
        {51.4779, -0.0015, kJuly2024, "Europe/London", 0, 3600},
        {-30.0, -140.0, kJuly2024, "Etc/GMT+9", -32400, 0},  // the open Pacific: the nautical zone
        {0.0, -100.0, kJuly2024, "Etc/GMT+7", -25200, 0},
    };
    for (const Case& c : cases) {
        auto answer = embedded_lookups::answerTimeZone(timeZoneUrl(c.lat, c.lon, c.at));
        EXPECT_NE(answer.body.find("<dst_offset>" + std::to_string(c.daylight) + ".0000000</dst_offset>"),
                  std::string::npos)
            << answer.body;
        EXPECT_EQ(location_lookups::timeZoneId(answer.body), std::string(c.zone));
        EXPECT_EQ(answer.status, 200) << c.zone;
        EXPECT_NE(answer.body.find("<status>OK</status>"), std::string::npos) << answer.body;
        EXPECT_NE(answer.body.find(std::string("<time_zone_id>") + c.zone + "</time_zone_id>"), std::string::npos)
            << answer.body;
        EXPECT_EQ(location_lookups::rawOffsetSeconds(answer.body), static_cast<double>(c.seconds)) << answer.body;
    }
}

TEST_F(EmbeddedLookups, GeocodeAnswersTheNearestPlaceInTheServicesShape) {
    struct Case { double lat, lon; const char* name; };
    const std::vector<Case> cases = {
        {-6.175030, 106.826908, "Kota Administrasi Jakarta Pusat"},
        {-6.9175, 107.6191, "Kota Bandung"},
        {21.4225, 39.8262, "Makkah"},
        {48.85341, 2.3488, "Paris"},
    };
    for (const Case& c : cases) {
        auto answer = embedded_lookups::answerGeocode(geocodeUrl(c.lat, c.lon));
        EXPECT_EQ(answer.status, 200);
        std::string name = "old";
        EXPECT_EQ(location_lookups::placeName(answer.body, &name), PlaceNameResult::Found) << answer.body;
        EXPECT_EQ(name, c.name) << answer.body;
        EXPECT_NE(answer.body.find("\"status\":\"OK\""), std::string::npos);
    }
    auto jakarta = embedded_lookups::answerGeocode(geocodeUrl(-6.175030, 106.826908)).body;
    EXPECT_NE(jakarta.find(R"({"long_name":"DKI Jakarta","short_name":"DKI Jakarta","types":["administrative_area_level_1","political"]})"),
              std::string::npos) << jakarta;
    EXPECT_NE(jakarta.find(R"({"long_name":"Indonesia","short_name":"ID","types":["country","political"]})"),
              std::string::npos) << jakarta;

    auto sea = embedded_lookups::answerGeocode(geocodeUrl(-30.0, -140.0));
    EXPECT_EQ(sea.status, 200);
    EXPECT_NE(sea.body.find("ZERO_RESULTS"), std::string::npos);
    std::string name = "old";
    EXPECT_EQ(location_lookups::placeName(sea.body, &name), PlaceNameResult::NoMatch);
}

TEST_F(EmbeddedLookups, MalformedRequestsAreRefused) {
    struct Case { std::string url; long status; };
    const std::vector<Case> cases = {
        {"builtin://timezone/maps/api/timezone/json?location=1,2", 404},
        {"builtin://timezone/other", 404},
        {"builtin://timezone/maps/api/timezone/xml", 400},
        {"builtin://timezone/maps/api/timezone/xml?location=", 400},
        {"builtin://timezone/maps/api/timezone/xml?location=91,0", 400},
        {"builtin://timezone/maps/api/timezone/xml?location=0,181", 400},
        {"builtin://timezone/maps/api/timezone/xml?location=nan,1", 400},
        {"builtin://timezone/maps/api/timezone/xml?location=1;2", 400},
        {"builtin://timezone/maps/api/timezone/xml?location=1,2x", 400},
        {"builtin://geocode/maps/api/geocode/json?location=1,2", 400},
        {"builtin://geocode/maps/api/geocode/xml?latlng=1,2", 404},
    };
    for (const Case& c : cases) {
        bool tz = c.url.rfind("builtin://timezone", 0) == 0;
        auto answer = tz ? embedded_lookups::answerTimeZone(c.url) : embedded_lookups::answerGeocode(c.url);
        EXPECT_EQ(answer.status, c.status) << c.url;
    }
    EXPECT_EQ(embedded_lookups::answerTimeZone(
                  "builtin://timezone/maps/api/timezone/xml?sensor=false&location=-6.2%2C106.8").status, 200)
        << "an encoded comma, the parameters in any order";
}

TEST_F(EmbeddedLookups, TheHttpClientAnswersTheDefaultAddressesInProcess) {
    embedded_lookups::registerHandlers();
    struct Result { bool done = false, succeed = false; long code = 0; std::string body; };
    auto get = [](const std::string& url) {
        auto result = std::make_shared<Result>();
        auto* request = new ve::HttpRequest();
        request->setUrl(url);
        request->setResponseCallback([result](ve::HttpClient*, ve::HttpResponse* r) {
            result->done = true;
            result->succeed = r->isSucceed();
            result->code = r->getResponseCode();
            result->body = r->getResponseDataString();
        });
        ve::HttpClient::getInstance().send(request);
        request->release();
        return result;
    };
    auto tz = get(timeZoneUrl(-6.175030, 106.826908));
    auto geo = get(geocodeUrl(-6.175030, 106.826908));
    ASSERT_TRUE(testing_support::pumpUntil([&] { return tz->done && geo->done; }));
    EXPECT_TRUE(tz->succeed);
    EXPECT_EQ(location_lookups::rawOffsetSeconds(tz->body), 25200.0);
    std::string name;
    EXPECT_EQ(location_lookups::placeName(geo->body, &name), PlaceNameResult::Found);
    EXPECT_EQ(name, "Kota Administrasi Jakarta Pusat");
}
