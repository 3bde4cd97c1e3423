// The two sources' addresses and the readings of their answers.
#include <gtest/gtest.h>

#include "engine/services/http_client.h"
#include "mosque/MasjidSearch.h"
#include "mosque_fixture.h"

using namespace masjid_search;
using mosque_test::answerFile;
using mosque_test::fixLatitude;
using mosque_test::fixLongitude;
using mosque_test::placesAnswer;

namespace {

TEST(MasjidSearch, PlaceSearchAddressHasTheFixedQueryAndSixDigitCoordinates) {
    EXPECT_EQ(placeSearchUrl("https://places.example/", -6.17503f, 106.826908f, "k3y+/="),
              "https://places.example/maps/api/place/search/json?location=-6.17503,106.827&radius=1000"
              "&types=mosque&sensor=true&key=k3y%2B%2F%3D");
}

TEST(MasjidSearch, OverpassAsksForMuslimPlacesOfWorshipWithTheirCentres) {
    EXPECT_EQ(overpassQuery(-6.1702f, 106.831f, 1000),
              "[out:json][timeout:25];nwr[\"amenity\"=\"place_of_worship\"][\"religion\"=\"muslim\"]"
              "(around:1000,-6.170200,106.831001);out center;");
    std::string url = overpassUrl("https://overpass.example/api/interpreter", -6.1702f, 106.831f);
    ASSERT_EQ(url.rfind("https://overpass.example/api/interpreter?data=", 0), 0u) << url;
    EXPECT_EQ(ve::urlDecode(url.substr(url.find("data=") + 5)), overpassQuery(-6.1702f, 106.831f, 1000));
}

TEST(MasjidSearch, PlaceResultsAreReadInOrderWithTheirDistances) {
    std::vector<MasjidItem> out;
    std::string problem;
    ASSERT_EQ(readPlaceResults(placesAnswer({{"A", 1500}, {"B", 250}, {"C", 999}}), fixLatitude(), fixLongitude(),
                               &out, &problem),
              Reading::Read);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].masjidName, "A");
    EXPECT_EQ(out[0].id, "id0");
    EXPECT_EQ(out[0].placeId, "place0");
    EXPECT_EQ(out[0].alamat, "Jl. Medan Merdeka");
    EXPECT_NEAR(out[0].jarak, 1500, 0.01);
    EXPECT_NEAR(out[1].jarak, 250, 0.01);
    EXPECT_NEAR(out[2].jarak, 999, 0.01);
}

TEST(MasjidSearch, PlacesWithoutALocationAreLeftOutAndMissingTextsAreEmpty) {
    std::vector<MasjidItem> out;
    std::string problem;
    const char* json = R"({"results":[
        {"name":"no geometry"},
        {"name":"text lat","geometry":{"location":{"lat":"-6.1","lng":106.8}}},
        {"name":"off the globe","geometry":{"location":{"lat":95,"lng":106.8}}},
        {"geometry":{"location":{"lat":-6.17,"lng":106.83}}},
        "not an object", 7, null]})";
    ASSERT_EQ(readPlaceResults(json, fixLatitude(), fixLongitude(), &out, &problem), Reading::Read);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].masjidName, "");
    EXPECT_EQ(out[0].alamat, "");
    EXPECT_EQ(out[0].id, "");
}

TEST(MasjidSearch, AnswersOfTheWrongShapeAreUnparsable) {
    for (const std::string json : {"", "<html>Service Unavailable</html>", "{\"results\":", "[]", "{}",
                                   "{\"results\":{}}", "{\"results\":\"none\"}", "null",
                                   "{\"results\":[{\"name\":\"\xff\xfe\"}]}"}) {
        std::vector<MasjidItem> out;
        std::string problem;
        EXPECT_EQ(readPlaceResults(json, 0, 0, &out, &problem), Reading::Unparsable) << json;
        EXPECT_FALSE(problem.empty()) << json;
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(readOverpassElements(json, 0, 0, "id", "Masjid", &out, &problem), Reading::Unparsable) << json;
    }
    std::vector<MasjidItem> out;
    std::string problem;
    EXPECT_EQ(readPlaceResults("{\"results\":[],\"status\":\"ZERO_RESULTS\"}", 0, 0, &out, &problem), Reading::Read);
    EXPECT_TRUE(out.empty());
}

TEST(MasjidSearch, OverpassNamesFollowTheInterfaceLanguageThenTheNameThenMosque) {
    const char* json = R"({"version":0.6,"elements":[
        {"type":"node","id":1,"lat":-6.1702,"lon":106.831,
         "tags":{"amenity":"place_of_worship","religion":"muslim","name":"Masjid Istiqlal",
                 "name:en":"Istiqlal Mosque","name:ar":"مسجد الاستقلال"}},
        {"type":"way","id":22,"center":{"lat":-6.171,"lon":106.832},
         "tags":{"amenity":"place_of_worship","religion":"muslim","building":"mosque"}},
        {"type":"relation","id":333,"center":{"lat":-6.172,"lon":106.833},"tags":{"name":"清真寺"}},
        {"type":"way","id":4,"tags":{"name":"no centre"}},
        {"type":"node","id":5,"lat":-6.17,"lon":106.83}]})";
    std::vector<MasjidItem> en, id;
    std::string problem;
    ASSERT_EQ(readOverpassElements(json, fixLatitude(), fixLongitude(), "en", "Mosque", &en, &problem), Reading::Read);
    ASSERT_EQ(readOverpassElements(json, fixLatitude(), fixLongitude(), "id", "Masjid", &id, &problem), Reading::Read);
    ASSERT_EQ(en.size(), 4u);
    EXPECT_EQ(en[0].masjidName, "Istiqlal Mosque");
    EXPECT_EQ(id[0].masjidName, "Masjid Istiqlal");
    EXPECT_EQ(en[1].masjidName, "Mosque");
    EXPECT_EQ(id[1].masjidName, "Masjid");
    EXPECT_EQ(en[2].masjidName, "清真寺");
    EXPECT_EQ(en[0].id, "node/1");
    EXPECT_EQ(en[1].placeId, "way/22");
    EXPECT_EQ(en[2].id, "relation/333");
    EXPECT_DOUBLE_EQ(en[1].latitude, -6.171);
    EXPECT_DOUBLE_EQ(en[1].longitude, 106.832);
    EXPECT_GT(en[0].jarak, 0);
}

TEST(MasjidSearch, OverpassAddressesComeFromTheAddressTags) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> tags;
        const char* address;
    } cases[] = {
        {{{"addr:street", "Jalan Taman Wijaya Kusuma"}, {"addr:city", "Jakarta Pusat"}},
         "Jalan Taman Wijaya Kusuma, Jakarta Pusat"},
        {{{"addr:housenumber", "87"}, {"addr:street", "Jalan Lautze"}, {"addr:suburb", "Karang Anyar"},
          {"addr:district", "Sawah Besar"}},
         "Jalan Lautze 87, Karang Anyar, Sawah Besar"},
        {{{"addr:city", "Jakarta"}, {"addr:district", "Jakarta"}}, "Jakarta"},
        {{{"addr:full", "Jl. Pintu Air No. 1, Jakarta"}}, "Jl. Pintu Air No. 1, Jakarta"},
        {{{"addr:housenumber", "12"}}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(overpassAddress(c.tags), c.address);
}

TEST(MasjidSearch, OverpassRemarksAreReportedWithTheElementsRead) {
    std::vector<MasjidItem> out;
    std::string problem;
    ASSERT_EQ(readOverpassElements(R"({"elements":[],"remark":"runtime error: Query timed out"})", 0, 0, "id",
                                   "Masjid", &out, &problem),
              Reading::Read);
    EXPECT_EQ(problem, "runtime error: Query timed out");
}

TEST(MasjidSearch, TheRecordedJakartaAnswerIsReadWhole) {
    std::vector<MasjidItem> out;
    std::string problem;
    ASSERT_EQ(readOverpassElements(answerFile("istiqlal-overpass.json"), -6.1702, 106.8310, "id", "Masjid", &out,
                                   &problem),
              Reading::Read);
    EXPECT_GE(out.size(), 10u);
    int kilometres = 0;
    for (auto& m : out) kilometres += m.jarak > 1000;
    EXPECT_GT(kilometres, 0);
    EXPECT_LT(kilometres, static_cast<int>(out.size()));
}

}  // namespace
