// The catalog of designs, the default greeting's year, and each design's files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <qrencode.h>

#include "cards/KU_GlobalVariables.h"
#include "engine/services/config.h"
#include "cards_fixture.h"
#include "engine/base/log.h"
#include "engine/image/image.h"
#include "engine/render/bitmap_label.h"
#include "engine/render/sprite_frame.h"
#include "support/temp_dir.h"

namespace cards_test {
namespace {

using A = ve::TextHAlignment;

TEST(CardCatalog, SixteenDesignsInCatalogOrderWithTheirPlaces) {
    auto& cards = KU_GlobalVariables::getInstance()->giftCards;
    const std::vector<int> ids = {1, 2, 3, 4, 5, 6, 7, 8, 10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008};
    ASSERT_EQ(cards.size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(cards[i]->id, ids[i]);
        EXPECT_EQ(cards[i]->qrCode, ids[i] < 10000) << ids[i];
        EXPECT_EQ(cards[i]->thumbnail, "gc_thumb_" + std::to_string(ids[i]) + ".png");
    }
    GiftCard* five = KU_GlobalVariables::getInstance()->getGiftCard(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->headerPos, ve::Point(379, 30));
    EXPECT_EQ(five->fromPos, ve::Point(373, -180));
    EXPECT_EQ(five->headerAlign, A::Right);
    EXPECT_EQ(five->fromAlign, A::Right);  // a design's own "from" label follows its sender line
    GiftCard* eight = KU_GlobalVariables::getInstance()->getGiftCard(8);
    EXPECT_FALSE(eight->hasFromLabel());
    EXPECT_EQ(eight->headerAlign, A::Left);
    EXPECT_EQ(eight->senderAlign, A::Right);
    EXPECT_EQ(KU_GlobalVariables::getInstance()->getGiftCard(9), nullptr);
    EXPECT_EQ(KU_GlobalVariables::getInstance()->getGiftCard(0), nullptr);
}

TEST(CardCatalog, DefaultGreetingNamesTheComingOrCurrentEidAlFitr) {
    struct Case { int year, month, eid; };
    const Case cases[] = {{1447, 1, 1447}, {1447, 9, 1447}, {1447, 10, 1447}, {1447, 11, 1448}, {1447, 12, 1448}};
    for (const Case& c : cases) EXPECT_EQ(KU_GlobalVariables::eidAlFitrYear(c.year, c.month), c.eid) << c.month;
}

class CardFiles : public CardsTest {};

TEST_F(CardFiles, EveryDesignHasItsPictureFontsAndThumbnail) {
    ASSERT_TRUE(ve::SpriteFrameCache::instance().addSpriteFramesWithFile("gc_thumb.plist"));
    // Every character of the Latin list (Indonesian and English with accents) and of the
    // transliterations (ḥ ṣ ṭ ḍ ẓ ʿ ʾ …) is in both fonts of every design, so no typed
    // letter goes missing on a card.
    std::set<uint32_t> latin;
    for (const char* name : {"latin.txt", "transliteration.txt"}) {
        std::ifstream list(std::string(VELMIRA_SOURCE_RESOURCES) + "/art/charsets/" + name);
        for (std::string line; std::getline(list, line);) {
            if (line.empty() || line[0] == '#') continue;
            unsigned from = 0, to = 0;
            if (std::sscanf(line.c_str(), "U+%X-U+%X", &from, &to) == 2)
                for (unsigned c = from; c <= to; ++c) latin.insert(c);
            else if (std::sscanf(line.c_str(), "U+%X", &from) == 1)
                latin.insert(from);
            else
                for (uint32_t c : ve::decodeUtf8(line)) if (c != ' ') latin.insert(c);
        }
    }
    ASSERT_GT(latin.size(), 300u);
    for (auto& card : KU_GlobalVariables::getInstance()->giftCards) {
        SCOPED_TRACE(card->id);
        ve::Image bg;
        ASSERT_TRUE(bg.loadFile(ve::FileUtils::instance().fullPathForFilename(card->file("bg.png"))));
        EXPECT_EQ(bg.width(), 800);
        EXPECT_EQ(bg.height(), 450);
        EXPECT_NE(ve::SpriteFrameCache::instance().spriteFrameByName(card->thumbnail), nullptr);
        for (const char* font : {"header.fnt", "sender.fnt"}) {
            auto f = ve::BitmapFont::load(ve::FileUtils::instance().fullPathForFilename(card->file(font)));
            ASSERT_NE(f, nullptr) << font;
            for (uint32_t c : latin) {
                if (c == 0xA0) continue;
                EXPECT_TRUE(f->glyphs.count(c)) << font << " lacks U+" << std::hex << c;
            }
        }
    }
    ve::Image qr;
    ASSERT_TRUE(qr.loadFile(ve::FileUtils::instance().fullPathForFilename("qrcode_android.png")));
    EXPECT_EQ(qr.width(), qr.height());
    EXPECT_LE(qr.width(), 86);  // fits between design 3's QR position and the card's edge
}

TEST_F(CardFiles, TheQrCodeCarriesTheStorePageSettingsDefault) {
    EXPECT_EQ(ve::Config::instance().get("link.store_page"), VELMIRA_STORE_PAGE);
    QRcode* code = QRcode_encodeString8bit(VELMIRA_STORE_PAGE, 0, QR_ECLEVEL_M);
    ASSERT_NE(code, nullptr);
    ve::Image qr;
    ASSERT_TRUE(qr.loadFile(ve::FileUtils::instance().fullPathForFilename("qrcode_android.png")));
    constexpr int kModule = 2, kMargin = 2;
    ASSERT_EQ(qr.width(), (code->width + 2 * kMargin) * kModule);
    int wrong = 0;
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x) {
            bool dark = code->data[y * code->width + x] & 1;
            const uint8_t* p = qr.pixel((x + kMargin) * kModule, (y + kMargin) * kModule);
            wrong += dark != (p[0] < 128);
        }
    QRcode_free(code);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(qr.pixel(0, 0)[0], 255);  // the quiet zone is white
}

std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CardPipeline, AFreshRunGivesTheBuildsBytes) {
    namespace fs = std::filesystem;
    testing_support::TempDir fresh;
    const std::string command = std::string(VELMIRA_CARDS_GENERATE) + " " + fresh.path() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    size_t files = 0;
    for (auto& e : fs::recursive_directory_iterator(fresh.path())) {
        if (!e.is_regular_file()) continue;
        ++files;
        fs::path built = fs::path(VELMIRA_GENERATED_RESOURCES) / fs::relative(e.path(), fresh.path());
        EXPECT_TRUE(bytesOf(e.path()) == bytesOf(built)) << built << " differs from a fresh run";
    }
    EXPECT_EQ(files, 3u + 16 * 5);  // the sheet, its plist, the QR code; per design bg, two fonts, two pages
}

}  // namespace
}  // namespace cards_test
