// The content files of the collections: every record carries its Arabic, its source and
// both translations; the hadith translations name their narrators; the names of God
// have their explanations in both string tables and their pictures on the sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <rapidjson/document.h>

#include "engine/base/plist.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

rapidjson::Document load(const char* name) {
    rapidjson::Document doc;
    std::string text = readAll(fs::path(COLLECTIONS_DATA_DIR) / name);
    doc.Parse(text.c_str(), text.size());
    return doc;
}

std::string field(const rapidjson::Value& v, const char* key) {
    return v.HasMember(key) && v[key].IsString() ? v[key].GetString() : std::string();
}

// Arabic letters in the text, and nothing of the Latin alphabet.
bool isArabicText(const std::string& s) {
    bool arabic = false;
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) == 0xD8 || static_cast<unsigned char>(s[i]) == 0xD9) arabic = true;
    for (char c : s)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return false;
    return arabic;
}

}  // namespace

TEST(CollectionsContent, EveryPrayerPartHasArabicSourceAndBothTranslations) {
    auto doc = load("doa.json");
    ASSERT_TRUE(doc.IsObject() && doc["prayers"].IsArray());
    std::set<int> ids;
    for (auto& p : doc["prayers"].GetArray()) {
        int id = p["id"].GetInt();
        ids.insert(id);
        ASSERT_TRUE(p["parts"].IsArray()) << id;
        EXPECT_GE(p["parts"].Size(), 1u) << id;
        for (auto& part : p["parts"].GetArray()) {
            SCOPED_TRACE(field(part, "resource"));
            EXPECT_TRUE(isArabicText(field(part, "arabic")));
            EXPECT_FALSE(field(part, "source").empty());
            EXPECT_FALSE(field(part, "ina").empty());
            EXPECT_FALSE(field(part, "en").empty());
            EXPECT_EQ(field(part, "resource").rfind("chapsDoa/", 0), 0u);
        }
    }
    EXPECT_EQ(ids.size(), 35u);
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), 34);
}

TEST(CollectionsContent, EveryHadithHasArabicReferenceSourceAndTranslationsNamingTheNarrator) {
    auto doc = load("hadith.json");
    ASSERT_TRUE(doc.IsObject() && doc["hadith"].IsArray());
    ASSERT_EQ(doc["hadith"].Size(), 42u);
    int n = 0;
    for (auto& h : doc["hadith"].GetArray()) {
        ++n;
        SCOPED_TRACE("hadith " + std::to_string(n));
        EXPECT_EQ(h["n"].GetInt(), n);
        auto& parts = h["parts"];
        ASSERT_EQ(parts.Size(), n == 27 ? 4u : 2u);
        for (rapidjson::SizeType i = 0; i < parts.Size(); ++i) {
            // Text, then its reference line, alternately.
            EXPECT_TRUE(isArabicText(field(parts[i], "arabic"))) << i;
            bool reference = parts[i].HasMember("reference");
            EXPECT_EQ(reference, i % 2 == 1) << i;
            EXPECT_NE(field(parts[i], "resource").find(reference ? "referensi-" : "Hadist"), std::string::npos);
        }
        EXPECT_NE(field(h, "source").find("an-Nawawi"), std::string::npos);
        EXPECT_NE(field(h, "source").find("hadith " + std::to_string(n) + ";"), std::string::npos);
        const std::string ina = field(h, "ina"), en = field(h, "en");
        EXPECT_FALSE(ina.empty());
        EXPECT_FALSE(en.empty());
        EXPECT_FALSE(field(h, "narratorEn").empty());
        EXPECT_NE(en.find(field(h, "narratorEn")), std::string::npos);
        EXPECT_NE(ina.find(field(h, "narratorIna")), std::string::npos);
    }
}

TEST(CollectionsContent, EveryNameHasArabicSourceExplanationsAndPicture) {
    auto doc = load("asma.json");
    ASSERT_TRUE(doc.IsObject() && doc["names"].IsArray());
    ASSERT_EQ(doc["names"].Size(), 100u);
    auto ina = ve::parsePlist(readAll(fs::path(VELMIRA_SOURCE_RESOURCES) / "string_ina.plist"));
    auto en = ve::parsePlist(readAll(fs::path(VELMIRA_SOURCE_RESOURCES) / "string_en.plist"));
    auto sheet = ve::parsePlist(readAll(fs::path(VELMIRA_GENERATED_RESOURCES) / "TextureAsma.plist"));
    ASSERT_TRUE(ina && en && sheet);
    EXPECT_FALSE((*sheet)["frames"]["asmaFrame.png"].isNull());
    std::set<std::string> arabic;
    std::map<int, std::string> ownTitles;
    int id = 0;
    for (auto& n : doc["names"].GetArray()) {
        SCOPED_TRACE("name " + std::to_string(id));
        EXPECT_EQ(n["id"].GetInt(), id);
        EXPECT_TRUE(isArabicText(field(n, "arabic")));
        arabic.insert(field(n, "arabic"));
        EXPECT_FALSE(field(n, "source").empty());
        const std::string key = "asmaul_" + std::to_string(id + 1);
        EXPECT_FALSE((*ina)[key].asString().empty());
        EXPECT_FALSE((*en)[key].asString().empty());
        EXPECT_EQ(field(n, "image"), "asma-" + std::to_string(id + 1) + ".png");
        EXPECT_FALSE((*sheet)["frames"][field(n, "image")].isNull());
        if (field(n, "title") != field(n, "caption")) ownTitles[id] = field(n, "title");
        ++id;
    }
    EXPECT_EQ(arabic.size(), 100u);  // no name written twice
    EXPECT_EQ(ownTitles, (std::map<int, std::string>{{25, "Al-Ali"}, {28, "Al-Haq"}, {42, "Al-Maliq"}, {44, "Al-Mani"},
                                                      {77, "Al-Raqib"}, {78, "Al-Rashid"}, {79, "Al-Ra'uf"},
                                                      {83, "Al-Samad"}}));
}
