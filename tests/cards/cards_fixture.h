#pragma once
// The greeting-card maker on the application's test stage (support/app_stage.h), the
// clock pinned at a local time of Asia/Jakarta, Indonesian.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cards/KU_GlobalVariables.h"
#include "cards/KartuUcapan.h"
#include "core/GlobalVariables.h"
#include "engine/scene/director.h"
#include "engine/services/clock.h"
#include "engine/services/file_utils.h"
#include "engine/services/user_default.h"
#include "engine/ui/text_field.h"
#include "support/app_scene_test.h"
#include "support/settings_sandbox.h"

namespace cards_test {

class CardsTest : public testing_support::AppSceneTest {
protected:
    void SetUp() override {
        AppSceneTest::SetUp();
        ve::UserDefault::instance().setBool("firstRun", false);
        ve::UserDefault::instance().setInteger("language", 0);
    }

    // The card maker at a local time of the pinned clock (Ramadan 1447 by default).
    KartuUcapan* start(const std::string& localTime = "2026-03-05T10:00:00") {
        testing_support::SettingsSandbox::pinLocal(localTime);
        GlobalVariables::getInstance()->loadSetting();
        GlobalVariables::getInstance()->refreshLanguage();
        ve::Director& d = ve::Director::instance();
        if (d.getRunningScene()) d.replaceScene(KartuUcapan::scene());
        else d.runWithScene(KartuUcapan::scene());
        frames(1);
        seconds(0.5);
        return screen();
    }
    KartuUcapan* screen() const {
        ve::Scene* s = ve::Director::instance().getRunningScene();
        return s ? dynamic_cast<KartuUcapan*>(s->getChildByTag(KartuUcapan::kLayerTag)) : nullptr;
    }

    ve::ui::Widget* widget(const std::string& name) const {
        KartuUcapan* k = screen();
        return k && k->layout ? k->layout->findWidget(name) : nullptr;
    }
    void tap(const std::string& name) { tapCentre(widget(name)); }
    // Text typed into the field that has the keyboard, one character a frame.
    void type(const std::string& text) {
        ve::Director::instance().queueText(text);
        frames(1);
    }
    // Opens a design in the editor and waits until the panel stands.
    void open(int id) {
        screen()->selectGiftCard(id);
        seconds(0.5);
        ASSERT_TRUE(screen()->editorOpen);
    }

    GiftCard_Sprite* card() const { return screen()->cardSprite; }
    std::string writable() const { return ve::withTrailingSlash(ve::FileUtils::instance().writablePath()); }

};

}  // namespace cards_test
