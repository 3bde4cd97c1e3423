// The look: the choice under "theme" with the desktop's scheme, screens not drawn dark
// keeping the light look, the layouts' colours, and every text readable on its surface
// in both palettes.
#include <gtest/gtest.h>

#include "core/Theme.h"
#include "engine/scene/director.h"
#include "support/settings_sandbox.h"

namespace {

class ThemeTest : public ::testing::Test {
protected:
    void TearDown() override {
        sandbox_.store().setInteger("theme", 1);
        Theme::enterScreen(false);
        Theme::apply();
    }
    void choose(int stored, int desktopScheme) {
        sandbox_.store().setInteger("theme", stored);
        sandbox_.store().setInteger("desktopColorScheme", desktopScheme);
    }
    testing_support::SettingsSandbox sandbox_;
};

TEST_F(ThemeTest, TheChoiceAndTheDesktopGiveTheLook) {
    struct Case {
        int stored;         // the store's "theme" (-1: none kept)
        int desktopScheme;  // 0 no preference, 1 dark, 2 light
        bool dark;
    };
    const Case cases[] = {
        {-1, 0, false}, {-1, 1, true},  {0, 0, false}, {0, 1, true}, {0, 2, false},
        {1, 1, false},  {2, 0, true},   {2, 2, true},  {7, 1, true},  // unknown values follow the desktop
    };
    Theme::enterScreen(true);
    for (const Case& c : cases) {
        if (c.stored < 0) sandbox_.store().removeKey("theme");
        else sandbox_.store().setInteger("theme", c.stored);
        sandbox_.store().setInteger("desktopColorScheme", c.desktopScheme);
        Theme::apply();
        EXPECT_EQ(Theme::isDark(), c.dark) << c.stored << " with the desktop at " << c.desktopScheme;
        EXPECT_EQ(ve::Director::instance().getClearColor(), ve::Color4B(Theme::colour(ColourRole::Page), 255));
    }
    Theme::setChoice(ThemeChoice::Dark);
    EXPECT_EQ(sandbox_.store().getInteger("theme"), 2);
    EXPECT_EQ(Theme::choice(), ThemeChoice::Dark);
}

TEST_F(ThemeTest, AChangeIsReportedOnceAndScreensNotDrawnDarkStayLight) {
    choose(0, 0);
    Theme::enterScreen(true);
    Theme::apply();
    ASSERT_FALSE(Theme::isDark());
    sandbox_.store().setInteger("desktopColorScheme", 1);
    EXPECT_TRUE(Theme::apply()) << "the desktop turned dark";
    EXPECT_FALSE(Theme::apply()) << "nothing changed since";
    EXPECT_EQ(Theme::sheet("DavazuRiruve0.plist"), "DavazuRiruve0-dark.plist");
    EXPECT_EQ(Theme::sheetPicture("QuranReaderImage.plist"), "QuranReaderImage-dark.png");
    EXPECT_EQ(Theme::sheet("gc_thumb.plist"), "gc_thumb.plist") << "drawn in one look only";

    Theme::enterScreen(false);
    EXPECT_FALSE(Theme::isDark());
    EXPECT_EQ(Theme::sheet("DavazuRiruve0.plist"), "DavazuRiruve0.plist");
    EXPECT_EQ(Theme::colour(ColourRole::RowOdd), Theme::light()[ColourRole::RowOdd]);
    Theme::enterScreen(true);
    EXPECT_TRUE(Theme::isDark());
}

TEST_F(ThemeTest, LayoutColoursTakeTheirRolesColour) {
    choose(2, 0);
    Theme::enterScreen(true);
    Theme::apply();
    const ve::Color3B ink{29, 51, 0}, page{244, 248, 236}, white{255, 255, 255}, gold{212, 166, 60};
    EXPECT_EQ(Theme::forLayout(ink, true), Theme::dark()[ColourRole::Ink]);
    EXPECT_EQ(Theme::forLayout(page, false), Theme::dark()[ColourRole::Page]);
    EXPECT_EQ(Theme::forLayout(white, true), white) << "white text sits on green and stays";
    EXPECT_EQ(Theme::forLayout(gold, false), gold) << "a colour of no role is kept";
    choose(1, 0);
    Theme::apply();
    EXPECT_EQ(Theme::forLayout(page, false), page) << "the light look keeps the layouts' surfaces";
    EXPECT_EQ(Theme::forLayout({21, 141, 33}, true), Theme::light()[ColourRole::Accent])
        << "green text takes the readable green in the light look too";
}

TEST_F(ThemeTest, EveryTextReadsOnItsSurfaceInBothLooks) {
    EXPECT_NEAR(Theme::contrast({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
    EXPECT_NEAR(Theme::contrast({119, 119, 119}, {255, 255, 255}), 4.48, 0.01);
    const ColourRole pages[] = {ColourRole::Paper, ColourRole::PaperOdd, ColourRole::PaperMarked, ColourRole::PaperChosen};
    for (const Palette* p : {&Theme::light(), &Theme::dark()}) {
        const char* look = p->dark ? "dark" : "light";
        for (const TextOnSurface& pair : Theme::textPairs())
            EXPECT_GE(Theme::contrast((*p)[pair.text], (*p)[pair.surface]), 4.5)
                << look << ": text role " << static_cast<int>(pair.text) << " on surface role "
                << static_cast<int>(pair.surface);
        for (size_t k = 0; k < p->tajwid.size(); ++k)
            for (ColourRole page : pages)
                EXPECT_GE(Theme::contrast(p->tajwid[k], (*p)[page]), 4.5)
                    << look << ": tajwid class " << k + 1 << " on page role " << static_cast<int>(page);
    }
    // The two looks differ where it matters at night: the page and what is written on it.
    EXPECT_LT(Theme::contrast(Theme::dark()[ColourRole::Paper], {0, 0, 0}), 1.5);
    EXPECT_GT(Theme::contrast(Theme::light()[ColourRole::Paper], {0, 0, 0}), 15);
}

}  // namespace
