// The art description format, run through the art tool on small descriptions.
#include <gtest/gtest.h>

#include <fstream>

#include "assets/assets_support.h"
#include "engine/base/plist.h"
#include "engine/image/image.h"
#include "support/temp_dir.h"

namespace {

struct ToolRun {
    int status;
    std::string errors;
};

ToolRun draw(const testing_support::TempDir& dir, const std::string& description) {
    std::ofstream(dir.file("x.art")) << description;
    ToolRun r;
    r.status = assets::run(std::string(VELMIRA_ART_TOOL) + " --out " + dir.path() + "out --font gothic=" +
                               VELMIRA_ART_FONT_GOTHIC + " " + dir.file("x.art"),
                           &r.errors);
    return r;
}

std::array<int, 4> pixel(const testing_support::TempDir& dir, const std::string& file, int x, int y) {
    ve::Image img;
    EXPECT_TRUE(img.loadFile(dir.path() + "out/" + file)) << file;
    if (img.empty()) return {-1, -1, -1, -1};
    const uint8_t* p = img.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

TEST(ArtFormat, MistakesNameTheFileAndLine) {
    struct Case { const char* description; const char* message; };
    const Case cases[] = {
        {"frame a.png 10 10\n  rect 0 0 10 10 fill=nocolour\nend\n", "x.art:2: unknown colour 'nocolour'"},
        {"frame a.png 10 10\n  rect 0 0 10 10 fill=#ff0000\n", "x.art:1: frame is not closed"},
        {"frame a.png 10 10 caps=5,5,5,5\nend\n", "x.art:1: caps leave no centre"},
        {"frame a.png 10 10\n  use nothing\nend\n", "x.art:2: unknown macro 'nothing'"},
        {"frame a.png 10 10\n  circle 5 5 $r fill=#000000\nend\n", "x.art:2: unknown parameter $r"},
        {"frame a.png 10 10\n  wobble 1 2\nend\n", "x.art:2: unknown statement 'wobble'"},
        {"frame a.png 10 10\n  rect 0 0 ten 10 fill=#000000\nend\n", "x.art:2: not a number: 'ten'"},
        {"frame a.png 10 10\n  text \"open 1 1 5\nend\n", "x.art:2: unterminated quoted text"},
    };
    for (auto& c : cases) {
        testing_support::TempDir dir;
        ToolRun r = draw(dir, c.description);
        EXPECT_NE(r.status, 0) << c.description;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << "expected '" << c.message << "', got: " << r.errors;
    }
}

TEST(ArtFormat, ColoursMacrosKnockoutsAndExpressionsDrawWhereTheySay) {
    testing_support::TempDir dir;
    ToolRun r = draw(dir,
                 "colour tone 0 128 0\n"
                 "define square c=#0000ff\n  rect 0 0 $W $H fill=$c\nend\n"
                 "loose\n"
                 "frame blue.png 8 8\n  use square\nend\n"
                 "frame red.png 8 8\n  use square c=#ff0000\nend\n"
                 "frame half.png 8 8\n  rect 0 0 $W/2 $H fill=tone@0.5\nend\n"
                 "frame ring.png 8 8\n  group\n    rect 0 0 8 8 fill=#00ff00\n    rect 2 2 4 4 fill=clear\n  end\nend\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(pixel(dir, "blue.png", 4, 4), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(pixel(dir, "red.png", 4, 4), (std::array<int, 4>{255, 0, 0, 255}));
    auto half = pixel(dir, "half.png", 1, 4);
    EXPECT_EQ(half[1], 128);
    EXPECT_NEAR(half[3], 128, 1);
    EXPECT_EQ(pixel(dir, "half.png", 6, 4)[3], 0);
    EXPECT_EQ(pixel(dir, "ring.png", 0, 0), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(pixel(dir, "ring.png", 4, 4)[3], 0);
}

TEST(ArtFormat, SheetFramesCarryTheirCaps) {
    testing_support::TempDir dir;
    ToolRun r = draw(dir,
                 "sheet S\n"
                 "frame panel.png 10 12 caps=2,3,2,3\n  rect 0 0 10 12 fill=#123456\nend\n"
                 "frame dot.png 4 4\n  circle 2 2 2 fill=#ffffff\nend\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    auto root = ve::parsePlist(assets::readFile(dir.path() + "out/S.plist"));
    ASSERT_TRUE(root);
    auto& frames = (*root)["frames"];
    EXPECT_EQ(frames["panel.png"]["capInsets"].asString(), "{{2,3},{6,6}}");
    EXPECT_EQ(frames["panel.png"]["contentSize"].asString(), "{10,12}");
    EXPECT_TRUE(frames.has("dot.png"));
    EXPECT_FALSE(frames["dot.png"].has("capInsets"));
    EXPECT_EQ((*root)["metadata"]["textureFileName"].asString(), "S.png");
}

}  // namespace
