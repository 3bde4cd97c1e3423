#pragma once
// The application's two looks, light and dark. Every colour a screen gives its texts and
// surfaces comes from the palette of the look in force, asked for by role; the pictures
// come from sprite sheets drawn once per look (the dark ones carry "-dark" in their name).
//
// The look in force follows the user's choice, kept under the store key "theme"
// (0 follow the desktop, 1 light, 2 dark; default 0). Following the desktop takes the
// desktop's colour scheme as the host reports it (the store key "desktopColorScheme":
// 1 prefers dark, anything else light; the host writes it when the program starts and
// whenever the desktop changes it).
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/color.h"

enum class ThemeChoice { FollowDesktop = 0, Light = 1, Dark = 2 };

enum class ColourRole {
    Page,            // behind every screen
    Paper,           // the reading page under the ayahs, and its alternate, marked and chosen rows
    PaperOdd,
    PaperMarked,
    PaperChosen,
    Body,            // running text on the page and rows (translations, names)
    Ink,             // text on the page and on rows
    InkSoft,         // secondary text (addresses, dates, the Gregorian day)
    Accent,          // green text: what the user edits, matched search words, links
    ArabicInk,       // the Quran's letters without a tajwid class
    RowOdd,          // list rows, alternating
    RowEven,
    RowBookmarks,    // the reader's bookmarks row
    RowGrey,         // the mosque finder's alternate rows and distance boxes
    SquareOdd,       // the number square of a row, alternating
    SquareEven,
    SquareBookmarks,
    Band,            // a strong green band (the last-read row, a chosen tab) under white text
    OnBand,
    PictureTint,     // laid over the reader's light pictures (the surah's title frame)
    RowTint,         // laid over the calendar's list rows
    BlockTint,       // laid over the paper behind a collection's Arabic and transliteration
    Holiday,         // a holiday's date
    Highlight,       // the found or current item
    OnHighlight,
    Heading,         // the list dialog's heading and other dark title boxes
    OnHeading,
    ListRow,         // a row of the list dialog, and its chosen row under the centre band
    ListRowChosen,
    OnListRow,
    Field,           // a text field's box
    OnField,
    Placeholder,
    Box,             // the box of a dialog or a toast
    OnBox,
    Count
};

struct Palette {
    bool dark = false;
    std::array<ve::Color3B, static_cast<size_t>(ColourRole::Count)> roles{};
    std::array<ve::Color3B, 8> tajwid{};  // colour classes 1..8, drawn on the page
    ve::Color3B operator[](ColourRole r) const { return roles[static_cast<size_t>(r)]; }
};

// A text role and the role of what it is drawn on.
struct TextOnSurface {
    ColourRole text;
    ColourRole surface;
};

class Theme {
public:
    static const Palette& light();
    static const Palette& dark();
    // Every pair of text and surface the screens draw.
    static const std::vector<TextOnSurface>& textPairs();

    // The palette in force and its colours.
    static const Palette& palette();
    static ve::Color3B colour(ColourRole role) { return palette()[role]; }
    static ve::Color3B tajwid(int colourClass);  // class 0 and unknown classes: the Arabic ink
    static bool isDark() { return palette().dark; }

    // The stored choice (anything outside 0..2 counts as following the desktop) and the
    // desktop's scheme as last reported.
    static ThemeChoice choice();
    static void setChoice(ThemeChoice choice);
    static bool desktopPrefersDark();
    // Whether the choice with that desktop scheme gives the dark look.
    static bool resolvesToDark(ThemeChoice choice, bool desktopPrefersDark);

    // Takes the look from the store: the palette, the sprite sheets that have a dark
    // variant (registered again under their frame names), the layouts' colours and the
    // page behind the screens. True when the look the choice gives changed (the screens
    // drawn in both looks show it once built again).
    static bool apply();
    // Called by the switchboard before it builds a screen: whether that screen is drawn
    // in both looks. A screen that is not yet drawn dark keeps the light look whatever
    // the choice, and so do the dialogs, toasts and list dialogs shown over it.
    static void enterScreen(bool drawnInBothLooks);
    // The sprite sheet of the look in force: "DavazuRiruve0.plist" or
    // "DavazuRiruve0-dark.plist" for the sheets drawn in both looks.
    static std::string sheet(const std::string& plist);
    // The picture of that sheet ("DavazuRiruve0-dark.png"), for loading it ahead.
    static std::string sheetPicture(const std::string& plist);
    // The colour of the look in force for a light-look colour written in a layout file
    // (the light palette's value for a role → that role's value; others unchanged).
    static ve::Color3B forLayout(ve::Color3B lightColour, bool isText);

    // WCAG contrast ratio of two colours (1 … 21).
    static double contrast(ve::Color3B a, ve::Color3B b);

private:
    static void showLook();
};
