// Text fields: the keyboard's events, the insertion filter and the maximum length.
#include "engine/ui/text_field.h"
#include "ui_fixture.h"

using namespace ve;
using namespace ve::ui;

class TextFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Widget* root = stage("sample.ExportJson");
        ASSERT_NE(root, nullptr);
        field_ = root->find<TextField>("field");  // centred at (60, 95), 100 × 20, at most 8 characters
        field_->addEventListener([this](TextField* f, TextFieldEventType t) {
            events_.push_back(static_cast<int>(t));
            texts_.push_back(f->getText());
        });
    }
    void type(const std::string& s) { Director::instance().queueText(s); frames(1); }
    void erase() { Director::instance().queueDeleteBackward(); frames(1); }
    TextField* field_ = nullptr;
    std::vector<int> events_;
    std::vector<std::string> texts_;
};

TEST_F(TextFieldTest, TapTypeDeleteReturn) {
    EXPECT_EQ(field_->displayedText(), "");
    tap({60, 95});
    EXPECT_TRUE(field_->isAttached());
    type("Ali");
    erase();
    type("i\r");
    EXPECT_FALSE(field_->isAttached());
    EXPECT_EQ(events_, (std::vector<int>{0, 2, 3, 2, 1}));
    EXPECT_EQ(texts_, (std::vector<std::string>{"", "Ali", "Al", "Ali", "Ali"}));
    type("x");  // the keyboard is closed
    EXPECT_EQ(field_->getText(), "Ali");
}

TEST_F(TextFieldTest, TheMaximumLengthCutsAnInsertion) {
    field_->attachWithIME();
    type("Muhammad Ali");
    EXPECT_EQ(field_->getText(), "Muhammad");
    type("!");
    EXPECT_EQ(field_->getText(), "Muhammad");
    field_->setText("");
    field_->setMaxLength(3);
    type("ééé\r");  // counted in characters; the line end still closes
    EXPECT_EQ(field_->getText(), "ééé");
    EXPECT_FALSE(field_->isAttached());
}

TEST_F(TextFieldTest, TheFilterRefusesInsertions) {
    field_->setInsertionFilter([](TextField*, const std::string& t) { return t.find_first_not_of("0123456789.") != std::string::npos; });
    field_->attachWithIME();
    type("12");
    type("a");
    type(".5");
    EXPECT_EQ(field_->getText(), "12.5");
    EXPECT_EQ(std::count(events_.begin(), events_.end(), 2), 2) << "a refused insertion reports nothing";
}

TEST_F(TextFieldTest, AnotherFieldTakingTheKeyboardDetachesThisOne) {
    auto* other = TextField::create("", "Arial", 14);
    group_->addWidget(other);
    field_->attachWithIME();
    other->attachWithIME();
    EXPECT_FALSE(field_->isAttached());
    EXPECT_EQ(events_, (std::vector<int>{0, 1}));
    type("b");
    EXPECT_EQ(other->getText(), "b");
    EXPECT_EQ(field_->getText(), "");
}

TEST_F(TextFieldTest, LeavingTheStageClosesTheKeyboard) {
    field_->attachWithIME();
    field_->removeFromParent();
    EXPECT_EQ(events_, (std::vector<int>{0, 1}));
    EXPECT_EQ(Director::instance().imeDispatcher().attached(), nullptr);
}
