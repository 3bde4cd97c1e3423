// The action messages: one table over every action, checked as exact text where the
// form matters and read back by a strict JSON parser for every value.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <variant>

#include "host/recording_host.h"
#include "orvlib/ORV_Bridge.h"
#include "orvlib/ORV_Function.h"

namespace {

using Value = std::variant<std::string, long long, std::vector<std::string>>;
using Fields = std::vector<std::pair<std::string, Value>>;

struct Social : SocialDelegate {
    void socialSuccessed(std::string, int) override {}
    void socialFailed(std::string, int) override {}
};
struct Standard : StandardDelegate {
    void standardSuccessed(std::string, std::string, int) override {}
    void standardFailed(std::string, std::string, int) override {}
};
struct Download : FileDownloadDelegate {
    void fileDownloadFailed(std::string) override {}
    void fileDownloadProgress(std::string) override {}
    void fileDownloadFinished(std::string) override {}
};

// Text that needs every escape: quotation mark, reverse solidus, line break, tab,
// other control characters, and non-ASCII text that must pass unchanged.
const std::string kHard = "Say \"salam\" \\ C:\\dir\nnext\ttab\r\b\f\x01\x1f end \xC3\xA9 \xD8\xA7\xD9\x84\xD9\x84\xD9\x87 \xF0\x9F\x95\x8C /";

// Whether the text has whitespace outside its strings.
bool spacedBetweenTokens(const std::string& text) {
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            return true;
        }
    }
    return false;
}

rapidjson::Document strictParse(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseValidateEncodingFlag>(text.c_str(), text.size());
    EXPECT_FALSE(doc.HasParseError()) << rapidjson::GetParseError_En(doc.GetParseError()) << " in " << text;
    return doc;
}

TEST(ActionMessages, EveryActionInFieldOrderWithValuesThatSurviveAStrictParser) {
    host::RecordingHost recorder;
    Social social;
    Standard standard;
    Download download;
    const std::string h = kHard;
    struct Row {
        const char* action;
        std::function<void()> send;
        Fields fields;
        ORVLib_Delegate* delegate;
    };
    const std::vector<Row> rows = {
        {"open_url", [&] { ORV_Function::openUrl(h); }, {{"url", h}}, nullptr},
        {"share_twitter", [&] { ORV_Function::shareFeedToTwitter(h, &social); }, {{"message", h}}, &social},
        {"share_facebook", [&] { ORV_Function::shareFeedToFacebook("m", "n", "c", "d", "u", h, &social); },
         {{"message", "m"}, {"name", "n"}, {"caption", "c"}, {"desc", "d"}, {"url", "u"}, {"picture_url", h}}, &social},
        {"rate", [] { ORV_Function::rate(); }, {}, nullptr},
        {"check_rate", [] { ORV_Function::checkForRate(); }, {}, nullptr},
        {"vibrate", [] { ORV_Function::vibrate(-3); }, {{"second", -3LL}}, nullptr},
        {"create_directory_in_path", [&] { ORV_Function::createDirectoryInPath(h); }, {{"dir", h}}, nullptr},
        {"create_directory_in_parent", [] { ORV_Function::createDirectoryInParent("child", "parent"); },
         {{"parent", "parent"}, {"dir", "child"}}, nullptr},
        {"is_file_exist", [&] { ORV_Function::isFileExist(h); }, {{"file", h}}, nullptr},
        {"get_file_count", [&] { ORV_Function::getFileCount(h); }, {{"dir", h}}, nullptr},
        {"delete_folder", [&] { ORV_Function::deleteFolder(h); }, {{"dir", h}}, nullptr},
        {"get_available_disk_space", [] { ORV_Function::getAvailableDiskSpace(); }, {}, nullptr},
        {"get_writable_external_path", [] { ORV_Function::getWritableExternalPath(); }, {}, nullptr},
        {"copy_to_clipboard", [&] { ORV_Function::copyToClipboard(h); }, {{"data", h}}, nullptr},
        {"send_email", [&] { ORV_Function::sendEmail("s", h); }, {{"subject", "s"}, {"body", h}}, nullptr},
        {"play_background_music", [] { ORV_Function::playBackgroundMusic(); }, {}, nullptr},
        {"download_save_file", [&] { ORV_Function::downloadFile("https://x/a.mp3", h, &download); },
         {{"path", "https://x/a.mp3"}, {"filename", h}}, &download},
        {"read_file", [&] { ORV_Function::readFile(h); }, {{"filename", h}}, nullptr},
        {"send_analytics", [&] { ORV_Function::analyticsSendScreenName(h); }, {{"screen_name", h}}, nullptr},
        {"send_analytics_event", [&] { ORV_Function::analyticsSendEvent("c", "a", h, -2147483649L); },
         {{"category", "c"}, {"act", "a"}, {"label", h}, {"value", -2147483649LL}}, nullptr},
        {"save_to_gallery", [&] { ORV_Function::saveToGallery("screenshot.jpg", "", "KartuUcapan_", &standard); },
         {{"file", "screenshot.jpg"}, {"folder", ""}, {"namePrefix", "KartuUcapan_"}}, &standard},
        {"call_save_location_data", [] { ORV_Function::saveLocationData(); }, {}, nullptr},
        {"create_alarm", [&] { ORV_Function::createAlarm(h, "content", 4, 35, "content://a", 1, 1719000000000L); },
         {{"name", h}, {"content", "content"}, {"hours", 4LL}, {"minutes", 35LL}, {"soundUri", "content://a"},
          {"recurrenceType", 1LL}, {"expirationTime", 1719000000000LL}}, nullptr},
        {"delete_alarm", [&] { ORV_Function::deleteAlarm(h); }, {{"name", h}}, nullptr},
        {"close_activity", [] { ORV_Function::closeActivity(); }, {}, nullptr},
        {"is_package_available", [&] { ORV_Function::isPackageAvailable(h); }, {{"package", h}}, nullptr},
        {"show_share_dialog", [&] { ORV_Function::shareDialog(h, "m"); }, {{"subject", h}, {"message", "m"}}, nullptr},
        {"tell_friend", [&] { ORV_Function::tellFriend("m", "s", h); },
         {{"message", "m"}, {"subject", "s"}, {"texttoshare", h}}, nullptr},
        {"share_file_dialog", [&] { ORV_Function::shareFileDialog("image/jpg", h); },
         {{"mimetype", "image/jpg"}, {"fileuri", h}}, nullptr},
        {"get_distance_between", [] { ORV_Function::getDistanceBetween(-6.2f, 106.8272f, 0.00001f, 1234567.0f); },
         {{"startLatitude", "-6.2"}, {"startLongitude", "106.827"}, {"endLatitude", "1e-05"},
          {"endLongitude", "1.23457e+06"}}, nullptr},
        {"request_permission", [&] { ORV_Function::requestPermission(h, &standard); }, {{"permType", h}}, &standard},
        {"request_permissions",
         [&] { ORV_Function::requestPermissions({"LOCATION", h, ""}, &standard); },
         {{"permTypes", std::vector<std::string>{"LOCATION", h, ""}}}, &standard},
    };

    for (auto& row : rows) {
        SCOPED_TRACE(row.action);
        recorder.clear();
        ORV_Bridge::getInstance()->callNativeFunction("{}", &social);  // a delegate left from before
        recorder.clear();
        row.send();
        auto messages = recorder.messages();
        ASSERT_EQ(messages.size(), 1u);
        const std::string& text = messages[0];
        auto doc = strictParse(text);
        EXPECT_FALSE(spacedBetweenTokens(text)) << "one line, no whitespace between tokens: " << text;
        EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20; }))
            << "every control character is escaped";
        ASSERT_TRUE(doc.IsObject());
        auto member = doc.MemberBegin();
        ASSERT_NE(member, doc.MemberEnd());
        EXPECT_STREQ(member->name.GetString(), "action");
        EXPECT_EQ(std::string(member->value.GetString()), row.action);
        ++member;
        for (auto& [key, value] : row.fields) {
            ASSERT_NE(member, doc.MemberEnd()) << "missing " << key;
            EXPECT_EQ(std::string(member->name.GetString()), key);
            if (auto* s = std::get_if<std::string>(&value)) {
                ASSERT_TRUE(member->value.IsString()) << key;
                EXPECT_EQ(std::string(member->value.GetString(), member->value.GetStringLength()), *s) << key;
            } else if (auto* n = std::get_if<long long>(&value)) {
                ASSERT_TRUE(member->value.IsInt64()) << key;
                EXPECT_EQ(member->value.GetInt64(), *n) << key;
            } else {
                auto& list = std::get<std::vector<std::string>>(value);
                ASSERT_TRUE(member->value.IsArray()) << key;
                ASSERT_EQ(member->value.Size(), list.size());
                for (rapidjson::SizeType i = 0; i < list.size(); ++i)
                    EXPECT_EQ(std::string(member->value[i].GetString(), member->value[i].GetStringLength()), list[i]);
            }
            ++member;
        }
        EXPECT_EQ(member, doc.MemberEnd()) << "no extra fields";
        EXPECT_EQ(ORV_Bridge::getInstance()->getCurrentDelegate(), row.delegate) << "the slot takes the passed delegate";
    }
}

TEST(ActionMessages, ExactForms) {
    host::RecordingHost recorder;
    struct Row {
        std::function<void()> send;
        std::string text;
    };
    const std::vector<Row> rows = {
        {[] { ORV_Function::vibrate(2); }, R"({"action":"vibrate","second":2})"},
        {[] { ORV_Function::rate(); }, R"({"action":"rate"})"},
        {[] { ORV_Function::getDistanceBetween(-6.2f, 106.8272f, 100000.0f, 0.0f); },
         R"({"action":"get_distance_between","startLatitude":"-6.2","startLongitude":"106.827","endLatitude":"100000","endLongitude":"0"})"},
        {[] { ORV_Function::openUrl("a\"b\\c\nd\x01\x7f\xC3\xA9"); },
         "{\"action\":\"open_url\",\"url\":\"a\\\"b\\\\c\\nd\\u0001\x7f\xC3\xA9\"}"},
        {[] { ORV_Function::requestPermissions({}, nullptr); }, R"({"action":"request_permissions","permTypes":[]})"},
        {[] { ORV_Function::analyticsSendEvent("", "", "", 0); },
         R"({"action":"send_analytics_event","category":"","act":"","label":"","value":0})"},
    };
    for (auto& row : rows) {
        recorder.clear();
        row.send();
        ASSERT_EQ(recorder.messages().size(), 1u);
        EXPECT_EQ(recorder.messages()[0], row.text);
    }
    auto calls = recorder.callsOf("callNativeFunction");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]->className, "org/velmira/host/VelmiraBridge");
    EXPECT_EQ(calls[0]->signature, "(Ljava/lang/String;)Ljava/lang/String;");
}

TEST(ActionReplies, QueriesReadTheirRepliesStrictly) {
    host::RecordingHost recorder;
    struct BoolCase { std::string reply; bool result; };
    for (auto& c : std::vector<BoolCase>{{"true", true}, {"True", false}, {"true ", false}, {" true", false},
                                         {"", false}, {"1", false}, {"TRUE", false}, {"yes", false}}) {
        recorder.reply("is_file_exist", c.reply);
        recorder.reply("is_package_available", c.reply);
        EXPECT_EQ(ORV_Function::isFileExist("/x"), c.result) << "'" << c.reply << "'";
        EXPECT_EQ(ORV_Function::isPackageAvailable("p"), c.result) << "'" << c.reply << "'";
    }
    struct IntCase { std::string reply; int result; };
    for (auto& c : std::vector<IntCase>{{"12abc", 12}, {"", 0}, {"abc", 0}, {"-3", -3}, {"+7", 7}, {" 12", 0},
                                        {"0042", 42}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
                                        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"3.9", 3}, {"-", 0}}) {
        recorder.reply("get_file_count", c.reply);
        recorder.reply("get_available_disk_space", c.reply);
        recorder.reply("get_distance_between", c.reply);
        EXPECT_EQ(ORV_Function::getFileCount("/d"), c.result) << "'" << c.reply << "'";
        EXPECT_EQ(ORV_Function::getAvailableDiskSpace(), c.result) << "'" << c.reply << "'";
        EXPECT_EQ(ORV_Function::getDistanceBetween(0, 0, 1, 1), c.result) << "'" << c.reply << "'";
    }
    recorder.reply("get_writable_external_path", "/home/u/.local/share/velmira/external");
    EXPECT_EQ(ORV_Function::getWritableExternalPath(), "/home/u/.local/share/velmira/external");
    recorder.reply("read_file", "line\n\"two\"");
    EXPECT_EQ(ORV_Function::readFile("f"), "line\n\"two\"");
}

TEST(ActionReplies, AHostWithoutTheMethodGivesTheDefaults) {
    host::RecordingHost recorder;
    recorder.missing("callNativeFunction");
    Standard standard;
    EXPECT_EQ(ORV_Bridge::getInstance()->callNativeFunction(R"({"action":"rate"})", &standard), "");
    EXPECT_EQ(ORV_Bridge::getInstance()->getCurrentDelegate(), &standard) << "the slot is set before the call";
    EXPECT_FALSE(ORV_Function::isFileExist("/x"));
    EXPECT_EQ(ORV_Function::getFileCount("/x"), 0);
    EXPECT_EQ(ORV_Function::getWritableExternalPath(), "");
    ve::setNativeHost(nullptr);
    EXPECT_EQ(ORV_Bridge::getInstance()->callNativeFunction("{}", nullptr), "") << "no host at all";
    ve::setNativeHost(&recorder);
}

}  // namespace
