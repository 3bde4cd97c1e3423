#pragma once
// The splash: the emblem's opening animation while the home screen's sprite sheet
// loads, for at least 2.5 seconds (a click or a key ends that wait at once); then the
// home screen, or the Quran reader when the host's reading widget started the program
// (the store key "selectedWidget").
#include <string>
#include <vector>

#include "engine/input/keys.h"
#include "engine/render/texture.h"
#include "engine/scene/layer.h"
#include "orvlib/ORV_ParentLayer.h"

namespace ve::ui {
class Widget;
}

class SplashScene : public ORV_ParentLayer, public ve::KeyboardDelegate {
public:
    static constexpr float kMinimumSeconds = 2.5f;

    // A new scene holding one new splash layer.
    static ve::Scene* scene();
    static SplashScene* create();
    // The layout's images and their pictures' names without ".png" (the dark look adds "-dark").
    static const std::vector<std::pair<std::string, std::string>>& pictures();
    SplashScene();
    ~SplashScene() override;
    const char* typeName() const override { return "SplashScene"; }

    void onEnter() override;
    void onExit() override;
    // A key or a click ends the wait: the hand-over comes as soon as the sheet has loaded.
    bool onKeyEvent(const ve::KeyEvent& e) override;
    bool onMouseWheel(const ve::WheelEvent&) override { return false; }
    void onTouchesEnded(const ve::TouchList& touches) override;
    // Loads the next picture of texturesToLoad asynchronously, with itself as the
    // completion; once none is left, texturesLoaded. One picture at a time.
    void loadTextures(ve::Texture* loaded);
    // The hand-over, once at least 2.5 s have passed and every picture has loaded.
    void update(float dt) override;

    std::vector<std::string> texturesToLoad;
    size_t nextTexture = 0;
    bool texturesLoaded = false;
    float elapsed = 0;
    bool waitEnded = false;  // by a key or a click

private:
    void handOver();
    ve::ui::Widget* layout_ = nullptr;
};
