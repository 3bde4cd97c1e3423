#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/services/audio/duration.h"
#include "engine/services/audio/null_backend.h"
#include "engine/services/audio/sdl_mixer_backend.h"
#include "engine/services/audio_engine.h"
#include "engine/services/config.h"
#include "engine/services/file_utils.h"

namespace {

const std::string kFixtures = std::string(VELMIRA_TEST_FIXTURES) + "/audio/";

std::vector<uint8_t> readFixture(const std::string& name) {
    std::ifstream in(kFixtures + name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An ID3v2 tag of `size` body bytes, whose body holds MPEG-like sync bytes.
std::vector<uint8_t> id3Tag(size_t size) {
    std::vector<uint8_t> t = {'I', 'D', '3', 4, 0, 0,
                              uint8_t((size >> 21) & 0x7F), uint8_t((size >> 14) & 0x7F),
                              uint8_t((size >> 7) & 0x7F), uint8_t(size & 0x7F)};
    for (size_t i = 0; i < size; ++i) t.push_back(i % 7 == 0 ? 0xFF : 0xFB);
    return t;
}

// A PCM WAV: `seconds` of silence; `declared` overrides the data chunk's size.
std::vector<uint8_t> wav(int rate, int channels, int bits, double seconds, long declared = -1) {
    uint32_t byteRate = static_cast<uint32_t>(rate * channels * bits / 8);
    uint32_t bytes = static_cast<uint32_t>(byteRate * seconds);
    uint32_t dataSize = declared < 0 ? bytes : static_cast<uint32_t>(declared);
    std::vector<uint8_t> w;
    auto put = [&](uint32_t v, int n) { for (int i = 0; i < n; ++i) w.push_back(uint8_t(v >> (8 * i))); };
    auto tag = [&](const char* s) { for (int i = 0; i < 4; ++i) w.push_back(uint8_t(s[i])); };
    tag("RIFF"); put(36 + bytes, 4); tag("WAVE");
    tag("LIST"); put(3, 4); w.insert(w.end(), {'a', 'b', 'c', 0});  // an odd chunk, padded
    tag("fmt "); put(16, 4); put(1, 2); put(channels, 2); put(rate, 4); put(byteRate, 4);
    put(channels * bits / 8, 2); put(bits, 2);
    tag("data"); put(dataSize, 4);
    w.resize(w.size() + bytes, 0);
    return w;
}

TEST(AudioDuration, MeasuredFromTheFileWithoutDecoding) {
    auto mp3 = readFixture("vbr_lame_1s.mp3");
    auto cbrBytes = readFixture("cbr_41frames.mp3");
    const double cbr = 41 * 576 / 22050.0;  // 41 frames of MPEG 2 layer III at 22050 Hz
    std::vector<uint8_t> id3v1(128, ' ');
    id3v1[0] = 'T'; id3v1[1] = 'A'; id3v1[2] = 'G';
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        double seconds;   // < 0: not audio
        double tolerance;
    };
    const std::vector<Case> cases = {
        {"mp3 with a LAME tag (encoder delay and padding removed)", mp3, 1.0, 1e-9},
        {"mp3 of constant bit rate without a tag", cbrBytes, cbr, 1e-9},
        {"mp3 behind an ID3v2 tag with sync-like bytes", concat(id3Tag(300), mp3), 1.0, 1e-9},
        {"mp3 with an ID3v1 tag at the end", concat(mp3, id3v1), 1.0, 1e-9},
        {"mp3 cut in the middle", std::vector<uint8_t>(cbrBytes.begin(), cbrBytes.begin() + cbrBytes.size() / 2), cbr / 2, 576 / 22050.0},
        {"ogg vorbis", readFixture("tone_2500ms.ogg"), 2.5, 0.01},
        {"wav 8-bit mono", readFixture("tone_500ms.wav"), 0.5, 1e-9},
        {"wav 16-bit stereo with an odd chunk", wav(44100, 2, 16, 3.0), 3.0, 1e-9},
        {"wav whose data size runs past the end", wav(8000, 1, 16, 1.0, 0xFFFFFFFF), 1.0, 1e-9},
        {"text named .mp3", readFixture("not_audio.mp3"), -1, 0},
        {"empty file", {}, -1, 0},
        {"RIFF header only", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, -1, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = ve::audio::durationOf(c.bytes);
        if (c.seconds < 0) {
            EXPECT_FALSE(d.has_value());
        } else {
            ASSERT_TRUE(d.has_value());
            EXPECT_NEAR(*d, c.seconds, c.tolerance);
        }
    }
}

// A download that ended when its server closed the connection is kept only when it walks
// as one whole MP3 file; every cut, junk or disagreeing length is refused.
TEST(Mp3Wholeness, OnlyAWholeFileWalksToItsEnd) {
    const auto vbr = readFixture("vbr_lame_1s.mp3");  // Info frame with frame and byte counts, LAME tag
    const auto cbr = readFixture("cbr_41frames.mp3");
    std::vector<uint8_t> id3v1(128, ' ');
    id3v1[0] = 'T'; id3v1[1] = 'A'; id3v1[2] = 'G';
    auto cut = [](const std::vector<uint8_t>& b, size_t keep) { return std::vector<uint8_t>(b.begin(), b.begin() + keep); };
    // The last frame of the VBR file starts where its header last recurs: cut there, every
    // frame left is whole and only the Info frame's counts tell.
    size_t lastFrame = vbr.size() - 4;
    while (lastFrame > 0 && !(vbr[lastFrame] == vbr[0] && vbr[lastFrame + 1] == vbr[1])) --lastFrame;
    auto junk = cbr;
    junk.insert(junk.begin() + 26 * 10, {'x', 'y', 'z'});
    const std::string html = "<!DOCTYPE html><html><body>Service unavailable</body></html>";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool whole;
    };
    const std::vector<Case> cases = {
        {"VBR with Info frame and LAME tag", vbr, true},
        {"constant bit rate without a tag", cbr, true},
        {"behind an ID3v2 tag with sync-like bytes", concat(id3Tag(300), vbr), true},
        {"with an ID3v1 tag at the end", concat(cbr, id3v1), true},
        {"cut inside a frame", cut(cbr, cbr.size() - 7), false},
        {"cut inside the first frame", cut(cbr, 10), false},
        {"cut between frames: the Info frame's counts disagree", cut(vbr, lastFrame), false},
        {"three junk bytes between two frames", junk, false},
        {"an ID3v2 tag larger than the file", cut(concat(id3Tag(300), cbr), 200), false},
        {"an ID3v2 tag and nothing after it", id3Tag(40), false},
        {"a web page", std::vector<uint8_t>(html.begin(), html.end()), false},
        {"empty", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string why = ve::audio::mp3Incomplete(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(why.empty(), c.whole) << why;
    }
    EXPECT_GT(lastFrame, vbr.size() / 2);
}

class NullAudio : public ::testing::Test {
protected:
    void SetUp() override {
        audio().useNullBackend();
        saved_ = ve::FileUtils::instance().searchPaths();
        ve::FileUtils::instance().setSearchPaths({kFixtures});
    }
    void TearDown() override { ve::FileUtils::instance().setSearchPaths(saved_); }

    static ve::AudioEngine& audio() { return ve::AudioEngine::getInstance(); }
    static ve::audio::NullBackend& null() { return static_cast<ve::audio::NullBackend&>(audio().backend()); }
    // Steps frames of 1/60 s until the music ends; returns the seconds played.
    static double playToEnd(double bound = 30) {
        double t = 0;
        while (audio().isBackgroundMusicPlaying() && t < bound) {
            audio().update(1.0 / 60);
            t += 1.0 / 60;
        }
        return t;
    }
    std::vector<std::string> saved_;
};

TEST_F(NullAudio, MusicPlaysOnceForItsRealDuration) {
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().preloadBackgroundMusic("vbr_lame_1s.mp3");
    EXPECT_FALSE(audio().isBackgroundMusicPlaying()) << "preloading does not play";
    audio().playBackgroundMusic("vbr_lame_1s.mp3");
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_NEAR(playToEnd(), 1.0, 0.05);
    audio().update(5);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying()) << "no loop";

    // A sequence, the way recitation playback steps through files.
    double total = 0;
    for (auto* file : {"tone_500ms.wav", "tone_2500ms.ogg", "tone_500ms.wav"}) {
        audio().preloadBackgroundMusic(file);
        audio().playBackgroundMusic(file);
        total += playToEnd();
    }
    EXPECT_NEAR(total, 3.5, 0.06);
}

TEST_F(NullAudio, QueuedMusicFollowsTheInstantThePlayingOneEnds) {
    audio().playBackgroundMusic("tone_500ms.wav");
    const unsigned starts = audio().backgroundMusicStarts();
    ASSERT_TRUE(audio().queueBackgroundMusic("tone_2500ms.ogg"));
    EXPECT_FALSE(audio().queueBackgroundMusic("not_audio.mp3")) << "a file that cannot be played is not queued";
    ASSERT_TRUE(audio().queueBackgroundMusic("vbr_lame_1s.mp3"));  // the last queued is the one
    audio().update(0.49);
    EXPECT_EQ(audio().backgroundMusicStarts(), starts);
    audio().update(0.02);  // 10 ms past the end of the first
    EXPECT_EQ(audio().backgroundMusicStarts(), starts + 1);
    EXPECT_EQ(null().musicPath(), kFixtures + "vbr_lame_1s.mp3");
    EXPECT_NEAR(null().musicPosition(), 0.01, 1e-9) << "no part of the frame is lost";
    EXPECT_NEAR(playToEnd(), 0.99, 0.05);
    // Playing or stopping drops what is queued.
    audio().playBackgroundMusic("tone_500ms.wav");
    audio().queueBackgroundMusic("tone_2500ms.ogg");
    audio().stopBackgroundMusic();
    audio().playBackgroundMusic("tone_500ms.wav");
    EXPECT_NEAR(playToEnd(), 0.5, 0.02);
    EXPECT_EQ(null().musicPath(), kFixtures + "tone_500ms.wav");
}

TEST_F(NullAudio, PauseHoldsThePlaceAndStopKeepsTheData) {
    audio().playBackgroundMusic("tone_2500ms.ogg");
    audio().update(1.0);
    audio().pauseBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying()) << "paused music is not playing";
    audio().update(60);
    EXPECT_TRUE(null().isMusicPaused());
    EXPECT_NEAR(null().musicPosition(), 1.0, 1e-9);
    audio().resumeBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_NEAR(playToEnd(), 1.5, 0.05);

    audio().playBackgroundMusic("tone_2500ms.ogg");
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(null().musicPath(), kFixtures + "tone_2500ms.ogg") << "stop keeps the loaded data";
    audio().resumeBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying()) << "resume does not restart stopped music";
    audio().playBackgroundMusic("tone_2500ms.ogg");
    EXPECT_NEAR(playToEnd(), 2.5, 0.05) << "plays again from the start";
    audio().stopBackgroundMusic(/*releaseData=*/true);
    EXPECT_EQ(null().musicPath(), "");
}

TEST_F(NullAudio, AFileThatCannotBePlayedLeavesNoMusicPlaying) {
    audio().playBackgroundMusic("tone_2500ms.ogg");
    for (auto* bad : {"not_audio.mp3", "no_such_file.mp3", ""}) {
        SCOPED_TRACE(bad);
        audio().playBackgroundMusic("tone_2500ms.ogg");
        audio().preloadBackgroundMusic(bad);
        audio().playBackgroundMusic(bad);
        EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    }
}

TEST_F(NullAudio, LoopingMusicRunsUntilStopped) {
    audio().playBackgroundMusic("tone_500ms.wav", /*loop=*/true);
    for (int i = 0; i < 600; ++i) audio().update(1.0 / 60);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

TEST_F(NullAudio, VolumeIsAFractionBetweenZeroAndOne) {
    struct Case { float in, out; };
    for (auto c : std::vector<Case>{{0.5f, 0.5f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {0.0f, 0.0f}}) {
        audio().setBackgroundMusicVolume(c.in);
        EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), c.out);
        EXPECT_FLOAT_EQ(null().musicVolume(), c.out);
    }
}

TEST_F(NullAudio, EffectsOverlapEndOnTheirOwnAndStopTogether) {
    audio().preloadEffect("tone_500ms.wav");
    EXPECT_TRUE(null().isEffectLoaded(kFixtures + "tone_500ms.wav"));
    unsigned a = audio().playEffect("tone_500ms.wav");
    unsigned b = audio().playEffect("vbr_lame_1s.mp3");
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, a);
    EXPECT_EQ(audio().playEffect("not_audio.mp3"), 0u);
    EXPECT_EQ(null().playingEffectCount(), 2);
    audio().update(0.6);
    EXPECT_EQ(null().playingEffectCount(), 1);
    audio().stopAllEffects();
    EXPECT_EQ(null().playingEffectCount(), 0);
    audio().unloadEffect("tone_500ms.wav");
    EXPECT_FALSE(null().isEffectLoaded(kFixtures + "tone_500ms.wav"));
}

// The device opens with the first sound, once: stopping, pausing, asking or setting the
// volume before any sound (screens do so as they open and close) opens nothing.
TEST_F(NullAudio, NoBackendOpensBeforeTheFirstSoundAndItOpensOnce) {
    ve::Config& config = ve::Config::instance();
    const std::string choice = config.get("audio.backend");
    config.set("audio.backend", "null");  // no sound device in tests
    audio().close();
    audio().stopBackgroundMusic(true);
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().setBackgroundMusicVolume(0.25f);
    audio().stopAllEffects();
    audio().unloadEffect("tone_500ms.wav");
    EXPECT_FALSE(audio().isOpen());
    EXPECT_NE(audio().playEffect("tone_500ms.wav"), 0u);
    ASSERT_TRUE(audio().isOpen());
    const ve::audio::Backend* opened = &audio().backend();
    EXPECT_FLOAT_EQ(null().musicVolume(), 0.25f) << "the volume set before is the backend's";
    audio().playBackgroundMusic("vbr_lame_1s.mp3");
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(&audio().backend(), opened) << "opened once";
    config.set("audio.backend", choice);
}

TEST(SdlMixerBackend, PlaysTheThreeFormatsOnADevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that needs no sound card
    auto backend = ve::audio::SdlMixerBackend::open();
    if (!backend) GTEST_SKIP() << "SDL has no dummy audio driver here";
    for (auto* name : {"vbr_lame_1s.mp3", "cbr_41frames.mp3", "tone_2500ms.ogg", "tone_500ms.wav"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(backend->loadMusic(kFixtures + name));
        auto measured = ve::audio::durationOfFile(kFixtures + name);
        ASSERT_TRUE(measured.has_value());
        EXPECT_NEAR(backend->musicDuration(), *measured, 0.05) << "the null backend's time agrees with the decoder";
        EXPECT_FALSE(backend->isMusicPlaying());
        ASSERT_TRUE(backend->playMusic(false));
        EXPECT_TRUE(backend->isMusicPlaying());
        backend->pauseMusic();
        EXPECT_FALSE(backend->isMusicPlaying());
        backend->resumeMusic();
        EXPECT_TRUE(backend->isMusicPlaying());
        backend->stopMusic();
        EXPECT_FALSE(backend->isMusicPlaying());
        EXPECT_NE(backend->playEffect(kFixtures + name, false, 1.0f), 0u);
        backend->stopAllEffects();
    }
    EXPECT_FALSE(backend->loadMusic(kFixtures + "not_audio.mp3"));
    EXPECT_FALSE(backend->playMusic(false));
    EXPECT_FALSE(backend->loadEffect(kFixtures + "not_audio.mp3"));
}

}  // namespace
