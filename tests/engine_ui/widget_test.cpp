// Widgets as nodes: placement of children, enabled and visible, look-up, copies, drawing.
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "engine/ui/timeline.h"
#include "ui_fixture.h"

using namespace ve;
using namespace ve::ui;

using WidgetTest = UiTest;

TEST_F(WidgetTest, ChildrenArePlacedFromTheAnchorPoint) {
    // A centred picture's children measure from its centre, a panel's from its corner.
    auto* image = ImageView::create("bg.png");  // 10 × 10, anchor (0.5, 0.5)
    image->setPosition(50, 60);
    auto* dot = Sprite::create();
    image->addChild(dot);
    dot->setPosition(-5, 5);
    scene()->addChild(image);
    EXPECT_EQ(dot->convertToWorldSpace({0, 0}), Vec2(45, 65));

    auto* panel = Panel::create(Size(40, 40));
    panel->setPosition(10, 10);
    auto* inner = ImageView::create("bg.png");
    inner->setPosition(20, 20);
    panel->addChild(inner);
    scene()->addChild(panel);
    EXPECT_EQ(inner->convertToWorldSpace({0, 0}), Vec2(25, 25));  // its bottom-left corner
    EXPECT_TRUE(inner->hitTest({30, 30}));
    EXPECT_FALSE(inner->hitTest({36, 30}));
}

TEST_F(WidgetTest, DisabledWidgetsAreHiddenUntilEnabledAgain) {
    struct Case { bool visible, enabled, shown; };
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        auto* b = Button::create("btn.png");
        b->setVisible(c.visible);
        b->setEnabled(c.enabled);
        EXPECT_EQ(b->isVisible(), c.shown);
        b->setEnabled(true);
        EXPECT_EQ(b->isVisible(), c.visible) << "enabling keeps the visible flag";
    }
}

TEST_F(WidgetTest, ADisabledWidgetIsNotDrawnNorWhatItHolds) {
    Widget* root = stage("sample.ExportJson");
    ASSERT_NE(root, nullptr);
    draw();
    EXPECT_EQ(pixel(25, 170), Color4B(0, 0, 255, 255));  // the back button's picture
    root->findWidget("header")->setEnabled(false);
    draw();
    EXPECT_EQ(pixel(25, 170), Color4B(20, 20, 20, 255));  // the root's background shows
    EXPECT_EQ(pixel(100, 190), Color4B(20, 20, 20, 255));
}

TEST_F(WidgetTest, ButtonPicturesFollowPressAndBrightness) {
    Widget* root = stage("sample.ExportJson");
    auto* back = root->find<Button>("btnBack");
    touch(TouchPhase::Began, {10, 175});
    EXPECT_EQ(pixel(10, 175), Color4B(0, 255, 255, 255));  // pressed (drawn in the frame of the touch)
    touch(TouchPhase::Ended, {10, 175});
    draw();
    EXPECT_EQ(pixel(10, 175), Color4B(0, 0, 255, 255));
    back->setBright(false);
    draw();
    EXPECT_EQ(pixel(10, 175), Color4B(128, 128, 128, 255));
}

TEST_F(WidgetTest, LookUpByNameAnywhereInTheTree) {
    Widget* root = stage("sample.ExportJson");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(group_->getWidgetByName("deep"), nullptr);           // inside a scroll view
    EXPECT_NE(group_->find<Text>("caption"), nullptr);               // under an image view
    EXPECT_EQ(group_->find<Button>("caption"), nullptr);             // there, but not a button
    EXPECT_EQ(group_->getWidgetByName("nothing"), nullptr);
    EXPECT_EQ(findWidget(scene(), "row2"), root->findWidget("row2"));
}

TEST_F(WidgetTest, CheckBoxDrawsItsMarkOnlyWhileSelected) {
    Widget* root = stage("sample.ExportJson");
    auto* box = root->find<CheckBox>("notify");
    draw();
    EXPECT_EQ(pixel(20, 120), Color4B(255, 0, 0, 255));   // the mark in the middle
    EXPECT_EQ(pixel(14, 114), Color4B(255, 255, 255, 255)); // the box around it
    box->setSelectedState(false);
    draw();
    EXPECT_EQ(pixel(20, 120), Color4B(255, 255, 255, 255));
}

TEST_F(WidgetTest, ListViewStacksItemsFromTheTopWithMargins) {
    Widget* root = stage("sample.ExportJson");
    auto* list = root->find<ListView>("list");
    // 3 rows of 30 with margins of 5 in an 80-high view: the top row fills y 50..80.
    auto top = [&](size_t i) { return list->getItem(i)->convertToWorldSpace({0, 30}).y; };
    EXPECT_EQ(top(0), 80);
    EXPECT_EQ(top(1), 45);
    EXPECT_EQ(top(2), 10);

    auto* extra = ImageView::create("row.png");
    list->insertCustomItem(extra, 1);
    EXPECT_EQ(list->getIndex(extra), 1);
    EXPECT_EQ(top(2), 10);  // row1 moved down one place
    EXPECT_EQ(list->getItem(2)->getName(), "row1");
    list->getItem(0)->removeFromParent();
    EXPECT_EQ(list->getItemCount(), 3u);
    EXPECT_EQ(list->getItem(0), extra);
    EXPECT_EQ(top(0), 80);
    list->insertCustomItem(ImageView::create("row.png"), 99);  // past the end appends
    EXPECT_EQ(list->getItemCount(), 4u);
    list->removeAllItems();
    EXPECT_EQ(list->getItemCount(), 0u);
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 80));
}

TEST_F(WidgetTest, ListViewGravityLinesItemsUp) {
    struct Case { ListGravity g; float left; };
    const Case cases[] = {{ListGravity::Left, 0}, {ListGravity::Center, 30}, {ListGravity::Right, 60}};
    for (const Case& c : cases) {
        auto* list = ListView::create(Size(100, 100));
        list->setGravity(c.g);
        auto* item = Button::create("btn.png");  // 40 wide, anchor (0.5, 0.5)
        list->pushBackCustomItem(item);
        scene()->addChild(list);
        EXPECT_EQ(item->convertToWorldSpace({0, 0}).x, c.left);
    }
}

TEST_F(WidgetTest, ListViewClipsItsRowsAndRowsFromAModelAreCopies) {
    Widget* root = stage("sample.ExportJson");
    auto* list = root->find<ListView>("list");
    list->setItemModel(list->getItem(1));
    Widget* copy = list->pushBackDefaultItem();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, list->getItem(1));
    EXPECT_EQ(copy->getName(), "row1");
    EXPECT_EQ(copy->getColor(), Color3B(255, 128, 128));
    EXPECT_EQ(list->getItemCount(), 4u);
    draw();
    EXPECT_EQ(pixel(50, 79), Color4B(255, 255, 0, 255));  // the top row
    EXPECT_EQ(pixel(50, 82), Color4B(20, 20, 20, 255));   // nothing drawn above the view
}

TEST_F(WidgetTest, CloneCopiesPropertiesTextsAndChildren) {
    Widget* root = loadLayout("sample.ExportJson");
    root->find<Text>("title")->setString("Diubah");
    root->find<Button>("btnBack")->setEnabled(false);
    RefPtr<Widget> copy = root->clone();
    auto* title = copy->find<Text>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_NE(title, root->find<Text>("title"));
    EXPECT_EQ(title->getString(), "Diubah");
    EXPECT_EQ(title->getColor(), Color3B(255, 255, 0));
    auto* back = copy->find<Button>("btnBack");
    EXPECT_FALSE(back->isEnabled());
    EXPECT_EQ(back->getTitleText(), "<");
    EXPECT_EQ(back->getTag(), 7);
    EXPECT_EQ(copy->find<ListView>("list")->getItemCount(), 3u);
    EXPECT_NE(copy->findWidget("deep"), nullptr);
    EXPECT_TRUE(copy->find<CheckBox>("notify")->isSelected());
    ASSERT_NE(copy->getAnimator(), nullptr);
    EXPECT_TRUE(copy->getAnimator()->has("slide"));
}

TEST_F(WidgetTest, PanelBackgroundColourOpacityAndCascade) {
    auto* panel = Panel::create(Size(20, 20));
    panel->setBackgroundColor({255, 0, 0});
    auto* inner = ImageView::create("bg.png");
    inner->setPosition(10, 10);
    panel->addChild(inner);
    scene()->addChild(panel);
    draw();
    EXPECT_EQ(pixel(2, 2), Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixel(10, 10), Color4B(0, 128, 0, 255));
    panel->setOpacity(0);  // a panel's opacity reaches what it holds
    draw();
    EXPECT_EQ(pixel(2, 2), Color4B(0, 0, 0, 255));
    EXPECT_EQ(pixel(10, 10), Color4B(0, 0, 0, 255));
}
