#include <cmath>

#include "core/Overlay.h"
#include "dialog_fixture.h"

using namespace ve;

namespace {

struct Heard : DialogDelegate {
    std::vector<std::string> log;
    void dialogShowed(int id) override { log.push_back("showed " + std::to_string(id)); }
    void dialogClosed(int id, int button) override {
        log.push_back("closed " + std::to_string(id) + " " + std::to_string(button));
    }
};

constexpr int kSettle = 20;  // frames for the 0.3 s slide and its overshoot
constexpr int kClose = 32;   // 0.2 s wait and the 0.3 s slide back

}  // namespace

class DialogBoxTest : public DialogTest {
protected:
    Dialog* show(bool yes, bool no, bool cancel, bool rate, const std::string& message = "Hi",
                 const std::string& title = "", const std::string& image = "", bool captions = false) {
        DialogUtils::getInstance()->showDialog(screen, 7, title, message, yes, no, cancel, &heard, image, captions, rate);
        return DialogUtils::getInstance()->dialog;
    }
    Heard heard;
};

TEST_F(DialogBoxTest, IsAtLeastThreeButtonsWideAndOtherwiseAsWideAsItsTexts) {
    // Three buttons of 124 points with 10 between them, and 30 either side.
    Dialog* narrow = show(true, false, false, false, "Hi");
    EXPECT_FLOAT_EQ(narrow->panel->getContentSize().width, 3 * (124 + 10) + 60);
    Dialog* wide = show(true, true, false, false,
                        "The prayer times of the coming days have been handed to the alarm service of the device, "
                        "which will remind you of each prayer even when Velmira is closed.");
    EXPECT_FLOAT_EQ(wide->messageLabel->getContentSize().width, 600);
    EXPECT_GT(wide->messageLabel->lineCount(), 1u);
    EXPECT_FLOAT_EQ(wide->panel->getContentSize().width, 660);
    Dialog* middle = show(true, false, false, false, "Leave now and keep the prayer alarms?", "Exit");
    const float text = std::max(middle->titleLabel->getContentSize().width, middle->messageLabel->getContentSize().width);
    ASSERT_GT(text, 402);
    ASSERT_LT(text, 600);
    EXPECT_FLOAT_EQ(middle->panel->getContentSize().width, text + 60);
    // Height: title, 30, message, 15, the buttons, 30 and 30.
    const float h = middle->titleLabel->getContentSize().height + 30 + middle->messageLabel->getContentSize().height +
                    15 + 64 + 60;
    EXPECT_FLOAT_EQ(middle->panel->getContentSize().height, h);
    EXPECT_EQ(middle->titleLabel->getPosition(), Point(30, h - 30));
    EXPECT_EQ(middle->titleLabel->getAnchorPoint(), Point(0, 1));
}

TEST_F(DialogBoxTest, ABoxWiderThanTheWindowIsShownWholeAndStillAnswersTaps) {
    Dialog* narrow = show(true, false, false, false, "Hi");
    EXPECT_FLOAT_EQ(narrow->panel->getScale(), 1);
    Dialog* wide = show(true, true, false, false,
                        "The prayer times of the coming days have been handed to the alarm service of the device, "
                        "which will remind you of each prayer even when Velmira is closed.");
    frames(kSettle);
    const Rect onScreen = wide->panel->getParent()->nodeToWorldTransform().applyToRect(wide->panel->boundingBox());
    EXPECT_FLOAT_EQ(onScreen.minX(), Overlay::kWindowMargin);
    EXPECT_FLOAT_EQ(onScreen.maxX(), 614 - Overlay::kWindowMargin);
    const Point yes = wide->yesButton->convertToWorldSpace(Point(10, 10));
    EXPECT_TRUE(wide->yesButton->isClicked(yes));
}

TEST_F(DialogBoxTest, ButtonsLineUpFromTheRightAndHiddenOnesTakeNoRoom) {
    struct Case { bool yes, no, cancel, rate; std::vector<float> x; };  // right edges of yes, no, cancel, rate
    const float W = 462;
    for (const Case& c : {Case{true, true, true, true, {W - 30, W - 164, W - 298, W - 432}},
                          Case{true, false, false, true, {W - 30, 0, 0, W - 164}},
                          Case{true, true, false, true, {W - 30, W - 164, 0, W - 298}},
                          Case{false, true, true, false, {0, W - 30, W - 164, 0}}}) {
        Dialog* d = show(c.yes, c.no, c.cancel, c.rate);
        ORV_ClickSprite* b[] = {d->yesButton, d->noButton, d->cancelButton, d->rateButton};
        bool shown[] = {c.yes, c.no, c.cancel, c.rate};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(b[k]->isVisible(), shown[k]);
            if (!shown[k]) continue;
            EXPECT_FLOAT_EQ(b[k]->getPositionX(), c.x[k]) << k;
            EXPECT_FLOAT_EQ(b[k]->getPositionY(), 94) << k;  // 64 + 60 above the bottom, less 30
            EXPECT_EQ(b[k]->getAnchorPoint(), Point(1, 1));
        }
    }
}

TEST_F(DialogBoxTest, SlidesInFromAboveTheScreenAndSaysSo) {
    Dialog* d = show(true, true, false, false);
    const float H = d->panel->getContentSize().height;
    EXPECT_EQ(d->panel->getPosition(), Point(307, 1024 + H));
    EXPECT_FALSE(screen->isTouchEnabled());
    frames(1);
    EXPECT_EQ(heard.log, (std::vector<std::string>{"showed 7"}));
    frames(kSettle);
    EXPECT_LT(d->panel->getPosition().distance(Point(307, 512)), 1e-3);
}

TEST_F(DialogBoxTest, ATapReportsTheButtonUnderItWhenTheCloseHasRun) {
    struct Case { int button; };
    for (Case c : {Case{1}, Case{2}, Case{3}, Case{4}, Case{0}}) {
        heard.log.clear();
        Dialog* d = show(true, true, true, true);
        frames(kSettle);
        ORV_ClickSprite* target[] = {nullptr, d->yesButton, d->noButton, d->cancelButton, d->rateButton};
        Point p = c.button ? middleOf(target[c.button]) : Point(307, 60);
        RefPtr<Dialog> keep(d);
        tap(p);
        EXPECT_EQ(d->button, c.button);
        EXPECT_TRUE(d->isClosing());
        tap(middleOf(d->yesButton));  // a second tap changes nothing
        EXPECT_EQ(d->button, c.button);
        frames(kClose);
        EXPECT_EQ(heard.log, (std::vector<std::string>{"showed 7", "closed 7 " + std::to_string(c.button)}));
        EXPECT_EQ(d->getParent(), nullptr);
        EXPECT_TRUE(screen->isTouchEnabled());
        EXPECT_FALSE(DialogUtils::getInstance()->dialogShowing);
    }
}

TEST_F(DialogBoxTest, AHiddenButtonIsNotHit) {
    Dialog* d = show(true, false, false, false);
    frames(kSettle);
    tap(middleOf(d->noButton));  // where "no" would be, were it shown
    EXPECT_EQ(d->button, 0);
}

TEST_F(DialogBoxTest, APictureAddsItsHeightAndATapOnItReports99ThenZero) {
    Dialog* plain = show(true, false, false, false, "Hi", "Title");
    const float plainH = plain->panel->getContentSize().height;
    plain->removeFromParent();
    Dialog* d = show(true, false, false, false, "Hi", "Title", picture("card.png", 200, 100));
    ASSERT_NE(d->imageSprite, nullptr);
    EXPECT_FLOAT_EQ(d->panel->getContentSize().height, plainH + 100);
    EXPECT_FLOAT_EQ(d->imageSprite->getPositionX(), 231);
    EXPECT_FLOAT_EQ(d->yesButton->getPositionY(), 94);
    EXPECT_FLOAT_EQ(d->imageSprite->getPositionY(), 94 + 30 + 50);
    frames(kSettle);
    heard.log.clear();
    tap(middleOf(d->imageSprite));
    EXPECT_EQ(heard.log, (std::vector<std::string>{"closed 7 99"}));
    frames(kClose);
    EXPECT_EQ(heard.log, (std::vector<std::string>{"closed 7 99", "closed 7 0"}));
}

TEST_F(DialogBoxTest, CaptionsShowTheLocalizedWordsWhenAskedFor) {
    Dialog* bare = show(true, true, false, false);
    EXPECT_FALSE(bare->yesButton->ttfLabel->isVisible());
    Dialog* en = show(true, true, true, true, "Hi", "", "", true);
    EXPECT_TRUE(en->yesButton->ttfLabel->isVisible());
    EXPECT_EQ(en->yesButton->ttfLabel->getString(), "Yes");
    EXPECT_EQ(en->rateButton->ttfLabel->getString(), "Rate");
    EXPECT_EQ(en->yesButton->ttfLabel->getPosition(), Point(62, 32));
    useLanguage("ina");
    Dialog* ina = show(true, true, true, true, "Hai", "", "", true);
    EXPECT_EQ(ina->noButton->ttfLabel->getString(), "Tidak");
    EXPECT_EQ(ina->cancelButton->ttfLabel->getString(), "Batal");
}

TEST_F(DialogBoxTest, ClosingByProgramReportsZeroOnceAndThenDoesNothing) {
    Dialog* d = show(true, true, false, true);
    frames(kSettle);
    heard.log.clear();
    DialogUtils::getInstance()->closedDialog();
    EXPECT_FALSE(DialogUtils::getInstance()->dialogShowing);
    EXPECT_TRUE(d->isClosing());
    DialogUtils::getInstance()->closedDialog();  // the back key again: nothing
    frames(kClose);
    DialogUtils::getInstance()->closedDialog();
    EXPECT_EQ(heard.log, (std::vector<std::string>{"closed 7 0"}));
}

TEST_F(DialogBoxTest, ADialogThatGoesWithItsScreenIsForgottenWithoutCallbacks) {
    show(true, false, false, false);
    frames(kSettle);
    heard.log.clear();
    Director::instance().replaceScene(Scene::create());
    frames(2);
    EXPECT_EQ(DialogUtils::getInstance()->dialog, nullptr);
    DialogUtils::getInstance()->closedDialog();
    frames(kClose);
    EXPECT_TRUE(heard.log.empty());
}

class ToastTest : public DialogTest {};

TEST_F(ToastTest, AShortTextKeepsOneLineAndALongOneWrapsAt640) {
    DialogUtils::getInstance()->showToast(screen, 2, "fonts/GOTHIC.ttf", "Saved", 30);
    auto* shortToast = static_cast<Toast*>(screen->getChildren().back());
    const Size label = shortToast->label->getContentSize();
    EXPECT_EQ(shortToast->label->lineCount(), 1u);
    EXPECT_LT(label.width, 640);
    EXPECT_EQ(shortToast->panel->getContentSize(), Size(label.width + 40, std::max(label.height, 40.0f) + 40));

    const std::string longText =
        "The gold price could not be read from the web page; the last price is kept until the next try succeeds.";
    DialogUtils::getInstance()->showToast(screen, 2, "fonts/GOTHIC.ttf", longText, 30);
    auto* longToast = static_cast<Toast*>(screen->getChildren().back());
    EXPECT_FLOAT_EQ(longToast->label->getContentSize().width, 640);
    EXPECT_GE(longToast->label->lineCount(), 2u);
    EXPECT_FLOAT_EQ(longToast->panel->getContentSize().width, 680);
    EXPECT_EQ(longToast->label->getPosition(),
              Point(longToast->panel->getContentSize().width / 2, longToast->panel->getContentSize().height / 2));
    // Laid out 680 wide, shown whole on the 614-wide window.
    EXPECT_FLOAT_EQ(shortToast->getScale(), 1);
    EXPECT_FLOAT_EQ(longToast->getScale() * 680, 614 - 2 * Overlay::kWindowMargin);
}

TEST_F(ToastTest, RisesToTheMiddleStaysAndSinksAway) {
    DialogUtils::getInstance()->showToast(screen, 1, "fonts/GOTHIC.ttf", "Saved", 30);
    RefPtr<Toast> toast(static_cast<Toast*>(screen->getChildren().back()));
    const float h = toast->panel->getContentSize().height;
    EXPECT_EQ(toast->getPosition(), Point(307, -h));
    frames(20);
    EXPECT_LT(toast->getPosition().distance(Point(307, 512)), 1e-3);
    frames(59);
    EXPECT_LT(toast->getPosition().distance(Point(307, 512)), 1e-3);
    // A second toast runs on its own timer.
    DialogUtils::getInstance()->showToast(screen, 1, "fonts/GOTHIC.ttf", "Again", 30);
    frames(20);
    EXPECT_LT(toast->getPosition().distance(Point(307, -40 - h)), 1e-3);
    EXPECT_EQ(toast->getParent(), nullptr);
    EXPECT_EQ(screen->getChildrenCount(), 1u);
}
