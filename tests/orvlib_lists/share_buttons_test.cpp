#include <rapidjson/document.h>

#include "engine/render/sprite_frame.h"
#include "engine/services/file_utils.h"
#include "host/recording_host.h"
#include "orvlib/ORV_ApplicationVariable.h"
#include "orvlib/ORV_Bridge.h"
#include "orvlib/ORV_ButtonFactory.h"
#include "support/stage_fixture.h"

using namespace ve;

namespace {

struct Social : SocialDelegate {
    void socialSuccessed(std::string, int) override {}
    void socialFailed(std::string, int) override {}
};

// Records taps, and how many host messages had gone out when each tap was heard.
struct Taps : ORV_ClickSpriteDelegate {
    host::RecordingHost* host = nullptr;
    std::vector<size_t> sentBefore;
    void clickSpriteClicked(ORV_ClickSprite*) override { sentBefore.push_back(host->messages().size()); }
};

rapidjson::Document parsed(const std::string& text) {
    rapidjson::Document d;
    d.Parse(text.c_str());
    return d;
}

}  // namespace

class ShareButtonsTest : public testing_support::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        layer = makeAutoreleased<ORV_ParentLayer>();
        stage()->addChild(layer);
        taps.host = &host;
        saved = *ORV_ApplicationVariable::getInstance();
        ORV_ApplicationVariable* app = ORV_ApplicationVariable::getInstance();
        app->appName = "Velmira";
        app->shareDescription = "Prayer times and the Quran";
        app->shareUrl = "https://velmira.example/get";
        app->sharePictureUrl = "https://velmira.example/card.png";
        app->shareHashtag = "Velmira";
        app->storePageUrl = "https://store.example/velmira";
        app->rateUrl.clear();
        app->facebookPageUrl = "https://facebook.example/velmira";
        app->twitterPageUrl = "https://twitter.example/velmira";
    }
    void TearDown() override {
        *ORV_ApplicationVariable::getInstance() = saved;
        StageTest::TearDown();
    }
    // A 100-point button at (300, 300), registered with the layer.
    template <class B>
    B* button(B* b) {
        b->setContentSize({100, 100});
        b->setPosition(300, 300);
        b->delegate = &taps;
        layer->addClickedSprite(b);
        return b;
    }
    void tapAndSettle() {
        tap({300, 300});
        frames(14);
    }

    host::RecordingHost host;
    ORV_ParentLayer* layer = nullptr;
    Taps taps;
    Social social;
    ORV_ApplicationVariable saved = *ORV_ApplicationVariable::getInstance();
};

TEST_F(ShareButtonsTest, TwitterSendsTheMessageWithTheHashtagAndLinkEvenWhenEmpty) {
    auto* b = button(ORV_TwitterShareButton::create());
    b->socialDelegate = &social;
    tapAndSettle();
    b->setMessage("Al-Fatihah 1:1");
    tapAndSettle();
    EXPECT_EQ(host.messages(),
              (std::vector<std::string>{
                  R"({"action":"share_twitter","message":" #Velmira https://velmira.example/get"})",
                  R"({"action":"share_twitter","message":"Al-Fatihah 1:1 #Velmira https://velmira.example/get"})"}));
    // The delegate heard each tap before its message went out; the social delegate waits
    // for the host's answer.
    EXPECT_EQ(taps.sentBefore, (std::vector<size_t>{0, 1}));
    EXPECT_EQ(ORV_Bridge::getInstance()->getCurrentDelegate(), &social);
}

TEST_F(ShareButtonsTest, FacebookSendsTheLinkPostOfTheApplicationsTexts) {
    auto* b = button(ORV_FacebookShareButton::create());
    b->socialDelegate = &social;
    b->setMessage("Doa Harian, Doa makan, ");
    ORV_ApplicationVariable::getInstance()->shareDescription = "read when sent";
    tapAndSettle();
    ASSERT_EQ(host.messages().size(), 1u);
    rapidjson::Document d = parsed(host.messages()[0]);
    ASSERT_TRUE(d.IsObject());
    EXPECT_STREQ(d["action"].GetString(), "share_facebook");
    EXPECT_STREQ(d["message"].GetString(), "Doa Harian, Doa makan, ");
    EXPECT_STREQ(d["name"].GetString(), "Velmira");
    EXPECT_STREQ(d["caption"].GetString(), "Velmira");
    EXPECT_STREQ(d["desc"].GetString(), "read when sent");
    EXPECT_STREQ(d["url"].GetString(), "https://velmira.example/get");
    EXPECT_STREQ(d["picture_url"].GetString(), "https://velmira.example/card.png");
    EXPECT_EQ(taps.sentBefore, (std::vector<size_t>{0}));
    EXPECT_EQ(ORV_Bridge::getInstance()->getCurrentDelegate(), &social);
}

TEST_F(ShareButtonsTest, LinkButtonsOpenTheirLinkAndTellNoDelegate) {
    auto* link = button(ORV_OpenUrlButton::create());
    link->setUrl("https://velmira.example/help");
    tapAndSettle();
    link->removeFromParent();
    layer->removeClickedSprite(link, true);
    button(ORV_RateMeButton::create());
    ORV_ApplicationVariable::getInstance()->storePageUrl = "https://store.example/now";  // read at the tap
    tapAndSettle();
    EXPECT_EQ(host.messages(), (std::vector<std::string>{R"({"action":"open_url","url":"https://velmira.example/help"})",
                                                         R"({"action":"open_url","url":"https://store.example/now"})"}));
    EXPECT_TRUE(taps.sentBefore.empty());
}

TEST_F(ShareButtonsTest, ASecondTapDuringTheBounceSendsNothing) {
    button(ORV_TwitterShareButton::create());
    tap({300, 300});
    frames(3);
    tap({300, 300});
    frames(14);
    EXPECT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(taps.sentBefore.size(), 1u);
}

class ButtonFactoryTest : public ShareButtonsTest {
protected:
    void SetUp() override {
        ShareButtonsTest::SetUp();
        saved_ = FileUtils::instance().searchPaths();
        FileUtils::instance().setSearchPaths({VELMIRA_GENERATED_RESOURCES});
        SpriteFrameCache::instance().addSpriteFramesWithFile("DavazuRiruve0.plist");
    }
    void TearDown() override {
        SpriteFrameCache::instance().removeSpriteFrames();
        FileUtils::instance().setSearchPaths(saved_);
        ShareButtonsTest::TearDown();
    }
    std::vector<std::string> saved_;
};

TEST_F(ButtonFactoryTest, EachCreatorSetsDelegateAndPlaceAndRegistersWithTheLayer) {
    const char* frame = "dialog_button_yes.png";
    const Point at(120, 640);
    std::vector<ORV_ClickSprite*> made = {
        ORV_ButtonFactory::createClickedSpriteWithSpriteFrameName(frame, layer, &taps, at),
        ORV_ButtonFactory::createClickedSpriteWithScale9Sprite("box_dialog.png", layer, &taps, at, Size(200, 80)),
        ORV_ButtonFactory::createFacebookShareButtonWithSpriteFrameName(frame, layer, &taps, &social, at, "m"),
        ORV_ButtonFactory::createTwitterShareButtonWithSpriteFrameName(frame, layer, &taps, &social, at, "m"),
        ORV_ButtonFactory::createOpenUrlButtonWithSpriteFrameName(frame, layer, &taps, at, "https://x.example"),
        ORV_ButtonFactory::createRateUseButtonWithSpriteFrameName(frame, layer, &taps, at),
        ORV_ButtonFactory::createFacebookPageButtonWithSpriteFrameName(frame, layer, &taps, at),
        ORV_ButtonFactory::createTwitterPageButtonWithSpriteFrameName(frame, layer, &taps, at),
        ORV_ButtonFactory::createRateMeButtonWithSpriteFrameName(frame, layer, &taps, at),
    };
    for (size_t k = 0; k < made.size(); ++k) {
        EXPECT_EQ(made[k]->delegate, &taps) << k;
        EXPECT_EQ(made[k]->getPosition(), at) << k;
        EXPECT_EQ(made[k]->getParent(), layer) << k;
        EXPECT_TRUE(layer->clickSprites->contains(made[k])) << k;
    }
    EXPECT_EQ(made[0]->getContentSize(), Size(124, 64));
    EXPECT_EQ(made[1]->getContentSize(), Size(200, 80));
    EXPECT_EQ(static_cast<ORV_TwitterShareButton*>(made[3])->socialDelegate, &social);
    EXPECT_EQ(static_cast<ORV_OpenUrlButton*>(made[5])->url, "https://store.example/velmira");  // no rate link set
    EXPECT_EQ(static_cast<ORV_OpenUrlButton*>(made[6])->url, "https://facebook.example/velmira");
    EXPECT_EQ(static_cast<ORV_OpenUrlButton*>(made[7])->url, "https://twitter.example/velmira");

    ORV_ApplicationVariable::getInstance()->rateUrl = "https://store.example/velmira/reviews";
    auto* rate = ORV_ButtonFactory::createRateUseButtonWithFile("missing.png", nullptr, &taps, at);
    EXPECT_EQ(rate->url, "https://store.example/velmira/reviews");
    EXPECT_EQ(rate->getParent(), nullptr);
    EXPECT_EQ(rate->getPosition(), at);
}
