// Delegate slots, the host's answers, the direct host calls and the store entry point.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/base/main_thread.h"
#include "engine/services/file_utils.h"
#include "engine/services/user_default.h"
#include "bridge/recording_delegates.h"
#include "host/recording_host.h"
#include "orvlib/ORV_Bridge.h"
#include "orvlib/ORV_FileUtils.h"
#include "orvlib/ORV_Function.h"
#include "support/temp_dir.h"

namespace {

using host::RecordingHost;

using testing_support::Heard;
using Social = testing_support::HeardSocial;
using Standard = testing_support::HeardStandard;
using Download = testing_support::HeardDownload;

// A screen that is several things at once, so the delegate part sits at an offset.
struct Screen {
    virtual ~Screen() = default;
    int state = 7;
};
struct SharingScreen : Screen, Social {
    explicit SharingScreen(Heard* h) : Social(h) {}
};

ORV_Bridge* bridge() { return ORV_Bridge::getInstance(); }
// The program installs the bridge's native methods at start; so does this test.
const bool kInstalled = (ORV_Bridge::getInstance(), true);

TEST(DelegateSlots, AnswersGoToTheCurrentDelegateByKind) {
    RecordingHost recorder;
    Heard heard;
    Standard standard(&heard);
    Social social(&heard);
    Download download(&heard);
    struct Case {
        ORVLib_Delegate* delegate;
        int code;
        std::string second;
        std::string line;
    };
    const std::vector<Case> cases = {
        {&standard, 1, "b", "standardSuccessed a b 1"},
        {&standard, -5, "b", "standardSuccessed a b -5"},
        {&standard, 0, "b", "standardFailed a b 0"},
        {&social, 3, "b", "socialSuccessed a 0"},
        {&social, 0, "b", "socialFailed a 0"},
        {&download, 1, "", "finished a"},
        {&download, 1, "progress", "progress a"},
        {&download, 0, "progress", "failed a"},
    };
    for (auto& c : cases) {
        heard.lines.clear();
        bridge()->callNativeFunction("{}", c.delegate);
        RecordingHost::respondStandard(c.code, "a", c.second);
        ASSERT_EQ(heard.lines.size(), 1u) << c.line;
        EXPECT_EQ(heard.lines[0], c.line);
        RecordingHost::respondStandard(c.code, "a", c.second);
        EXPECT_EQ(heard.lines.size(), 2u) << "the delegate stays registered after an answer";
    }
}

TEST(DelegateSlots, ALateAnswerToAnEarlierActionReachesNoDelegate) {
    RecordingHost recorder;
    Heard heard;
    Standard standard(&heard);
    ORV_Function::saveToGallery("screenshot.jpg", "", "KartuUcapan_", &standard);
    ORV_Function::closeActivity();  // sent without a delegate
    RecordingHost::respondStandard(1, "saved", "");
    EXPECT_TRUE(heard.lines.empty());
}

TEST(DelegateSlots, SocialAndMultiplayerSlots) {
    RecordingHost recorder;
    Heard heard;
    Social social(&heard);
    Standard multiplayer(&heard);
    RecordingHost::respondSocial(1, "nobody");  // no social delegate yet: nothing
    EXPECT_TRUE(heard.lines.empty());
    bridge()->shareToTwitter("ayah", &social);
    EXPECT_EQ(bridge()->getSocialDelegate(), &social);
    RecordingHost::respondSocial(2, "posted");
    RecordingHost::respondSocial(0, "cancelled");
    bridge()->registerMultiplayerDelegate(&multiplayer);
    RecordingHost::respondMultiplayer(1, "room", "joined");
    RecordingHost::respondMultiplayer(0, "room", "left");
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"socialSuccessed posted 0", "socialFailed cancelled 0",
                                                     "standardSuccessed room joined 1", "standardFailed room left 0"}));
}

TEST(DelegateSlots, ADelegateThatGoesAwayLeavesEverySlot) {
    RecordingHost recorder;
    Heard heard;
    auto screen = std::make_unique<SharingScreen>(&heard);
    auto multiplayer = std::make_unique<Standard>(&heard);
    ORV_Function::shareFeedToTwitter("a", screen.get());  // current slot
    bridge()->shareToFacebook("m", "n", "c", "d", "u", "p", screen.get());  // social slot
    bridge()->registerMultiplayerDelegate(multiplayer.get());
    ASSERT_EQ(bridge()->getCurrentDelegate(), static_cast<ORVLib_Delegate*>(screen.get()));
    screen.reset();
    multiplayer.reset();
    EXPECT_EQ(bridge()->getCurrentDelegate(), nullptr);
    EXPECT_EQ(bridge()->getSocialDelegate(), nullptr);
    EXPECT_EQ(bridge()->getMultiplayerDelegate(), nullptr);
    RecordingHost::respondStandard(1, "late", "");
    RecordingHost::respondSocial(1, "late");
    RecordingHost::respondMultiplayer(1, "late", "");
    EXPECT_TRUE(heard.lines.empty());

    Heard other;
    Social kept(&other);
    bridge()->callNativeFunction("{}", &kept);
    { Social gone(&heard); }  // another delegate going away leaves the slot alone
    RecordingHost::respondStandard(1, "still", "");
    EXPECT_EQ(other.lines, (std::vector<std::string>{"socialSuccessed still 0"}));
}

TEST(DirectCalls, ReachTheBridgeClassByNameAndSignature) {
    RecordingHost recorder;
    bridge()->vibrate(1.5f);
    bridge()->openUrl("https://example.org/");
    bridge()->shareToFacebook("m", "n", "c", "d", "u", "p", nullptr);
    bridge()->shareToTwitter("t", nullptr);
    bridge()->sharePhotoToFacebook("m", "/p.jpg", nullptr);
    bridge()->sharePhotoToTwitter("m", "/p.jpg", nullptr);
    const std::string s = "Ljava/lang/String;";
    std::vector<std::pair<std::string, std::string>> expected = {
        {"vibrate", "(F)V"},
        {"openUrl", "(" + s + ")V"},
        {"shareToFacebook", "(" + s + s + s + s + s + s + ")V"},
        {"shareToTwitter", "(" + s + ")V"},
        {"sharePhotoToFacebook", "(" + s + s + ")V"},
        {"sharePhotoToTwitter", "(" + s + s + ")V"},
    };
    ASSERT_EQ(recorder.calls().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recorder.calls()[i].className, "org/velmira/host/VelmiraBridge");
        EXPECT_EQ(recorder.calls()[i].method, expected[i].first);
        EXPECT_EQ(recorder.calls()[i].signature, expected[i].second);
    }
    EXPECT_EQ(std::get<float>(recorder.calls()[0].args.at(0)), 1.5f);
    EXPECT_EQ(std::get<std::string>(recorder.calls()[2].args.at(5)), "p");
}

TEST(FileUtilityCalls, NamesSignaturesAndResults) {
    RecordingHost recorder;
    const std::string s = "Ljava/lang/String;";
    recorder.answer("getWritablePathNewJNI", std::string("/ext"));
    recorder.answer("createDirectoryJNI", true);
    recorder.answer("isFileExistJNI", true);
    recorder.answer("getFileCountInFolderJNI", int32_t{6});
    recorder.answer("deleteFoderJNI", true);
    recorder.answer("getAvailableDiskSpaceJNI", int64_t{5} * 1024 * 1024 * 1024 * 1024);
    EXPECT_EQ(ORV_FileUtils::getWriteablePathExternal(), "/ext/");
    EXPECT_TRUE(ORV_FileUtils::createDirectoryInPath("Qirvano"));
    EXPECT_TRUE(ORV_FileUtils::isFileExist("/ext/Qirvano"));
    EXPECT_EQ(ORV_FileUtils::getFileCountInFolder("/ext/Qirvano"), 6);
    EXPECT_TRUE(ORV_FileUtils::deleteFolder("/ext/Qirvano"));
    EXPECT_EQ(ORV_FileUtils::getAvailableDiskspace(), INT_MAX) << "a long beyond 32 bits is held at the largest int";
    std::vector<std::pair<std::string, std::string>> expected = {
        {"getWritablePathNewJNI", "()" + s}, {"createDirectoryJNI", "(" + s + ")Z"},
        {"isFileExistJNI", "(" + s + ")Z"},  {"getFileCountInFolderJNI", "(" + s + ")I"},
        {"deleteFoderJNI", "(" + s + ")Z"},  {"getAvailableDiskSpaceJNI", "()J"},
    };
    ASSERT_EQ(recorder.calls().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recorder.calls()[i].method, expected[i].first);
        EXPECT_EQ(recorder.calls()[i].signature, expected[i].second);
    }

    for (auto* m : {"getWritablePathNewJNI", "createDirectoryJNI", "isFileExistJNI", "getFileCountInFolderJNI",
                    "deleteFoderJNI", "getAvailableDiskSpaceJNI"})
        recorder.missing(m);
    EXPECT_EQ(ORV_FileUtils::getWriteablePathExternal(), "") << "not \"/\": nothing is written at the root";
    EXPECT_FALSE(ORV_FileUtils::createDirectoryInPath(nullptr));
    EXPECT_FALSE(ORV_FileUtils::isFileExist("/x"));
    EXPECT_EQ(ORV_FileUtils::getFileCountInFolder("/x"), 0);
    EXPECT_FALSE(ORV_FileUtils::deleteFolder("/x"));
    EXPECT_EQ(ORV_FileUtils::getAvailableDiskspace(), 0);
}

TEST(FileUtilityCalls, GenericCallsOnAHostClass) {
    RecordingHost recorder;
    recorder.answer("updateLocationJNI", std::string("started"));
    recorder.answer("callAlarmService", int32_t{1});
    recorder.answerWith("echo", [](const RecordingHost::Call& c) { return ve::HostValue(std::get<std::string>(c.args[0]) + "!"); });
    recorder.answerWith("length", [](const RecordingHost::Call& c) {
        return ve::HostValue(static_cast<int32_t>(std::get<std::string>(c.args[0]).size()));
    });
    recorder.missing("openMap");
    const char* cls = "org/velmira/host/VelmiraActivity";
    const char* a = ORV_FileUtils::getStringJava(cls, "updateLocationJNI");
    const char* b = ORV_FileUtils::getStringWithParamJava(cls, "echo", "salam");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(a, "started");
    EXPECT_STREQ(b, "salam!") << "texts of one frame stay valid together";
    EXPECT_STREQ(a, "started");
    EXPECT_EQ(ORV_FileUtils::getIntegerJava(cls, "callAlarmService"), 1);
    EXPECT_EQ(ORV_FileUtils::getIntegerWithParamJava(cls, "length", "abcd"), 4);
    EXPECT_EQ(ORV_FileUtils::getStringJava(cls, "openMap"), nullptr);
    recorder.missing("callAlarmService");
    EXPECT_EQ(ORV_FileUtils::getIntegerJava(cls, "callAlarmService"), 0);
    EXPECT_EQ(recorder.calls()[0].className, cls);
    EXPECT_EQ(recorder.calls()[0].signature, "()Ljava/lang/String;");
    EXPECT_EQ(recorder.calls()[1].signature, "(Ljava/lang/String;)Ljava/lang/String;");
    EXPECT_EQ(recorder.calls()[2].signature, "()I");
    EXPECT_EQ(recorder.calls()[3].signature, "(Ljava/lang/String;)I");
    ve::main_thread::runPending();  // the frame's hand-over releases the texts
}

TEST(RecordingHostScript, TimedAnswersArriveWithFrameTime) {
    testing_support::TempDir dir;
    std::string saved = ve::FileUtils::instance().writablePath();
    ve::FileUtils::instance().setWritablePath(dir.path());
    ve::UserDefault::resetInstance();
    RecordingHost recorder;
    recorder.answerWith("updateLocationJNI", [&](const RecordingHost::Call&) {
        recorder.after(0.3, [] {
            RecordingHost::saveInteger("latitude_int", -6175030);
            RecordingHost::saveInteger("retrievelocationstatus", 1);
        });
        return ve::HostValue(std::string());
    });
    ORV_FileUtils::getStringJava("org/velmira/host/VelmiraActivity", "updateLocationJNI");
    auto& store = ve::UserDefault::instance();
    recorder.update(0.2);
    EXPECT_FALSE(store.hasKey("retrievelocationstatus"));
    recorder.update(0.2);
    EXPECT_EQ(store.getInteger("retrievelocationstatus"), 1);
    EXPECT_EQ(store.getInteger("latitude_int"), -6175030);
    ve::UserDefault::resetInstance();
    ve::FileUtils::instance().setWritablePath(saved);
}

TEST(StoreEntryPoint, WritesTheIntegerAndFlushesAtOnce) {
    testing_support::TempDir dir;
    std::string saved = ve::FileUtils::instance().writablePath();
    ve::FileUtils::instance().setWritablePath(dir.path());
    ve::UserDefault::resetInstance();
    RecordingHost::saveInteger("latitude_int", -6175030);
    RecordingHost::saveInteger("retrievelocationstatus", 1);
    {
        ve::UserDefault other(dir.file("UserDefault.sqlite"));  // another reader of the file
        EXPECT_EQ(other.getInteger("latitude_int", 0), -6175030);
        EXPECT_EQ(other.getInteger("retrievelocationstatus", 0), 1);
    }
    EXPECT_EQ(ve::UserDefault::instance().getInteger("latitude_int"), -6175030);
    ve::UserDefault::resetInstance();
    ve::FileUtils::instance().setWritablePath(saved);
}

}  // namespace
