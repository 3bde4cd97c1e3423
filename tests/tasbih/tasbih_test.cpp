// The tasbih counter on the headless director: the cycle of the three phrases, sounds
// and vibrations, the busy rule, the idle reminder, the automatic guide, reset, the
// switches, the keys and the way home.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/audio/null_backend.h"
#include "engine/services/audio_engine.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/text.h"
#include "engine/ui/timeline.h"
#include "home/MainScene.h"
#include "support/screen_fixture.h"
#include "tasbih/TasbihCounter.h"

namespace {

namespace Key = ve::key;

// The silent backend, noting which effects are loaded, played and unloaded (by file name).
class ListeningBackend : public ve::audio::NullBackend {
public:
    std::vector<std::string> loaded, played, unloaded;
    bool loadEffect(const std::string& path) override {
        loaded.push_back(name(path));
        return NullBackend::loadEffect(path);
    }
    unsigned playEffect(const std::string& path, bool loop, float volume) override {
        played.push_back(name(path));
        return NullBackend::playEffect(path, loop, volume);
    }
    void unloadEffect(const std::string& path) override {
        unloaded.push_back(name(path));
        NullBackend::unloadEffect(path);
    }

private:
    static std::string name(const std::string& path) { return std::filesystem::path(path).filename().string(); }
};

class TasbihTest : public testing_support::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        auto backend = std::make_unique<ListeningBackend>();
        audio_ = backend.get();
        ve::AudioEngine::getInstance().useBackend(std::move(backend));
    }
    void TearDown() override {
        ScreenTest::TearDown();
        ve::AudioEngine::getInstance().useNullBackend();
    }

    TasbihCounter* open() {
        tasbih_ = start("2026-03-05T20:00:00", &TasbihCounter::create);
        seconds(0.5);  // the opening animation
        host().clear();
        audio_->played.clear();
        return tasbih_;
    }
    TasbihCounter* t() const { return tasbih_; }

    std::string count() const { return tasbih_->counterLabel->getString(); }
    std::string phrase() const { return tasbih_->readLabel->getString(); }
    std::string animation() const { return tasbih_->layout->getAnimator()->current(); }
    std::vector<float> vibrations() {
        std::vector<float> out;
        for (auto* c : host().callsOf("vibrate")) out.push_back(std::get<float>(c->args.at(0)));
        return out;
    }
    void tapCounter(int times = 1) {
        for (int i = 0; i < times; ++i) tapCentre(tasbih_->btnCounter);
    }
    static std::vector<std::string> repeated(const std::string& s, int n) { return std::vector<std::string>(n, s); }
    static std::vector<float> repeated(float v, int n) { return std::vector<float>(n, v); }

    ListeningBackend* audio_ = nullptr;
    TasbihCounter* tasbih_ = nullptr;
};

TEST_F(TasbihTest, OpensAtZeroOnTheFirstPhraseWithEverythingOn) {
    open();
    EXPECT_EQ(count(), "0");
    EXPECT_EQ(phrase(), "Subhanallah");
    EXPECT_EQ(static_cast<ve::ui::Text*>(t()->layout->findWidget("title_1"))->getString(), "Tasbih Digital");
    EXPECT_EQ(static_cast<ve::ui::Text*>(t()->layout->findWidget("vibrateLabel"))->getString(), "Getar");
    EXPECT_TRUE(t()->btnSound->isSelected());
    EXPECT_TRUE(t()->btnVibrate->isSelected());
    EXPECT_EQ(t()->btnGuide->getNormalTexture(), "tasbih_guide_off.png");
    EXPECT_EQ(audio_->loaded, (std::vector<std::string>{"tasbih_0.mp3", "tasbih_1.mp3", "tasbih_2.mp3"}));
}

// Thirty-three taps a phrase: the 33rd shows 33 and vibrates long; 0.3 s later the next
// phrase at 0, and a tap meanwhile counts nothing. After the third, the first again.
TEST_F(TasbihTest, ThirtyThreeTapsAPhraseInACycle) {
    open();
    const char* phrases[] = {"Subhanallah", "Alhamdulillah", "Allahuakbar", "Subhanallah"};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(phrases[p]);
        host().clear();
        audio_->played.clear();
        tapCounter(32);
        EXPECT_EQ(count(), "32");
        EXPECT_FALSE(t()->busy);
        tapCounter();
        EXPECT_EQ(count(), "33");
        EXPECT_TRUE(t()->busy);
        EXPECT_EQ(animation(), "changeRead");
        std::vector<float> expected = repeated(0.1f, 32);
        expected.push_back(0.5f);
        EXPECT_EQ(vibrations(), expected);
        EXPECT_EQ(audio_->played, repeated("tasbih_" + std::to_string(p) + ".mp3", 33));
        tapCounter();  // during the change: ignored
        pressKey(' ');
        EXPECT_EQ(count(), "33");
        EXPECT_EQ(vibrations().size(), 33u);
        EXPECT_EQ(phrase(), phrases[p]);
        frames(14);  // just over 0.3 s after the 33rd tap began
        EXPECT_FALSE(t()->busy);
        EXPECT_EQ(count(), "0");
        EXPECT_EQ(phrase(), phrases[p + 1]);
        seconds(0.3);  // the band opens again
        EXPECT_FLOAT_EQ(t()->readBand->getScale(), 1);
    }
}

TEST_F(TasbihTest, ThePhraseChangesExactlyAfterThreeTenths) {
    open();
    tapCounter(32);
    touch(ve::TouchPhase::Began, TasbihTest::centreOf(t()->btnCounter));  // the 33rd, in this frame
    frames(17);
    EXPECT_TRUE(t()->busy);
    frames(1);  // 18 frames = 0.3 s
    EXPECT_FALSE(t()->busy);
    EXPECT_EQ(phrase(), "Alhamdulillah");
}

TEST_F(TasbihTest, SwitchesSilenceTapsAndReminder) {
    struct Case {
        bool sound, vibration;
    };
    for (Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sound << " vibration " << c.vibration);
        open();
        if (!c.sound) tapCentre(t()->btnSound);
        if (!c.vibration) tapCentre(t()->btnVibrate);
        EXPECT_EQ(t()->soundOn, c.sound);
        EXPECT_EQ(t()->vibrationOn, c.vibration);
        tapCounter(33);
        seconds(15);  // the phrase change, and the reminder twice
        EXPECT_EQ(audio_->played.size(), c.sound ? 33u : 0u);
        EXPECT_EQ(vibrations().size(), c.vibration ? 35u : 0u);
        EXPECT_TRUE(t()->idleRunning);
        EXPECT_EQ(count(), "0");
    }
}

// Ten seconds after the last tap ends: 1.5 s of vibration, then every 3.5 s, with the
// "idle" animation, until the next tap.
TEST_F(TasbihTest, IdleReminderAfterTenSecondsThenEveryThreeAndAHalf) {
    open();
    tapCounter();
    host().clear();
    seconds(9.9);
    EXPECT_TRUE(vibrations().empty());
    EXPECT_FALSE(t()->idleRunning);
    seconds(0.15);
    EXPECT_EQ(vibrations(), (std::vector<float>{1.5f}));
    EXPECT_TRUE(t()->idleRunning);
    EXPECT_EQ(animation(), "idle");
    seconds(3.4);
    EXPECT_EQ(vibrations().size(), 1u);
    seconds(0.2);
    EXPECT_EQ(vibrations().size(), 2u);
    seconds(3.5);
    EXPECT_EQ(vibrations().size(), 3u);
    tapCounter();
    EXPECT_FALSE(t()->idleRunning);
    EXPECT_NE(animation(), "idle");
    host().clear();
    seconds(9.8);
    EXPECT_TRUE(vibrations().empty());  // the next reminder waits ten seconds again
}

// The guide taps every 1.7 s (each tap counts, sounds and vibrates), the counter takes
// no taps meanwhile and no reminder starts; reset switches it off and starts over.
TEST_F(TasbihTest, GuideTapsEveryOnePointSevenSecondsUntilReset) {
    open();
    tapCounter(5);
    seconds(10.5);  // the reminder has begun
    ASSERT_TRUE(t()->idleRunning);
    host().clear();
    audio_->played.clear();
    tapCentre(t()->btnGuide);
    EXPECT_TRUE(t()->autoGuide);
    EXPECT_FALSE(t()->idleRunning);
    EXPECT_EQ(t()->btnGuide->getNormalTexture(), "tasbih_guide_on.png");
    seconds(1.25);
    EXPECT_EQ(count(), "5");
    seconds(0.1);
    EXPECT_EQ(count(), "6");  // 1.3 s
    tapCounter(3);
    pressKey(' ');
    EXPECT_EQ(count(), "6");
    seconds(1.7 * 10 - 1.4);
    EXPECT_EQ(count(), "15");  // ten taps in 17 s
    EXPECT_EQ(vibrations(), repeated(0.1f, 10));
    EXPECT_EQ(audio_->played.size(), 10u);
    EXPECT_FALSE(t()->idleRunning);
    seconds(1.7 * 28);  // through the phrase change
    EXPECT_EQ(phrase(), "Alhamdulillah");
    EXPECT_EQ(count(), "10");
    tapCentre(t()->btnReset);
    EXPECT_FALSE(t()->autoGuide);
    EXPECT_EQ(t()->btnGuide->getNormalTexture(), "tasbih_guide_off.png");
    EXPECT_TRUE(t()->busy);
    seconds(0.35);
    EXPECT_EQ(phrase(), "Subhanallah");
    EXPECT_EQ(count(), "0");
    seconds(5);
    EXPECT_EQ(count(), "0");
    tapCentre(t()->btnGuide);
    tapCentre(t()->btnGuide);  // on and off again
    seconds(3);
    EXPECT_EQ(count(), "0");
}

// During the 0.3 s of a phrase change no button counts and a switch flipped is set back.
TEST_F(TasbihTest, BusyRefusesButtonsAndUndoesSwitches) {
    open();
    tapCounter(33);
    ASSERT_TRUE(t()->busy);
    tapCentre(t()->btnSound);
    tapCentre(t()->btnVibrate);
    tapCentre(t()->btnGuide);
    tapCentre(t()->btnReset);
    tapCentre(t()->btnBack);
    EXPECT_TRUE(t()->btnSound->isSelected());
    EXPECT_TRUE(t()->btnVibrate->isSelected());
    EXPECT_TRUE(t()->soundOn);
    EXPECT_TRUE(t()->vibrationOn);
    EXPECT_FALSE(t()->autoGuide);
    EXPECT_EQ(running<TasbihCounter>(), t());
    seconds(0.3);
    EXPECT_EQ(phrase(), "Alhamdulillah");
    tapCentre(t()->btnSound);
    EXPECT_FALSE(t()->btnSound->isSelected());
    EXPECT_FALSE(t()->soundOn);
}

// Space and Enter count like the counter: the press counts, the release lets go, a held
// key's repeats count nothing; not while the guide taps.
TEST_F(TasbihTest, SpaceAndEnterCountLikeATap) {
    open();
    keyDown(' ');
    EXPECT_EQ(count(), "1");
    EXPECT_EQ(animation(), "touchBegan");
    keyDown(' ', true);
    keyDown(' ', true);
    EXPECT_EQ(count(), "1");
    EXPECT_EQ(t()->getActionByTag(TasbihCounter::kIdleDelayTag), nullptr);
    keyUp(' ');
    EXPECT_EQ(animation(), "touchEnded");
    EXPECT_NE(t()->getActionByTag(TasbihCounter::kIdleDelayTag), nullptr);
    pressKey(Key::Enter);
    pressKey(Key::Left);
    EXPECT_EQ(count(), "2");
    EXPECT_EQ(vibrations(), repeated(0.1f, 2));
    tapCentre(t()->btnGuide);
    pressKey(Key::Enter);
    EXPECT_EQ(count(), "2");
}

// A press lifted off the counter still ends the tap: the counter comes back up and the
// reminder waits for it.
TEST_F(TasbihTest, PressLiftedElsewhereEndsTheTap) {
    open();
    touch(ve::TouchPhase::Began, centreOf(t()->btnCounter));
    touch(ve::TouchPhase::Ended, {307, 960});  // over the title bar
    EXPECT_EQ(count(), "1");
    EXPECT_EQ(animation(), "touchEnded");
    EXPECT_NE(t()->getActionByTag(TasbihCounter::kIdleDelayTag), nullptr);
}

TEST_F(TasbihTest, BackGoesHomeAndTheHomeButtonComesHere) {
    open();
    tapCounter(3);
    back();
    ASSERT_NE(running<MainScene>(), nullptr);
    EXPECT_EQ(audio_->unloaded, (std::vector<std::string>{"tasbih_0.mp3", "tasbih_1.mp3", "tasbih_2.mp3"}));
    seconds(1);
    tapCentre(running<MainScene>()->layout->findWidget("buttonTasbih"));
    frames(1);
    tasbih_ = running<TasbihCounter>();
    ASSERT_NE(tasbih_, nullptr);
    EXPECT_EQ(count(), "0");  // a new counter
    seconds(0.5);
    tapCentre(tasbih_->btnBack);
    EXPECT_NE(running<MainScene>(), nullptr);
}

}  // namespace
