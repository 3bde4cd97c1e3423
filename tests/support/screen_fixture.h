#pragma once
// A feature screen's scene test: the application's test stage (support/app_scene_test.h)
// with a returning user of the Indonesian interface in the store, the screen started in
// a new scene at a pinned local time of Asia/Jakarta, swipes, and keys pressed, held and
// let go as the window sends them. Link velmira_app and velmira_host.
#include <string>

#include "core/GlobalVariables.h"
#include "engine/scene/layer.h"
#include "engine/services/user_default.h"
#include "support/app_scene_test.h"
#include "support/settings_sandbox.h"

namespace testing_support {

class ScreenTest : public AppSceneTest {
protected:
    void SetUp() override {
        AppSceneTest::SetUp();
        store().setBool("firstRun", false);
        store().setInteger("language", 0);
    }

    ve::UserDefault& store() { return ve::UserDefault::instance(); }
    GlobalVariables* settings() { return GlobalVariables::getInstance(); }

    // Pins the clock, reloads the settings and the strings of their language from the
    // store, and runs a new scene holding a new layer.
    template <class L>
    L* start(const std::string& localTime, L* (*create)()) {
        SettingsSandbox::pinLocal(localTime);
        settings()->loadSetting();
        settings()->refreshLanguage();
        ve::Scene* s = ve::Scene::create();
        L* layer = create();
        s->addChild(layer);
        ve::Director& d = ve::Director::instance();
        if (d.getRunningScene()) d.replaceScene(s);
        else d.runWithScene(s);
        frames(1);
        return layer;
    }
    // The running scene's first child of type L, or null.
    template <class L>
    L* running() const {
        ve::Scene* s = ve::Director::instance().getRunningScene();
        if (!s) return nullptr;
        for (ve::Node* n : s->getChildren())
            if (auto* l = dynamic_cast<L*>(n)) return l;
        return nullptr;
    }

    static ve::Point centreOf(const ve::Node* n) {
        const ve::Size s = n->getContentSize();
        return n->convertToWorldSpace(ve::Point(s.width / 2, s.height / 2));
    }
    // A one-finger drag: down, two moves, up.
    void swipe(ve::Point from, ve::Point to) {
        touch(ve::TouchPhase::Began, from);
        touch(ve::TouchPhase::Moved, (from + to) * 0.5f);
        touch(ve::TouchPhase::Moved, to);
        touch(ve::TouchPhase::Ended, to);
    }
    // A desktop key going down (or repeating while held), going up, and both.
    void keyDown(int key, bool repeat = false) {
        ve::Director::instance().queueKey(key, repeat ? ve::KeyPhase::Repeated : ve::KeyPhase::Pressed);
        frames(1);
    }
    void keyUp(int key) {
        ve::Director::instance().queueKey(key, ve::KeyPhase::Released);
        frames(1);
    }
    void pressKey(int key) {
        keyDown(key);
        keyUp(key);
    }
};

}  // namespace testing_support
