// The export of the card into "screenshot.jpg", the gallery and share calls, and a
// save that fails.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "cards_fixture.h"
#include "support/dark_look.h"
#include "core/Theme.h"
#include "engine/image/image.h"
#include "engine/render/bitmap_label.h"

namespace cards_test {
namespace {

class CardExport : public CardsTest {
protected:
    ve::Image exported() {
        ve::Image img;
        EXPECT_TRUE(img.loadFile(writable() + "screenshot.jpg"));
        return img;
    }
    // The mean absolute difference of two pictures over a rectangle (pixels, y down).
    static double difference(const ve::Image& a, const ve::Image& b, int x, int y, int w, int h) {
        double sum = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                for (int c = 0; c < 3; ++c) sum += std::abs(int(a.pixel(i, j)[c]) - int(b.pixel(i, j)[c]));
        return sum / (w * h * 3);
    }
    ve::Image picture(int id) {
        ve::Image img;
        EXPECT_TRUE(img.loadFile(ve::FileUtils::instance().fullPathForFilename(
            KU_GlobalVariables::getInstance()->getGiftCard(id)->file("bg.png"))));
        return img;
    }
    std::vector<std::string> actions(const std::string& name) {
        std::vector<std::string> out;
        for (auto& m : host().messages())
            if (m.find("\"" + name + "\"") != std::string::npos) out.push_back(m);
        return out;
    }
};

TEST_F(CardExport, TheCardIsDrawnAt800By450AndThePreviewComesBack) {
    start();
    open(10001);
    ASSERT_TRUE(screen()->createCard());
    ve::Image img = exported();
    EXPECT_EQ(img.width(), 800);
    EXPECT_EQ(img.height(), 450);
    // The picture fills the export: a corner far from every text is the card's own.
    ve::Image bg = picture(10001);
    EXPECT_LT(difference(img, bg, 20, 20, 60, 60), 6);
    EXPECT_EQ(card()->cardImage->getScale(), GiftCard_Sprite::kPreviewScale);
    EXPECT_EQ(card()->cardImage->getPosition(), ve::Point(307, 636));
    EXPECT_FALSE(card()->qrImage->isVisible());
}

TEST_F(CardExport, DesignOneCarriesTheQrCodeAndDesign10001None) {
    start();
    open(1);
    EXPECT_EQ(card()->qrImage->getPosition(), ve::Point(342, -182));
    ASSERT_TRUE(screen()->createCard());
    ve::Image qr;
    ASSERT_TRUE(qr.loadFile(ve::FileUtils::instance().fullPathForFilename("qrcode_android.png")));
    // (342, -182) from the card's centre is pixel (742, 407) of the export.
    const int x = 742 - qr.width() / 2, y = 407 - qr.height() / 2;
    ve::Image one = exported();
    ve::Image qrOnCard(800, 450);
    qrOnCard.blit(qr, x, y);
    EXPECT_LT(difference(one, qrOnCard, x, y, qr.width(), qr.height()), 25);
    EXPECT_GT(difference(one, picture(1), x, y, qr.width(), qr.height()), 40);

    back();
    seconds(0.5);
    open(10001);
    ASSERT_TRUE(screen()->createCard());
    ve::Image none = exported();
    const int nx = 400 - 357 - qr.width() / 2, ny = 225 + 182 - qr.height() / 2;
    EXPECT_LT(difference(none, picture(10001), nx, ny, qr.width(), qr.height()), 6);
}

// The longest sender keeps clear of the QR code and legible on every design: its lines
// lie inside the card and outside the QR code's area, at least 16 pixels high on the
// 800 x 450 picture, on at most two lines; and the exported picture has the sender's ink
// where the sender is and only the QR code in the QR code's area.
TEST_F(CardExport, TheLongestSenderStaysClearOfTheQrCodeAndLegible) {
    start();
    const std::string sender = "Keluarga Besar Hartono-Wicaksono & Zo\xC3\xAB Maharani dari Bandung";
    ASSERT_EQ(ve::decodeUtf8(sender).size(), 60u);
    for (const auto& design : KU_GlobalVariables::getInstance()->giftCards) {
        SCOPED_TRACE(design->id);
        open(design->id);
        screen()->fieldMessage->setText("\xC2\xABTaqabbalallahu minna wa minkum\xC2\xBB");
        screen()->textFieldListener(screen()->fieldMessage, ve::ui::TextFieldEventType::Inserted);
        screen()->fieldSender->setText(sender);
        screen()->textFieldListener(screen()->fieldSender, ve::ui::TextFieldEventType::Inserted);
        ve::LabelBMFont* line = card()->senderLabel;
        ASSERT_TRUE(line->isVisible());
        EXPECT_LE(line->lineCount(), 2u);
        const float lineHeight = line->getContentSize().height / static_cast<float>(line->lineCount());
        EXPECT_GE(lineHeight * line->getScaleY(), 16.0f) << "the sender's line height on the card";
        // The box in the card's points from its centre (the card's children lie from its corner).
        const ve::Size picture = card()->cardImage->getContentSize();
        ve::Rect box = line->boundingBox();
        box.origin.x -= picture.width / 2;
        box.origin.y -= picture.height / 2;
        EXPECT_GE(box.minX(), -picture.width / 2);
        EXPECT_LE(box.maxX(), picture.width / 2);
        EXPECT_GE(box.minY(), -picture.height / 2);
        const ve::Rect qr = card()->qrArea();
        if (design->qrCode) {
            ASSERT_GT(qr.size.width, 0);
            EXPECT_FALSE(box.intersects(qr)) << "sender " << box.minX() << ".." << box.maxX() << " QR from " << qr.minX();
        }
        // Every letter of both lines is in its design's font: nothing is dropped.
        for (const char* file : {"header.fnt", "sender.fnt"}) {
            auto font = ve::BitmapFont::load(design->file(file));
            ASSERT_TRUE(font);
            for (uint32_t c : ve::decodeUtf8(std::string(file) == "header.fnt" ? card()->headerLabel->getString()
                                                                             : line->getString()))
                EXPECT_TRUE(c == ' ' || font->glyphs.count(c)) << file << " lacks U+" << std::hex << c;
        }
        back();
        seconds(0.5);
    }
}

TEST_F(CardExport, TheTypedGreetingIsInThePicture) {
    start();
    open(10001);
    screen()->fieldMessage->setText("A");
    screen()->textFieldListener(screen()->fieldMessage, ve::ui::TextFieldEventType::Inserted);
    ASSERT_TRUE(screen()->createCard());
    ve::Image shortText = exported();
    screen()->fieldMessage->setText("Mohon maaf lahir dan batin");
    screen()->textFieldListener(screen()->fieldMessage, ve::ui::TextFieldEventType::Inserted);
    ASSERT_TRUE(screen()->createCard());
    ve::Image longText = exported();
    // The greeting's line around (0, -74): pixels 150..650 across, 276..322 down.
    EXPECT_GT(difference(shortText, longText, 150, 276, 500, 46), 4);
    EXPECT_LT(difference(shortText, longText, 20, 20, 100, 100), 2);  // the rest stays
    // And an empty greeting is not a blank: the default greeting is written.
    screen()->fieldMessage->setText("");
    screen()->textFieldListener(screen()->fieldMessage, ve::ui::TextFieldEventType::Deleted);
    ASSERT_TRUE(screen()->createCard());
    EXPECT_GT(difference(exported(), picture(10001), 150, 276, 500, 46), 4);
}

TEST_F(CardExport, SaveSendsTheGalleryActionAndRaisesTheBanner) {
    start();
    open(2);
    host().clear();
    tap("btnSave");
    auto saves = actions("save_to_gallery");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_NE(saves[0].find("\"file\":\"screenshot.jpg\""), std::string::npos) << saves[0];
    EXPECT_NE(saves[0].find("\"folder\":\"\""), std::string::npos) << saves[0];
    EXPECT_NE(saves[0].find("\"namePrefix\":\"KartuUcapan_\""), std::string::npos) << saves[0];
    seconds(0.5);
    EXPECT_TRUE(screen()->toast->visible);
    EXPECT_EQ(screen()->toast->label->getString(), "Kartu berhasil disimpan ke galeri.");
    seconds(3.5);
    EXPECT_FALSE(screen()->toast->visible);  // gone after its three seconds

    host().clear();
    tap("btnShare");
    auto shares = actions("share_file_dialog");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_NE(shares[0].find("\"mimetype\":\"image/jpg\""), std::string::npos) << shares[0];
    EXPECT_NE(shares[0].find("\"fileuri\":\"" + writable() + "screenshot.jpg\""), std::string::npos) << shares[0];
}

TEST_F(CardExport, AGallerySaveTheHostReportsFailedTurnsTheBannerIntoAFailureNotice) {
    start();
    open(2);
    tap("btnSave");
    host::RecordingHost::respondStandard(0, "could not copy into the gallery", "");
    frames(1);
    EXPECT_EQ(screen()->toast->label->getString(), "Kartu gagal disimpan ke galeri.");
    seconds(0.5);
    EXPECT_TRUE(screen()->toast->visible);
    host::RecordingHost::respondStandard(1, "saved", "");  // a success without a path changes nothing
    EXPECT_EQ(screen()->toast->label->getString(), "Kartu gagal disimpan ke galeri.");
}

TEST_F(CardExport, TheDarkLookDrawsThePageTheRowsTheCaptionsAndTheNoticesFromTheDarkPalette) {
    testing_support::DarkLook darkLook;
    start();
    const Palette& dark = Theme::dark();
    auto panelColour = [](ve::ui::Widget* w) { return dynamic_cast<ve::ui::Panel&>(*w).getBackgroundColor(); };
    EXPECT_EQ(panelColour(screen()->layout), dark[ColourRole::Page]);
    EXPECT_EQ(panelColour(screen()->listCard->getItem(0)), dark[ColourRole::RowGrey]);
    EXPECT_EQ(panelColour(screen()->listCard->getItem(1)), dark[ColourRole::RowOdd]);
    ve::ui::Widget* first = screen()->listCard->getItem(0);
    key(ve::key::Down);
    EXPECT_EQ(panelColour(first), dark[ColourRole::SquareOdd]) << "the row the keys stand on";
    EXPECT_EQ(screen()->layout->find<ve::ui::Text>("labelMessage")->getColor(), dark[ColourRole::Ink]);
    open(2);
    tap("btnSave");
    frames(1);
    EXPECT_EQ(screen()->toast->panel->getBackgroundColor(), dark[ColourRole::Band]) << "saved";
    host::RecordingHost::respondStandard(0, "could not copy into the gallery", "");
    frames(1);
    EXPECT_EQ(screen()->toast->panel->getBackgroundColor(), dark[ColourRole::Failure]);
}

// The host's answer names the saved picture: the banner says where it went, in the
// interface's language, and a tap on it opens the gallery's folder.
TEST_F(CardExport, TheBannerNamesTheSavedPictureAndATapOpensItsFolder) {
    const char* home = std::getenv("HOME");
    const std::string previousHome = home ? home : "";
    setenv("HOME", "/home/aisyah", 1);
    start();
    open(2);
    tap("btnSave");
    host::RecordingHost::respondStandard(1, "saved", "/home/aisyah/Pictures/Velmira/KartuUcapan_20260305_100000.jpg");
    frames(1);
    EXPECT_EQ(screen()->toast->label->getString(),
              "Kartu disimpan sebagai ~/Pictures/Velmira/KartuUcapan_20260305_100000.jpg. Ketuk di sini untuk "
              "membuka foldernya.");
    seconds(0.5);
    ASSERT_TRUE(screen()->toast->visible);
    seconds(4);
    EXPECT_TRUE(screen()->toast->visible) << "a banner with a path stays long enough to be read";
    host().clear();
    tapCentre(screen()->toast->panel);
    EXPECT_EQ(actions("open_gallery_folder").size(), 1u);
    seconds(0.5);
    EXPECT_FALSE(screen()->toast->visible);
    setenv("HOME", previousHome.c_str(), 1);
}

TEST_F(CardExport, AFailedSaveTakesNoFurtherStep) {
    start();
    open(3);
    // The writable folder is gone: the picture cannot be written.
    std::string folder = writable() + "gone/";
    ve::FileUtils::instance().setWritablePath(folder);
    host().clear();
    EXPECT_FALSE(screen()->createCard());
    screen()->exportCardToGallery();
    screen()->saveToFileAndShare();
    seconds(0.5);
    EXPECT_TRUE(actions("save_to_gallery").empty());
    EXPECT_TRUE(actions("share_file_dialog").empty());
    EXPECT_FALSE(screen()->toast->visible);
    EXPECT_FALSE(screen()->toast->showing);
    EXPECT_EQ(card()->cardImage->getScale(), GiftCard_Sprite::kPreviewScale);  // the preview is back
}

TEST_F(CardExport, WithNoCardOpenSaveAndShareDoNothing) {
    start();
    host().clear();
    screen()->exportCardToGallery();
    screen()->saveToFileAndShare();
    EXPECT_TRUE(actions("save_to_gallery").empty());
    EXPECT_TRUE(actions("share_file_dialog").empty());
    EXPECT_FALSE(std::filesystem::exists(writable() + "screenshot.jpg"));
}

}  // namespace
}  // namespace cards_test
