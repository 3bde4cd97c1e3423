#include <gtest/gtest.h>

#include "engine/base/json_text.h"
#include "engine/base/plist.h"

namespace {

TEST(Plist, RoundTripKeepsEveryKind) {
    ve::ValueMap m;
    m["text"] = "a <b> & \"c\" \xC3\xA9";
    m["n"] = 42;
    m["neg"] = -7;
    m["real"] = 2.5;
    m["yes"] = true;
    m["no"] = false;
    m["list"] = ve::ValueVector{ve::Value("x"), ve::Value(1), ve::Value(ve::ValueMap{})};
    m["bytes"] = std::vector<uint8_t>{0, 1, 2, 255};
    ve::Value v(m);
    std::string xml = ve::writePlist(v);
    auto back = ve::parsePlist(xml);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, v);
    EXPECT_EQ(ve::writePlist(*back), xml) << "writing is deterministic";
}

TEST(Plist, ReadsEntitiesCommentsAndDoctype) {
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "x">
<plist version="1.0"><!-- note -->
<dict><key>k</key><string>Tom &amp; Jerry &#65;&#x263A;</string><key>e</key><string/></dict>
</plist>)";
    auto v = ve::parsePlist(xml);
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["k"].asString(), "Tom & Jerry A\xE2\x98\xBA");
    EXPECT_EQ((*v)["e"].asString(), "");
    EXPECT_TRUE((*v)["missing"].isNull());
}

TEST(Plist, DamagedDocumentsAreRefusedWithTheLine) {
    struct Case { const char* xml; const char* fragment; };
    const Case cases[] = {
        {"", "expected <plist>"},
        {"<plist><dict><key>a</key><string>x</string>\n\n", "line 3"},
        {"<plist><dict><key>a</key><integer>1x</integer></dict></plist>", "bad integer"},
        {"<plist><dict><string>x</string></dict></plist>", "expected <key>"},
        {"<plist><array><bogus>1</bogus></array></plist>", "unknown element"},
        {"<plist><string>a &nope; b</string></plist>", "unknown entity"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ve::parsePlist(c.xml, &error)) << c.xml;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.xml << " -> " << error;
    }
}

}  // namespace

// Scene dumps and hand-overs quote names that may hold anything: the result is valid
// UTF-8 JSON.
TEST(JsonQuote, EscapesControlsAndReplacesBrokenUtf8) {
    struct Case { std::string text, quoted; };
    const Case cases[] = {
        {"Ayat \"1\" \\ x", "\"Ayat \\\"1\\\" \\\\ x\""},
        {"a\nb\x01", "\"a\\nb\\u0001\""},
        {"\xd8\xa7\xd9\x84\xd9\x84\xd9\x87 \xe4\xb8\xad", "\"\xd8\xa7\xd9\x84\xd9\x84\xd9\x87 \xe4\xb8\xad\""},
        {"\xff", "\"\xef\xbf\xbd\""},                 // no UTF-8 byte
        {"\xc3", "\"\xef\xbf\xbd\""},                 // cut short
        {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},  // overlong
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},  // a surrogate
        {"\xf0\x9f\x95\x8c", "\"\xf0\x9f\x95\x8c\""},  // U+1F54C
        {"\xf8\x88\x80\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},  // a five-byte form
        {"\xf5\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},  // no lead byte of UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(ve::jsonQuote(c.text), c.quoted);
}

