// The mosque record's hand-over text and the row's distance text.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "mosque/MasjidItem.h"
#include "mosque/MasjidListItem.h"

namespace {

TEST(MasjidItem, ToStringHasTheExactFormAndOrder) {
    MasjidItem m("id1", "place1", "Masjid Istiqlal", "Jl. Taman Wijaya Kusuma", -6.1702, 106.8310, 250.5f);
    EXPECT_EQ(m.to_string(),
              "{\"id\": \"id1\",\"placeId\": \"place1\",\"masjidName\": \"Masjid Istiqlal\",\"alamat\": "
              "\"Jl. Taman Wijaya Kusuma\",\"latitude\": -6.1702,\"longitude\": 106.831,\"jarak\": 250.5}");
    // Ten significant digits.
    MasjidItem precise("", "", "", "", -6.123456789012, 106.8123456789, 999.123456f);
    EXPECT_NE(precise.to_string().find("\"latitude\": -6.123456789,"), std::string::npos) << precise.to_string();
    EXPECT_NE(precise.to_string().find("\"longitude\": 106.8123457,"), std::string::npos) << precise.to_string();
    EXPECT_NE(precise.to_string().find("\"jarak\": 999.1234741}"), std::string::npos) << precise.to_string();
}

TEST(MasjidItem, ToStringEscapesWhatJsonRequiresAndKeepsEveryOtherCharacter) {
    struct Case {
        std::string name, written;
    } cases[] = {
        {"Masjid \"Al-Ikhlas\"", "Masjid \\\"Al-Ikhlas\\\""},
        {"C:\\Masjid\\", "C:\\\\Masjid\\\\"},
        {"one\ntwo\tthree\r", "one\\ntwo\\tthree\\r"},
        {std::string("a\x01z\x1f", 4), "a\\u0001z\\u001F"},
        {std::string("nul\0end", 7), "nul\\u0000end"},
        {"/ slash stays", "/ slash stays"},
        {"مسجد الاستقلال", "مسجد الاستقلال"},
        {"Masjid Raya Baiturrahman Banda Aceh", "Masjid Raya Baiturrahman Banda Aceh"},
        {"北京牛街礼拜寺", "北京牛街礼拜寺"},
    };
    for (const auto& c : cases) {
        MasjidItem m("i", "p", c.name, c.name, 1, 2, 3);
        std::string text = m.to_string();
        EXPECT_NE(text.find("\"masjidName\": \"" + c.written + "\","), std::string::npos) << text;
        // A JSON reader gets the text back unchanged.
        rapidjson::Document doc;
        doc.Parse(text.c_str(), text.size());
        ASSERT_FALSE(doc.HasParseError()) << text;
        EXPECT_EQ(std::string(doc["alamat"].GetString(), doc["alamat"].GetStringLength()), c.name);
    }
}

TEST(MasjidListItem, DistanceInMetresUpToOneKilometreThenKilometres) {
    struct Case {
        float metres;
        const char *number, *unit;
    } cases[] = {
        {0, "0", "M"},       {250, "250", "M"},   {999, "999", "M"},   {999.6f, "1000", "M"},
        {1000, "1000", "M"}, {1001, "1", "KM"},   {1499, "1", "KM"},   {1500, "2", "KM"},
        {2500, "2", "KM"},   {12345, "12", "KM"},
    };
    for (const auto& c : cases) {
        std::string number, unit;
        MasjidListItem::distanceText(c.metres, &number, &unit);
        EXPECT_EQ(number, c.number) << c.metres;
        EXPECT_EQ(unit, c.unit) << c.metres;
    }
}

}  // namespace
