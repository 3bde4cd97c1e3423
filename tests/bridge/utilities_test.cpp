// The library's small utilities, the base64 codec and the music operations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/services/audio/null_backend.h"
#include "engine/services/audio_engine.h"
#include "engine/services/clock.h"
#include "engine/services/config.h"
#include "engine/services/file_utils.h"
#include "orvlib/AppSettings.h"
#include "orvlib/ORV_ApplicationVariable.h"
#include "orvlib/ORV_Base64.h"
#include "orvlib/ORV_Function.h"
#include "support/temp_dir.h"

namespace {

TEST(Utilities, NumbersAsText) {
    struct FloatCase { float value; const char* text; };
    for (auto c : std::vector<FloatCase>{{106.8272f, "106.827"}, {-6.2f, "-6.2"}, {-6.17503f, "-6.17503"},
                                         {0.0001f, "0.0001"}, {0.00001f, "1e-05"}, {100000.0f, "100000"},
                                         {1000000.0f, "1e+06"}, {123456789.0f, "1.23457e+08"}, {2.5f, "2.5"},
                                         {0.0f, "0"}, {-0.0f, "-0"}})
        EXPECT_EQ(ORV_Function::to_string(c.value), c.text) << c.text;
    EXPECT_EQ(ORV_Function::to_string(-42), "-42");
    EXPECT_EQ(ORV_Function::to_string(4000000000u), "4000000000");
    EXPECT_EQ(ORV_Function::to_string(-9000000000L), "-9000000000");

    struct PadCase { int n, width; const char* text; };
    for (auto c : std::vector<PadCase>{{2, 3, "002"}, {255, 3, "255"}, {1234, 3, "234"}, {7, 1, "7"},
                                       {5, 0, ""}, {5, -2, ""}, {-5, 3, "0-5"}, {3, 19, "0000000000000000003"},
                                       {3, 25, "0000000000000000000000003"}})
        EXPECT_EQ(ORV_Function::numberWithZero(c.n, c.width), c.text) << c.n << " " << c.width;

    struct TimeCase { long ms; const char* text; };
    for (auto c : std::vector<TimeCase>{{0, "00:00"}, {65000, "01:05"}, {59999, "00:59"}, {600000, "10:00"},
                                        {6000000, "00:00"}, {6125000, "02:05"}})
        EXPECT_EQ(ORV_Function::hourFormat(c.ms), c.text) << c.ms;
}

TEST(Utilities, Texts) {
    EXPECT_EQ(ORV_Function::trim("  a b  "), "a b");
    EXPECT_EQ(ORV_Function::trim("\ta\t"), "\ta\t") << "only spaces are trimmed";
    EXPECT_EQ(ORV_Function::trim("   "), "");

    struct ReplaceCase { std::string text, from, to, result; };
    for (auto& c : std::vector<ReplaceCase>{{"a\"b\"", "\"", "\\\"", "a\\\"b\\\""},
                                            {"aaa", "a", "aa", "aaaaaa"},
                                            {"aaaa", "aa", "a", "aa"},
                                            {"abc", "", "x", "abc"},
                                            {"abc", "d", "x", "abc"},
                                            {"", "a", "b", ""}})
        EXPECT_EQ(ORV_Function::replace(c.text, c.from, c.to), c.result) << c.text << " " << c.from;

    struct SplitCase { std::string data; int length; std::vector<std::string> pieces; };
    for (auto& c : std::vector<SplitCase>{{",a,,b,", 6, {"a", "b"}},
                                          {"\"USDIDR=X\",15000.5,\"6/21/2024\"", 30, {"\"USDIDR=X\"", "15000.5", "\"6/21/2024\""}},
                                          {"a,b,c", 3, {"a", "b"}},
                                          {",,,", 3, {}},
                                          {"abc", 0, {}},
                                          {"abc", -1, {}}})
        EXPECT_EQ(ORV_Function::splitString(c.data.c_str(), c.length, ','), c.pieces) << c.data;
    unsigned char bytes[] = {'x', ';', 'y'};
    EXPECT_EQ(ORV_Function::splitString(bytes, 3, ';'), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(ORV_Function::splitString(static_cast<const char*>(nullptr), 5, ',').empty());

    EXPECT_EQ(ORV_Function::getIndexFromVector({4, 7, 7}, 7), 1);
    EXPECT_EQ(ORV_Function::getIndexFromVector({}, 7), -1);
}

TEST(Utilities, AnglesAndRandomNumbers) {
    struct AngleCase { ve::Point a, b; float degrees; };
    for (auto c : std::vector<AngleCase>{{{0, 0}, {1, 0}, 0}, {{0, 0}, {0, 1}, -90}, {{0, 0}, {-1, 0}, -180},
                                         {{2, 2}, {3, 1}, 45}, {{5, 5}, {5, 5}, 0}})
        EXPECT_NEAR(ORV_Function::degreeBetweenTwoPoints(c.a, c.b), c.degrees, 1e-4);

    EXPECT_EQ(ORV_Function::random(9, 9), 0);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int r = ORV_Function::random(3, 7);
        EXPECT_GE(r, 3);
        EXPECT_LT(r, 7);
        seen.insert(r);
        int down = ORV_Function::random(7, 3);  // 7 - 4r, truncated
        EXPECT_LE(down, 7);
        EXPECT_GE(down, 3);
    }
    EXPECT_EQ(seen.size(), 4u) << "every value of the range comes up";
}

TEST(Utilities, TimeFromTheEnginesClock) {
    auto& clock = ve::Clock::instance();
    clock.pin({1718928000, 987654});  // 2024-06-21 00:00:00 UTC
    int64_t ms = 1718928000LL * 1000 + 987;
    EXPECT_EQ(ORV_Function::getMilisecond(), static_cast<int32_t>(static_cast<uint32_t>(ms)));
    EXPECT_EQ(ORV_Function::getSecondNow(), 1718928000);
    EXPECT_EQ(ORV_Function::getDayMilisecond(), 19895);
    int before = ORV_Function::getMilisecond();
    clock.advance(0.25);
    EXPECT_EQ(ORV_Function::getMilisecond() - before, 250);
    clock.unpin();
}

TEST(Base64, EncodingPaddingAndTheDecodingStop) {
    const unsigned char two[] = {0xFB, 0xFF};
    const unsigned char one[] = {'M'};
    EXPECT_EQ(base64_encode(two, 2), "+/8=");
    EXPECT_EQ(base64_encode(one, 1), "TQ==");
    EXPECT_EQ(base64_encode(reinterpret_cast<const unsigned char*>("Man"), 3), "TWFu");
    std::string json = "{\"s\":2,\"a\":255,\"l\":\"id\"}";
    std::string encoded = ORV_Function::base64encode(reinterpret_cast<const unsigned char*>(json.data()),
                                                     static_cast<unsigned>(json.size()));
    EXPECT_EQ(encoded, "eyJzIjoyLCJhIjoyNTUsImwiOiJpZCJ9");
    EXPECT_EQ(ORV_Function::base64decode(encoded), json);

    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(base64_decode(base64_encode(reinterpret_cast<const unsigned char*>(all.data()), 256)), all);
    EXPECT_EQ(base64_decode("TWFu TWFu"), "Man") << "stops at the first character outside the alphabet";
    EXPECT_EQ(base64_decode("TQ==TWFu"), "M") << "stops at the first =";
    EXPECT_EQ(base64_decode("TWE"), "Ma") << "a final group of three gives two bytes";
    EXPECT_EQ(base64_decode(""), "");
}

TEST(Music, ForwardsToTheAudioEngine) {
    auto& audio = ve::AudioEngine::getInstance();
    audio.useNullBackend();
    auto& null = static_cast<ve::audio::NullBackend&>(audio.backend());
    ORV_Function::setMediaVolume(50);
    EXPECT_FLOAT_EQ(null.musicVolume(), 0.5f);
    ORV_Function::setMediaVolume(150);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
    ORV_Function::setMediaVolume(-10);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.0f);

    std::string file = std::string(VELMIRA_TEST_FIXTURES) + "/audio/tone_500ms.wav";
    ORV_Function::preloadBackgroundMusic(file);
    ORV_Function::playBackgroundMusic(file);
    EXPECT_TRUE(ORV_Function::isBackgroundMusicPlaying());
    ORV_Function::pauseBackgroundMusic();
    EXPECT_FALSE(ORV_Function::isBackgroundMusicPlaying());
    ORV_Function::resumeBackgroundMusic();
    audio.update(0.6);
    EXPECT_FALSE(ORV_Function::isBackgroundMusicPlaying()) << "play does not loop";
    ORV_Function::stopBackgroundMusic();
    EXPECT_EQ(null.musicPath(), file) << "stop keeps the loaded data";
}

TEST(AppSettingsTable, DefaultsOverridesAndBundledFolders) {
    AppSettings::define();
    EXPECT_EQ(AppSettings::timezoneService(), "builtin://timezone");
    EXPECT_EQ(AppSettings::geocodeService(), "builtin://geocode");
    EXPECT_EQ(AppSettings::placeSearchService(), "");
    EXPECT_EQ(AppSettings::placeSearchKey(), "");
    ::setenv("VELMIRA_SERVICE_PLACE_SEARCH_KEY", "k-123", 1);
    EXPECT_EQ(AppSettings::placeSearchKey(), "k-123");
    EXPECT_EQ(ve::Config::instance().describe().find("k-123"), std::string::npos) << "the key is a secret";
    ::unsetenv("VELMIRA_SERVICE_PLACE_SEARCH_KEY");

    testing_support::TempDir generated, authored;
    std::filesystem::create_directories(authored.path() + "qirvanofiles/32");
    auto saved = ve::FileUtils::instance().searchPaths();
    ve::FileUtils::instance().setSearchPaths({generated.path(), authored.path()});
    EXPECT_EQ(AppSettings::translationBase(), "file://" + authored.path() + "qirvanofiles/")
        << "the folder that holds the content";
    ve::Config::instance().set("download.collection_base", "file://{resources}/collections/");
    EXPECT_EQ(AppSettings::collectionBase(), "file://" + generated.path() + "collections/") << "else the first folder";
    ve::Config::instance().clear("download.collection_base");
    EXPECT_EQ(AppSettings::recitationBase(), "https://everyayah.com/data/") << "a public server of ayah files";
    ve::Config::instance().set("download.recitation_base", "https://files.example/qirvanoV3/");
    EXPECT_EQ(AppSettings::recitationBase(), "https://files.example/qirvanoV3/");
    ve::Config::instance().clear("download.recitation_base");
    ve::FileUtils::instance().setSearchPaths({"/tmp/with space/"});
    EXPECT_EQ(AppSettings::translationBase(), "file:///tmp/with%20space/qirvanofiles/");
    EXPECT_EQ(AppSettings::collectionBase(), "") << "no recitation server is known: none by default";
    ve::FileUtils::instance().setSearchPaths(saved);

    auto* vars = ORV_ApplicationVariable::getInstance();
    EXPECT_EQ(vars, ORV_ApplicationVariable::getInstance());
    EXPECT_EQ(vars->shareHashtag, "");
}

}  // namespace
