#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/base/plist.h"
#include "engine/base/geometry_text.h"
#include "engine/image/atlas_writer.h"
#include "engine/image/image.h"
#include "support/temp_dir.h"

namespace {

ve::Image checker(int w, int h, uint8_t r) {
    ve::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = r; p[1] = uint8_t(x * 10); p[2] = uint8_t(y * 10); p[3] = ((x + y) % 2) ? 255 : 128;
        }
    return img;
}

TEST(Image, PngRoundTripIsExact) {
    testing_support::TempDir dir;
    ve::Image img = checker(7, 5, 200);
    ASSERT_TRUE(img.savePng(dir.file("a.png")));
    ve::Image back;
    ASSERT_TRUE(back.loadFile(dir.file("a.png")));
    ASSERT_EQ(back.width(), 7);
    ASSERT_EQ(back.height(), 5);
    EXPECT_EQ(std::memcmp(back.pixels(), img.pixels(), 7 * 5 * 4), 0);
}

TEST(Image, JpegRoundTripIsClose) {
    testing_support::TempDir dir;
    ve::Image img(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) { auto* p = img.pixel(x, y); p[0] = 40; p[1] = 120; p[2] = 200; p[3] = 255; }
    ASSERT_TRUE(img.saveJpeg(dir.file("a.jpg"), 95));
    ve::Image back;
    ASSERT_TRUE(back.loadFile(dir.file("a.jpg")));
    EXPECT_NEAR(back.pixel(8, 8)[2], 200, 4);
}

TEST(Image, BadFilesAreRefusedWithTheirName) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("cut.png"), std::ios::binary) << "\x89PNG\r\n\x1a\nshort";
    std::ofstream(dir.file("text.png")) << "hello";
    for (const char* name : {"cut.png", "text.png", "absent.png"}) {
        ve::Image img;
        std::string error;
        EXPECT_FALSE(img.loadFile(dir.file(name), &error));
        EXPECT_TRUE(img.empty());
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

TEST(AtlasWriter, FramesAreFoundAtTheirPlaceAndOutputIsDeterministic) {
    testing_support::TempDir dir;
    auto build = [&](const std::string& stem) {
        ve::AtlasWriter w;
        w.add({"a.png", checker(10, 20, 1), std::nullopt, {}, std::nullopt});
        w.add({"b.png", checker(30, 8, 2), ve::Size(28, 8), ve::Vec2(-1, 0), ve::Rect(4, 2, 20, 4)});
        std::string error;
        EXPECT_TRUE(w.write(dir.file(stem + ".png"), dir.file(stem + ".plist"), &error)) << error;
    };
    build("one");
    build("two");
    auto slurp = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(slurp(dir.file("one.png")), slurp(dir.file("two.png")));
    auto plist = ve::parsePlist(slurp(dir.file("one.plist")));
    ASSERT_TRUE(plist);
    EXPECT_EQ((*plist)["metadata"]["textureFileName"].asString(), "one.png");
    const ve::Value& b = (*plist)["frames"]["b.png"];
    auto rect = ve::parseRectText(b["frame"].asString());
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->size, ve::Size(30, 8));
    EXPECT_EQ(ve::parseSizeText(b["contentSize"].asString()), ve::Size(28, 8));
    EXPECT_EQ(ve::parseVec2Text(b["inkOffset"].asString()), ve::Vec2(-1, 0));
    ve::Image sheet;
    ASSERT_TRUE(sheet.loadFile(dir.file("one.png")));
    ve::Image expected = checker(30, 8, 2);
    ve::Image got = sheet.crop(int(rect->origin.x), int(rect->origin.y), 30, 8);
    EXPECT_EQ(std::memcmp(got.pixels(), expected.pixels(), 30 * 8 * 4), 0);
}

}  // namespace
