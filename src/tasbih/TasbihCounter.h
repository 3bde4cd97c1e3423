#pragma once
// The tasbih counter: "Subhanallah", "Alhamdulillah" and "Allahuakbar" 33 times each,
// in a cycle. A tap on the counter (or the space bar or Enter) counts one with a bead
// sound and a short vibration; at 33 the next phrase comes by itself. An automatic
// guide taps every 1.7 s; a reminder vibrates 10 s after the last tap and then every
// 3.5 s. Sound and vibration switch off for the life of the screen. Layout
// "TasbihCounter.ExportJson"; keys in docs/calendar-and-tasbih.md.
#include <string>
#include <vector>

#include "engine/scene/layer.h"

namespace ve::ui {
class Button;
class CheckBox;
class Text;
class Widget;
enum class TouchEventType;
enum class CheckBoxEventType;
}  // namespace ve::ui

class TasbihCounter : public ve::Layer, public ve::KeyboardDelegate {
public:
    static constexpr int kIdleDelayTag = 834;
    static constexpr int kIdleLoopTag = 925;
    static constexpr int kGuideTag = 981;
    static constexpr int kPerPhrase = 33;
    static constexpr float kChangeSeconds = 0.3f;

    // A new scene holding the counter.
    static ve::Scene* scene();
    static TasbihCounter* create();
    TasbihCounter();
    ~TasbihCounter() override;
    const char* typeName() const override { return "TasbihCounter"; }

    void clickBegan();
    void clickEnded();
    void addCount();
    void triggerSound();
    void nextRead();
    void updateCounterLabel();
    void animateIdle();
    void vibrateIdle();
    void setAutoGuide(bool on);
    void reset();
    void buttonEventListener(ve::ui::Widget* sender, ve::ui::TouchEventType type);
    void checkboxEventListener(ve::ui::CheckBox* sender, ve::ui::CheckBoxEventType type);

    void keyBackClicked() override;
    // Space and Enter count like a tap on the counter: press, release; repeats ignored.
    bool onKeyEvent(const ve::KeyEvent& e) override;
    // Keys are heard while the screen is on the stage.
    void onEnter() override;
    void onExit() override;

    // The sound of a phrase: "sfx/mp3/tasbih_<index>.mp3".
    std::string soundPath(int index) const;

    bool busy = false;
    bool idleRunning = false;
    bool soundOn = true;
    bool vibrationOn = true;
    bool autoGuide = false;
    int count = 0;
    int readIndex = 0;
    std::vector<std::string> reads;
    std::string soundExtension = "mp3";

    ve::ui::Widget* layout = nullptr;
    ve::ui::Button* btnCounter = nullptr;
    ve::ui::Widget* tapPanel = nullptr;  // "Panel_16"
    ve::ui::Button* btnReset = nullptr;
    ve::ui::Button* btnGuide = nullptr;
    ve::ui::Button* btnBack = nullptr;
    ve::ui::CheckBox* btnSound = nullptr;
    ve::ui::CheckBox* btnVibrate = nullptr;
    ve::ui::Text* counterLabel = nullptr;  // "btn_counter"
    ve::ui::Text* readLabel = nullptr;     // "read_tasbih"
    ve::ui::Widget* readBand = nullptr;    // "readBg", the phrase's band

private:
    void play(const char* animation);
    void vibrate(float seconds);
    // The counter's press and release, from a touch on a tap area or a key.
    void counterTouched(ve::ui::TouchEventType type);
    bool pressed_ = false;  // a press on the counter (touch or key) counted and is held
};
