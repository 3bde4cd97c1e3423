// The editor: the card's three lines, the live update, long greetings, the back key
// and the desktop keys.
#include <gtest/gtest.h>

#include "cards_fixture.h"
#include "engine/ui/list_view.h"
#include "app/SceneController.h"
#include "home/MainScene.h"

namespace cards_test {
namespace {

class CardEditor : public CardsTest {};

TEST_F(CardEditor, BothFieldsEmptyShowTheDefaultLines) {
    start("2026-03-05T10:00:00");  // Ramadan 1447: the coming Eid is 1447's
    const std::string greeting = "Selamat Hari Raya Idul Fitri 1447 H";
    EXPECT_EQ(screen()->fieldMessage->getPlaceHolder(), greeting);

    EXPECT_EQ(screen()->fieldSender->getPlaceHolder(), "Nama Anda") << "a hint, not a name nobody chose";

    open(3);  // no "from" label, and no sender typed: no sender line at all
    EXPECT_EQ(card()->headerLabel->getString(), greeting);
    EXPECT_FALSE(card()->senderLabel->isVisible());
    EXPECT_FALSE(card()->fromLabel->isVisible());
    EXPECT_EQ(card()->headerLabel->getPosition(), ve::Point(0, -54));
    EXPECT_EQ(card()->cardImage->getScale(), GiftCard_Sprite::kPreviewScale);
    EXPECT_FALSE(card()->qrImage->isVisible());

    back();
    seconds(0.5);
    open(1);  // its own "from" label, shown with a name: the name alone under it
    EXPECT_FALSE(card()->fromLabel->isVisible());
    EXPECT_FALSE(card()->senderLabel->isVisible());
    key(ve::key::Tab);
    type("Zo\xC3\xAB");
    EXPECT_TRUE(card()->fromLabel->isVisible());
    EXPECT_EQ(card()->fromLabel->getString(), "Dari : ");
    EXPECT_EQ(card()->fromLabel->getPosition(), ve::Point(157, -150));
    EXPECT_EQ(card()->senderLabel->getString(), "Zo\xC3\xAB");
    EXPECT_EQ(card()->senderLabel->getPosition(), ve::Point(157, -170));
    EXPECT_EQ(card()->headerLabel->getString(), greeting);
    EXPECT_EQ(screen()->layout->find<ve::ui::Text>("labelSenderCount")->getString(), "sisa 57")
        << "the field's room left, in characters";
}

TEST_F(CardEditor, TheDefaultGreetingIsInTheInterfacesLanguage) {
    ve::UserDefault::instance().setInteger("language", 1);
    start("2026-03-05T10:00:00");
    EXPECT_EQ(screen()->fieldMessage->getPlaceHolder(), "Happy Eid al-Fitr 1447 AH");
    EXPECT_EQ(screen()->fieldSender->getPlaceHolder(), "Your name");
    open(3);
    key(ve::key::Tab);
    type("Zo\xC3\xAB");
    EXPECT_EQ(card()->senderLabel->getString(), "From: Zo\xC3\xAB");
}

TEST_F(CardEditor, AfterShawwalTheGreetingNamesNextYearsEid) {
    start("2026-06-01T10:00:00");  // Dhul Hijjah 1447
    EXPECT_EQ(screen()->fieldMessage->getPlaceHolder(), "Selamat Hari Raya Idul Fitri 1448 H");
}

TEST_F(CardEditor, TypingUpdatesTheCardAtEveryKeystroke) {
    start();
    open(3);
    ASSERT_TRUE(screen()->fieldMessage->isAttached());  // the keyboard goes to the greeting
    type("M");
    EXPECT_EQ(card()->headerLabel->getString(), "M");
    type("o");
    EXPECT_EQ(card()->headerLabel->getString(), "Mo");
    key(ve::key::Tab);
    ASSERT_TRUE(screen()->fieldSender->isAttached());
    const char* keys[] = {"Z", "o", "\xC3\xAB"};  // Zoë
    const char* lines[] = {"Dari: Z", "Dari: Zo", "Dari: Zo\xC3\xAB"};
    for (int i = 0; i < 3; ++i) {
        type(keys[i]);
        EXPECT_EQ(card()->senderLabel->getString(), lines[i]);
    }
    type("\xF0\x9F\x98\x8A");           // an emoji: no design writes it, the field refuses it
    type("\xD8\xB9\xD9\x8A\xD8\xAF");  // Arabic letters likewise
    EXPECT_EQ(screen()->fieldSender->getText(), "Zo\xC3\xAB");
    EXPECT_EQ(card()->senderLabel->getString(), "Dari: Zo\xC3\xAB");
    ve::Director::instance().queueDeleteBackward();
    frames(1);
    EXPECT_EQ(card()->senderLabel->getString(), "Dari: Zo");
    ve::Director::instance().queueDeleteBackward();
    ve::Director::instance().queueDeleteBackward();
    frames(1);
    EXPECT_FALSE(card()->senderLabel->isVisible()) << "an emptied sender leaves no line";

    // The text carries over to the next design and survives the editor's closing.
    back();
    back();
    seconds(0.5);
    ASSERT_FALSE(screen()->editorOpen);
    open(1);
    EXPECT_EQ(card()->headerLabel->getString(), "Mo");
    EXPECT_FALSE(card()->senderLabel->isVisible());
}

TEST_F(CardEditor, ALongGreetingWrapsWithinItsWidthAndStaysOnTheCard) {
    start();
    const std::string longText =
        "Taqabbalallahu minna wa minkum, mohon maaf lahir dan batin atas segala khilaf. Semoga Allah menerima "
        "puasa dan ibadah kita, dan mempertemukan kita kembali dengan Ramadan tahun depan dalam keadaan sehat "
        "wal afiat bersama keluarga tercinta.";
    for (int id : {1, 3, 5, 8, 10002, 10003, 10007}) {
        SCOPED_TRACE(id);
        open(id);
        screen()->fieldMessage->setText(longText);
        screen()->textFieldListener(screen()->fieldMessage, ve::ui::TextFieldEventType::Inserted);
        ve::LabelBMFont* header = card()->headerLabel;
        EXPECT_GT(header->lineCount(), 2u);
        GiftCard* design = screen()->currentCard;
        EXPECT_LE(header->getContentSize().width * header->getScaleX(), design->headerWidth + 0.5f);
        // In the picture's space (from its bottom-left corner): inside the picture.
        ve::Rect box = header->boundingBox();
        ve::Size picture = card()->cardImage->getContentSize();
        EXPECT_GE(box.origin.x, 0);
        EXPECT_LE(box.origin.x + box.size.width, picture.width);
        EXPECT_GE(box.origin.y, 0);
        EXPECT_LE(box.origin.y + box.size.height, picture.height);
        // Above the sender line where the design sets the greeting over it.
        if (design->senderPos.y < design->headerPos.y && std::abs(design->senderPos.x - design->headerPos.x) < 100) {
            ve::Rect sender = card()->senderLabel->boundingBox();
            EXPECT_GT(box.origin.y, sender.origin.y + sender.size.height - 1);
        }
        // A long sender stays in the design's text column.
        screen()->fieldSender->setText("Keluarga Besar Bapak Haji Muhammad Abdurrahman Hartono Wibisono");
        screen()->textFieldListener(screen()->fieldSender, ve::ui::TextFieldEventType::Inserted);
        ve::Rect sender = card()->senderLabel->boundingBox();
        EXPECT_LE(sender.size.width, design->headerWidth + 0.5f);
        EXPECT_GE(sender.origin.x, 0);
        EXPECT_LE(sender.origin.x + sender.size.width, picture.width);
        screen()->fieldMessage->setText("");
        screen()->textFieldListener(screen()->fieldMessage, ve::ui::TextFieldEventType::Deleted);
        screen()->fieldSender->setText("");
        screen()->textFieldListener(screen()->fieldSender, ve::ui::TextFieldEventType::Deleted);
        back();
        seconds(0.5);
    }
}

TEST_F(CardEditor, BackClosesTheEditorThenTheBannerThenGoesHome) {
    start();
    open(10001);
    screen()->toast->show("Kartu berhasil disimpan ke galeri.", 0, ve::Color3B(76, 175, 80));
    seconds(0.5);
    ASSERT_TRUE(screen()->toast->visible);

    back();  // the editor first
    EXPECT_TRUE(screen()->animating);
    back();  // ignored while the panel moves
    seconds(0.5);
    EXPECT_FALSE(screen()->editorOpen);
    EXPECT_EQ(screen()->currentCard, nullptr);
    EXPECT_TRUE(screen()->toast->visible);

    back();  // then the banner
    seconds(0.5);
    EXPECT_FALSE(screen()->toast->visible);
    EXPECT_EQ(screen()->toast->label->getString(), "This is Toast label");
    ASSERT_NE(screen(), nullptr);

    back();  // then home
    frames(2);
    ve::Scene* running = ve::Director::instance().getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(dynamic_cast<MainScene*>(running->getChildByTag(MainScene::kLayerTag)), nullptr);
}

TEST_F(CardEditor, TheBannerTakesOneShowAtATimeAndATapLowersIt) {
    start();
    KU_Toast* toast = screen()->toast;
    EXPECT_EQ(toast->panel->getZOrder(), KU_Toast::kPanelZ);
    toast->show("Pertama", 0, ve::Color3B(76, 175, 80));
    toast->show("Kedua", 0, ve::Color3B(1, 2, 3));  // ignored while the first rises
    seconds(0.5);
    EXPECT_TRUE(toast->visible);
    EXPECT_EQ(toast->label->getString(), "Pertama");
    EXPECT_EQ(toast->seconds, 0);
    seconds(5);
    EXPECT_TRUE(toast->visible);  // no duration: it stays
    tap("toast");
    EXPECT_TRUE(toast->showing);
    seconds(0.5);
    EXPECT_FALSE(toast->visible);
    EXPECT_EQ(toast->label->getString(), "This is Toast label");
    EXPECT_EQ(toast->seconds, 3);
    toast->show("", 1, ve::Color3B(76, 175, 80));  // an empty text keeps the label's
    seconds(0.5);
    EXPECT_EQ(toast->label->getString(), "This is Toast label");
}

TEST_F(CardEditor, LeavingWhileTheBannerMovesEndsCleanly) {
    start();
    screen()->toast->show("Kartu berhasil disimpan ke galeri.", 3, ve::Color3B(76, 175, 80));
    frames(2);
    ASSERT_TRUE(screen()->toast->showing);
    SceneController::getInstance()->showDavazuRiruveScene();
    frames(3);  // the card maker is gone, its banner's player with it
    EXPECT_EQ(screen(), nullptr);
}

TEST_F(CardEditor, TheBannerHidesItselfAndWhileTheEditorMovesStaysItsOwn) {
    start();
    open(1);
    screen()->toast->show("Kartu berhasil disimpan ke galeri.", 3, ve::Color3B(76, 175, 80));
    seconds(0.5);
    back();  // the editor closes while the banner is up: both move on their own
    seconds(0.5);
    EXPECT_FALSE(screen()->animating);
    EXPECT_FALSE(screen()->editorOpen);
    seconds(3);
    EXPECT_FALSE(screen()->toast->visible);
    EXPECT_FALSE(screen()->toast->showing);
}

TEST_F(CardEditor, ADesignButtonOpensItAndTheListIsShutMeanwhile) {
    start();
    ve::ui::ListView* list = screen()->listCard;
    ASSERT_EQ(list->getItemCount(), 16u);
    ve::ui::Widget* second = list->getItem(1);
    auto* button = second->find<ve::ui::Button>("gcButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), 2);
    EXPECT_EQ(button->getTitleText(), "Ubah");
    tapCentre(button);
    EXPECT_TRUE(screen()->animating);
    seconds(0.5);
    ASSERT_TRUE(screen()->editorOpen);
    EXPECT_EQ(screen()->currentCard->id, 2);
    EXPECT_FALSE(list->isTouchEnabled());
    screen()->giftcardSelectEventListener(list->getItem(0)->find<ve::ui::Button>("gcButton"),
                                          ve::ui::TouchEventType::Ended);
    EXPECT_EQ(screen()->currentCard->id, 2);  // no other design while the editor is open
    back();
    seconds(0.5);
    EXPECT_TRUE(list->isTouchEnabled());
}

TEST_F(CardEditor, InputWaitsForTheOpeningSoTheTitleBarArrives) {
    testing_support::SettingsSandbox::pinLocal("2026-03-05T10:00:00");
    ve::Director::instance().runWithScene(KartuUcapan::scene());
    frames(1);
    key(ve::key::Enter);  // during the opening: ignored
    back();
    seconds(0.5);
    ASSERT_NE(screen(), nullptr);
    EXPECT_FALSE(screen()->editorOpen);
    EXPECT_EQ(widget("header")->getPosition(), ve::Point(0, 924));
    key(ve::key::Enter);
    seconds(0.5);
    EXPECT_TRUE(screen()->editorOpen);
    EXPECT_EQ(screen()->currentCard->id, 1);
}

TEST_F(CardEditor, TheHomeScreensButtonOpensTheCardMaker) {
    testing_support::SettingsSandbox::pinLocal("2026-03-05T10:00:00");
    ve::Director::instance().runWithScene(MainScene::scene());
    seconds(1);
    ve::Scene* home = ve::Director::instance().getRunningScene();
    auto* layer = dynamic_cast<MainScene*>(home->getChildByTag(MainScene::kLayerTag));
    ASSERT_NE(layer, nullptr);
    tapCentre(layer->layout->findWidget("buttonGiftCard"));
    frames(1);
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->listCard->getItemCount(), 16u);
}

TEST_F(CardEditor, ArrowsAndWheelMoveThroughTheDesignsAndEnterOpensOne) {
    start();
    key(ve::key::Down);  // the first key points at the first design
    EXPECT_EQ(screen()->focusedRow, 0);
    wheel(-1);  // toward the user: the next design
    key(ve::key::Down);
    EXPECT_EQ(screen()->focusedRow, 2);
    wheel(2);
    EXPECT_EQ(screen()->focusedRow, 0);
    key(ve::key::Down);
    key(ve::key::Down);
    key(ve::key::Up);
    EXPECT_EQ(screen()->focusedRow, 1);
    key(ve::key::End);
    EXPECT_EQ(screen()->focusedRow, 15);
    key(ve::key::Down);
    EXPECT_EQ(screen()->focusedRow, 15);
    key(ve::key::Home);
    key(ve::key::PageDown);
    EXPECT_EQ(screen()->focusedRow, 3);
    key(ve::key::Enter);
    seconds(0.5);
    ASSERT_TRUE(screen()->editorOpen);
    EXPECT_EQ(screen()->currentCard->id, 4);
    key(ve::key::Down);  // the list keys rest while the editor is open
    EXPECT_EQ(screen()->focusedRow, 3);
}

}  // namespace
}  // namespace cards_test
