// Loading layouts: the tree a file gives, and malformed files that give nothing.
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/timeline.h"
#include "ui_fixture.h"

using namespace ve;
using namespace ve::ui;

using LayoutLoaderTest = UiTest;

TEST_F(LayoutLoaderTest, BuildsEveryKindWithItsProperties) {
    Widget* root = loadLayout("sample.ExportJson");
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->typeName(), "Panel");
    EXPECT_EQ(root->getContentSize(), Size(200, 200));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));

    auto* back = root->find<Button>("btnBack");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getParent()->getName(), "header");
    EXPECT_EQ(back->getContentSize(), Size(40, 20));  // from its picture
    EXPECT_EQ(back->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(back->getTag(), 7);
    EXPECT_EQ(back->getTitleText(), "<");
    EXPECT_EQ(back->getTitleFontSize(), 14);
    EXPECT_TRUE(back->isTouchEnabled());

    auto* title = root->find<Text>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Jadwal");
    EXPECT_EQ(title->getColor(), Color3B(255, 255, 0));
    EXPECT_FALSE(title->isTouchEnabled());
    EXPECT_GT(title->getContentSize().width, 0);

    auto* picture = root->find<ImageView>("picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getContentSize(), Size(30, 30));  // the given size, not the picture's 10 × 10

    auto* box = root->find<CheckBox>("notify");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(box->getContentSize(), Size(16, 16));

    auto* field = root->find<TextField>("field");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getPlaceHolder(), "nama");
    EXPECT_EQ(field->getMaxLength(), 8u);
    EXPECT_EQ(field->getContentSize(), Size(100, 20));

    auto* list = root->find<ListView>("list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItemCount(), 3u);
    EXPECT_EQ(list->getItem(1)->getName(), "row1");
    EXPECT_EQ(list->getItemsMargin(), 5);
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 100));  // 3 × 30 + 2 × 5

    auto* scroll = root->find<ScrollView>("scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(90, 200));
    EXPECT_FALSE(scroll->isBounceEnabled());
    EXPECT_NE(scroll->findWidget("deep"), nullptr);

    ASSERT_NE(root->getAnimator(), nullptr);
    EXPECT_EQ(root->getAnimator()->names(), (std::vector<std::string>{"slide", "blink"}));
}

TEST_F(LayoutLoaderTest, EachLoadIsANewTree) {
    RefPtr<Widget> a = loadLayout("sample.ExportJson");
    RefPtr<Widget> b = loadLayout("sample.ExportJson");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    a->find<Text>("title")->setString("changed");
    EXPECT_EQ(b->find<Text>("title")->getString(), "Jadwal");
}

TEST_F(LayoutLoaderTest, APictureFromAFileAndDefaultsOfAMinimalWidget) {
    writeLayout("file.ExportJson", R"({"format": "velmira.layout", "version": 1,
        "root": {"kind": "image", "image": {"file": "photo.png"}}})");
    Widget* root = loadLayout("file.ExportJson");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContentSize(), Size(30, 30));
    EXPECT_EQ(root->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(root->isVisible());
    EXPECT_TRUE(root->isEnabled());
    EXPECT_TRUE(root->getAnimator()->names().empty());
    EXPECT_FALSE(root->playAnimation("openScene"));  // a layout without it
}

// A malformed file loads nothing and says, in one line, which file and where.
TEST_F(LayoutLoaderTest, MalformedFilesNameTheFileAndThePlace) {
    struct Case { const char* file; const char* place; const char* what; };
    const Case cases[] = {
        {"bad/syntax.ExportJson", "line 4, column 28", "Missing a comma"},
        {"bad/wrong_type.ExportJson", "widget root/box/#1 (button)", "'position' must be an array of two numbers"},
        {"bad/unknown_kind.ExportJson", "widget root/volume (slider)", "unknown widget kind 'slider'"},
        {"bad/missing_field.ExportJson", "widget root/list (listview)", "'size' is missing"},
        {"bad/missing_frame.ExportJson", "widget root/logo (image)", "'image': no sprite frame 'logoDoa.png'"},
        {"bad/missing_file.ExportJson", "widget root/ok (button)", "'pressed': no image file 'giftcards/3/bg.png'"},
        {"bad/unknown_property.ExportJson", "widget root/t (label)", "unknown property 'positon'"},
        {"bad/missing_target.ExportJson", "animation 'show' track 0", "no widget named 'ghost'"},
        {"bad/bad_easing.ExportJson", "animation 'show' track 0 key 0", "unknown easing 'wobble'"},
        {"bad/falling_frames.ExportJson", "animation 'show' track 0 key 1", "frames must rise"},
        {"bad/other_format.ExportJson", "", "'format' must be \"velmira.layout\""},
        {"bad/not_object.ExportJson", "", "must be an object"},
        {"bad/future.ExportJson", "", "version 2 is newer than this program reads"},
        {"no/such/file.ExportJson", "", "file not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        EXPECT_EQ(loadLayout(c.file), nullptr);
        std::vector<std::string> lines;  // the loader's lines (a label made before the fault may note its font)
        for (const std::string& l : log.lines())
            if (l.rfind("layout '", 0) == 0) lines.push_back(l);
        ASSERT_EQ(lines.size(), 1u) << (lines.size() > 1 ? lines[1] : "");
        const std::string& line = lines[0];
        EXPECT_NE(line.find(std::string("layout '") + c.file + "'"), std::string::npos) << line;
        EXPECT_NE(line.find(c.place), std::string::npos) << line;
        EXPECT_NE(line.find(c.what), std::string::npos) << line;
    }
}

TEST_F(LayoutLoaderTest, APictureThatAppearsLaterLetsTheSameFileLoad) {
    SpriteFrameCache::instance().removeSpriteFrames();
    {
        LogCapture log;
        EXPECT_EQ(loadLayout("sample.ExportJson"), nullptr);
        EXPECT_TRUE(log.contains("no sprite frame"));
    }
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui_test.plist"));
    EXPECT_NE(loadLayout("sample.ExportJson"), nullptr);
}

TEST_F(LayoutLoaderTest, TheColourFilterSeesTextsAndSurfacesButNotTints) {
    // Texts turn red, surfaces blue; a picture's tint stays as written.
    setLayoutColourFilter([](Color3B, bool isText) { return isText ? Color3B(255, 0, 0) : Color3B(0, 0, 255); });
    RefPtr<Widget> root(loadLayout("sample.ExportJson"));
    setLayoutColourFilter(nullptr);
    ASSERT_NE(root.get(), nullptr);
    EXPECT_EQ(root->find<Text>("title")->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(root->find<Button>("btnBack")->getTitleColor(), Color3B(255, 0, 0));
    EXPECT_EQ(static_cast<Panel*>(root.get())->getBackgroundColor(), Color3B(0, 0, 255));
    EXPECT_EQ(root->find<ImageView>("row1")->getColor(), Color3B(255, 128, 128));
    // Without the filter the same file gives its own colours again.
    RefPtr<Widget> plain(loadLayout("sample.ExportJson"));
    EXPECT_EQ(plain->find<Text>("title")->getColor(), Color3B(255, 255, 0));
    EXPECT_EQ(static_cast<Panel*>(plain.get())->getBackgroundColor(), Color3B(20, 20, 20));
}
