#pragma once
// The home screen on a headless director: the real resources and layouts, a fresh
// store in a temporary folder, the clock pinned at a local time of Asia/Jakarta (it
// moves 1/60 s with every frame), the recording host in place of the desktop's, and
// the embedded look-ups.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Dialog.h"
#include "core/DialogListView.h"
#include "core/DialogUtils.h"
#include "core/GlobalVariables.h"
#include "core/i18n.h"
#include "core/Toast.h"
#include "engine/base/log.h"
#include "engine/render/sprite_frame.h"
#include "engine/scene/director.h"
#include "engine/services/clock.h"
#include "engine/services/config.h"
#include "engine/services/file_utils.h"
#include "engine/services/user_default.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "host/recording_host.h"
#include "orvlib/AppSettings.h"
#include "orvlib/ORV_Bridge.h"
#include "prayer/EmbeddedLookups.h"
#include "home/MainScene.h"
#include "support/app_scene_test.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"
#include "support/screen_probes.h"

namespace home_test {

constexpr float kFrame = 1.0f / 60;

class HomeTest : public testing_support::AppSceneTest {
protected:
    void SetUp() override {
        AppSceneTest::SetUp();
        embedded_lookups::registerHandlers();
        ve::Director::instance().accelerometerDispatcher().setSensorSwitch(
            [this](bool on, int sensor) { sensorSwitches.push_back({on, sensor}); });
        // A returning user of the Indonesian interface, unless a test says otherwise.
        store().setBool("firstRun", false);
        store().setInteger("language", 0);
    }

    void TearDown() override {
        ve::Director::instance().reset();
        ve::Director::instance().accelerometerDispatcher().setSensorSwitch(nullptr);
        ve::Config::instance().clear("service.timezone");
        ve::Config::instance().clear("service.geocode");
        AppSceneTest::TearDown();
    }

    ve::UserDefault& store() { return ve::UserDefault::instance(); }
    GlobalVariables* settings() { return GlobalVariables::getInstance(); }

    // The home screen as the splash leaves it, at a local time of the pinned clock.
    MainScene* start(const std::string& localTime) {
        testing_support::SettingsSandbox::pinLocal(localTime);
        ve::Director& d = ve::Director::instance();
        if (d.getRunningScene()) d.replaceScene(MainScene::scene());
        else d.runWithScene(MainScene::scene());
        frames(1);
        return home();
    }
    MainScene* home() const {
        ve::Scene* s = ve::Director::instance().getRunningScene();
        return s ? dynamic_cast<MainScene*>(s->getChildByTag(MainScene::kLayerTag)) : nullptr;
    }

    // Until the panels, titles and dialogs have settled.
    void settle() { seconds(0.8); }

    ve::ui::Widget* widget(const std::string& name) const {
        MainScene* h = home();
        return h && h->layout ? h->layout->findWidget(name) : nullptr;
    }
    std::string textOf(const std::string& name) const { return testing_support::textOf(widget(name), name); }
    bool shown(const std::string& name) const {
        ve::ui::Widget* w = widget(name);
        return w && w->isVisibleInTree();
    }

    // A tap on the centre of a widget of the layout (it must be on screen).
    void tap(const std::string& name) {
        ASSERT_NE(widget(name), nullptr) << name;
        tapCentre(widget(name));
    }
    void swipe(ve::Point from, ve::Point to) {
        touch(ve::TouchPhase::Began, from);
        touch(ve::TouchPhase::Moved, (from + to) * 0.5f);
        touch(ve::TouchPhase::Moved, to);
        touch(ve::TouchPhase::Ended, to);
    }
    // A tap on a dialog's button (a click sprite).
    void tapSprite(ve::Node* sprite) { tapCentre(sprite); }
    // Frames until the condition holds; web answers and loads arrive in real time meanwhile.
    void waitFor(const std::function<bool()>& done) {
        ASSERT_TRUE(testing_support::pumpUntil([&] {
            frames(1);
            return done();
        }));
    }
    // The texts of the toasts on the screen.
    std::vector<std::string> toasts() const { return testing_support::toastsOn(home()); }

    // The list dialog the screen has open, or null.
    DialogListView* listDialog() const { return testing_support::openListDialog(); }
    std::vector<std::string> listRows() const {
        std::vector<std::string> rows;
        if (DialogListView* l = listDialog())
            for (DialogListViewEntity* e : *l->entities) rows.push_back(e->label);
        return rows;
    }
    // Centres row `index` of the open list dialog and accepts it.
    void choose(int index) {
        DialogListView* l = listDialog();
        ASSERT_NE(l, nullptr);
        l->selectedIndex = index;
        l->endSelected();
        settle();
    }
    // Opens the settings panel from the schedule.
    void openSettings() {
        settle();
        tap("settingButton");
        settle();
        ASSERT_EQ(home()->menuMode, 1);
    }

    struct Switch {
        bool on;
        int sensor;
    };
    std::vector<Switch> sensorSwitches;

};

}  // namespace home_test
