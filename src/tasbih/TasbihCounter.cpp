#include "tasbih/TasbihCounter.h"

#include "app/SceneController.h"
#include "core/GlobalVariables.h"
#include "core/Theme.h"
#include "engine/base/log.h"
#include "engine/render/sprite_frame.h"
#include "engine/scene/action.h"
#include "engine/scene/director.h"
#include "engine/services/audio_engine.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text.h"
#include "engine/ui/timeline.h"
#include "engine/ui/touch_group.h"
#include "engine/ui/widget.h"
#include "orvlib/ORV_Bridge.h"

using namespace ve;

namespace {
constexpr float kIdleDelay = 10;
constexpr float kIdleInterval = 3.5f;
constexpr float kGuideBeforeTap = 1.3f;
constexpr float kGuideTapLength = 0.4f;

// The captions under the four switches: widget, string key.
const std::pair<const char*, const char*> kCaptions[] = {
    {"resetLabel", "tasbih_reset"}, {"guideLabel", "tasbih_guide"},
    {"soundLabel", "tasbih_sound"}, {"vibrateLabel", "tasbih_vibrate"},
};
}  // namespace

Scene* TasbihCounter::scene() {
    Scene* s = Scene::create();
    s->addChild(create());
    return s;
}

TasbihCounter* TasbihCounter::create() { return makeAutoreleased<TasbihCounter>(); }

std::string TasbihCounter::soundPath(int index) const {
    return "sfx/" + soundExtension + "/tasbih_" + std::to_string(index) + "." + soundExtension;
}

TasbihCounter::TasbihCounter() {
    reads = {"Subhanallah", "Alhamdulillah", "Allahuakbar"};
    for (int i = 0; i < static_cast<int>(reads.size()); ++i) AudioEngine::getInstance().preloadEffect(soundPath(i));

    SpriteFrameCache::instance().addSpriteFramesWithFile(Theme::sheet("TasbihCounter.plist"));
    auto* group = ui::TouchGroup::create();
    addChild(group);
    layout = ui::loadLayout("TasbihCounter.ExportJson");
    if (layout) {
        group->addWidget(layout);
        if (auto* title = layout->find<ui::Text>("title_1")) title->setString(GlobalVariables::getString("tasbihcounter"));
        for (const auto& [name, key] : kCaptions)
            if (auto* caption = layout->find<ui::Text>(name)) caption->setString(GlobalVariables::getString(key));
        btnCounter = layout->find<ui::Button>("btnCounter");
        tapPanel = layout->findWidget("Panel_16");
        btnReset = layout->find<ui::Button>("btnReset");
        btnGuide = layout->find<ui::Button>("btnGuide");
        btnBack = layout->find<ui::Button>("btn_back");
        btnSound = layout->find<ui::CheckBox>("btnSound");
        btnVibrate = layout->find<ui::CheckBox>("btnVibrate");
        counterLabel = layout->find<ui::Text>("btn_counter");
        readLabel = layout->find<ui::Text>("read_tasbih");
        readBand = layout->findWidget("readBg");
        for (ui::Widget* w : {static_cast<ui::Widget*>(btnCounter), tapPanel, static_cast<ui::Widget*>(btnReset),
                              static_cast<ui::Widget*>(btnGuide), static_cast<ui::Widget*>(btnBack)})
            if (w) w->addTouchEventListener([this](ui::Widget* s, ui::TouchEventType t) { buttonEventListener(s, t); });
    }
    setAutoGuide(false);
    for (ui::CheckBox* box : {btnSound, btnVibrate})
        if (box) {
            box->setSelectedState(true);
            box->addEventListener([this](ui::CheckBox* s, ui::CheckBoxEventType t) { checkboxEventListener(s, t); });
        }
    updateCounterLabel();
    if (readLabel) readLabel->setString(reads[0]);
    play("openScene");
    setKeypadEnabled(true);
}

TasbihCounter::~TasbihCounter() {
    Director::instance().keyboardDispatcher().removeDelegate(this);
    for (int i = 0; i < static_cast<int>(reads.size()); ++i) AudioEngine::getInstance().unloadEffect(soundPath(i));
}

void TasbihCounter::onEnter() {
    Layer::onEnter();
    Director::instance().keyboardDispatcher().addDelegate(this);
}

void TasbihCounter::onExit() {
    Director::instance().keyboardDispatcher().removeDelegate(this);
    Layer::onExit();
}

void TasbihCounter::play(const char* animation) {
    if (layout && layout->getAnimator()->has(animation)) layout->playAnimation(animation);
}

void TasbihCounter::vibrate(float seconds) { ORV_Bridge::getInstance()->vibrate(seconds); }

void TasbihCounter::clickBegan() {
    play("touchBegan");
    if (vibrationOn) vibrate(count >= kPerPhrase - 1 ? 0.5f : 0.1f);
    if (idleRunning) {
        if (layout) layout->getAnimator()->stop("idle");
        idleRunning = false;
    }
    stopActionByTag(kIdleDelayTag);
    stopActionByTag(kIdleLoopTag);
    addCount();
}

void TasbihCounter::addCount() {
    ++count;
    updateCounterLabel();
    triggerSound();
    if (count >= kPerPhrase) {
        busy = true;
        runAction(Sequence::create(DelayTime::create(kChangeSeconds), CallFunc::create([this] { nextRead(); })));
        play("changeRead");
    }
}

void TasbihCounter::triggerSound() {
    if (!soundOn) return;
    AudioEngine& audio = AudioEngine::getInstance();
    audio.stopAllEffects();
    audio.playEffect(soundPath(readIndex));
}

void TasbihCounter::clickEnded() {
    // While the phrase changes, its animation (which also lets the counter go) plays on.
    if (!busy) play("touchEnded");
    Action* idle = Sequence::create(DelayTime::create(kIdleDelay), CallFunc::create([this] { animateIdle(); }));
    idle->setTag(kIdleDelayTag);
    runAction(idle);
}

void TasbihCounter::nextRead() {
    count = 0;
    readIndex = (readIndex + 1) % static_cast<int>(reads.size());
    updateCounterLabel();
    if (readLabel) readLabel->setString(reads[readIndex]);
    // The band, folded away by "changeRead", opens again with the new phrase.
    if (readBand) readBand->runAction(EaseBackOut::create(ScaleTo::create(0.25f, 1)));
    busy = false;
}

void TasbihCounter::updateCounterLabel() {
    if (counterLabel) counterLabel->setString(std::to_string(count));
}

void TasbihCounter::animateIdle() {
    if (autoGuide) return;
    idleRunning = true;
    Action* loop = RepeatForever::create(
        Sequence::create(CallFunc::create([this] { vibrateIdle(); }), DelayTime::create(kIdleInterval)));
    loop->setTag(kIdleLoopTag);
    runAction(loop);
    play("idle");
}

void TasbihCounter::vibrateIdle() {
    if (vibrationOn) vibrate(1.5f);
}

void TasbihCounter::setAutoGuide(bool on) {
    autoGuide = on;
    if (btnGuide) btnGuide->loadTextureNormal(on ? "tasbih_guide_on.png" : "tasbih_guide_off.png");
    if (on) {
        stopAllActions();
        // The reminder gives way to the guide.
        if (idleRunning && layout) layout->getAnimator()->stop("idle");
        idleRunning = false;
        Action* guide = RepeatForever::create(Sequence::create(
            DelayTime::create(kGuideBeforeTap), CallFunc::create([this] { clickBegan(); }),
            DelayTime::create(kGuideTapLength), CallFunc::create([this] { clickEnded(); })));
        guide->setTag(kGuideTag);
        runAction(guide);
    } else {
        stopActionByTag(kGuideTag);
        stopActionByTag(kIdleLoopTag);
    }
}

void TasbihCounter::reset() {
    stopAllActions();
    setAutoGuide(false);
    if (idleRunning && layout) layout->getAnimator()->stop("idle");
    idleRunning = false;
    busy = true;
    readIndex = -1;
    runAction(Sequence::create(DelayTime::create(kChangeSeconds), CallFunc::create([this] { nextRead(); })));
    play("changeRead");
}

void TasbihCounter::counterTouched(ui::TouchEventType type) {
    if (type == ui::TouchEventType::Began) {
        if (busy || autoGuide) return;
        pressed_ = true;
        clickBegan();
    } else if (type == ui::TouchEventType::Ended || type == ui::TouchEventType::Cancelled) {
        // The release of a press that counted ends the tap, also during the phrase change
        // the press began and when it is lifted off the counter.
        if (!pressed_) return;
        pressed_ = false;
        clickEnded();
    }
}

void TasbihCounter::buttonEventListener(ui::Widget* sender, ui::TouchEventType type) {
    if (!sender) return;
    if (sender == btnCounter || sender == tapPanel) {
        counterTouched(type);
        return;
    }
    if (busy || type != ui::TouchEventType::Ended) return;
    if (sender == btnGuide) setAutoGuide(!autoGuide);
    else if (sender == btnReset) reset();
    else if (sender == btnBack) keyBackClicked();
}

void TasbihCounter::checkboxEventListener(ui::CheckBox* sender, ui::CheckBoxEventType type) {
    if (!sender) return;
    const bool selected = type == ui::CheckBoxEventType::Selected;
    if (busy) {
        sender->setSelectedState(!selected);  // undone: nothing changes during a phrase change
        return;
    }
    if (sender == btnSound) soundOn = selected;
    else if (sender == btnVibrate) vibrationOn = selected;
}

void TasbihCounter::keyBackClicked() { SceneController::getInstance()->showDavazuRiruveScene(); }

bool TasbihCounter::onKeyEvent(const KeyEvent& e) {
    if (e.code != ' ' && e.code != key::Enter) return false;
    if (e.phase == KeyPhase::Pressed) counterTouched(ui::TouchEventType::Began);
    else if (e.phase == KeyPhase::Released) counterTouched(ui::TouchEventType::Ended);
    return true;
}
