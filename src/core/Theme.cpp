#include "core/Theme.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/render/sprite_frame.h"
#include "engine/scene/director.h"
#include "engine/services/user_default.h"
#include "engine/ui/layout_loader.h"

namespace {

using R = ColourRole;

constexpr const char* kChoiceKey = "theme";
constexpr const char* kDesktopKey = "desktopColorScheme";
// The sheets drawn in both looks (tools/art draws the dark one with resources/art/palette-dark.art).
constexpr const char* kThemedSheets[] = {"DavazuRiruve0.plist", "QuranReaderImage.plist", "TasbihCounter.plist",
                                         "KalenderHijriah.plist", "RizAvedoz0.plist",
                                         "MasjidFinder0.plist", "Kalkulator0.plist"};

Palette makePalette(bool dark) {
    Palette p;
    p.dark = dark;
    auto set = [&](R r, ve::Color3B light, ve::Color3B night) { p.roles[static_cast<size_t>(r)] = dark ? night : light; };
    set(R::Page, {244, 248, 236}, {18, 22, 19});
    set(R::Paper, {253, 249, 237}, {22, 26, 22});
    set(R::PaperOdd, {253, 247, 225}, {28, 33, 27});
    set(R::PaperMarked, {239, 233, 221}, {44, 48, 34});
    set(R::PaperChosen, {251, 222, 210}, {66, 40, 34});
    set(R::Body, {0, 0, 0}, {228, 226, 214});
    set(R::Ink, {29, 51, 0}, {232, 230, 218});
    set(R::InkSoft, {77, 77, 77}, {172, 182, 168});
    set(R::Accent, {12, 96, 26}, {120, 204, 126});
    set(R::ArabicInk, {0, 0, 0}, {240, 236, 222});
    set(R::RowOdd, {255, 255, 255}, {26, 32, 27});
    set(R::RowEven, {225, 234, 208}, {34, 42, 35});
    set(R::RowBookmarks, {240, 244, 230}, {30, 40, 31});
    set(R::RowGrey, {230, 230, 230}, {34, 40, 36});
    set(R::SquareOdd, {171, 214, 175}, {40, 66, 44});
    set(R::SquareEven, {123, 187, 120}, {50, 84, 55});
    set(R::SquareBookmarks, {12, 96, 26}, {12, 96, 26});
    set(R::Band, {14, 112, 28}, {14, 112, 28});
    set(R::OnBand, {255, 255, 255}, {255, 255, 255});
    set(R::PictureTint, {255, 255, 255}, {84, 96, 84});
    set(R::RowTint, {244, 255, 229}, {255, 255, 255});
    set(R::BlockTint, {255, 255, 255}, {30, 36, 31});
    set(R::Holiday, {190, 20, 20}, {255, 120, 110});
    set(R::Highlight, {240, 206, 118}, {96, 78, 30});
    set(R::OnHighlight, {12, 96, 26}, {255, 232, 170});
    set(R::Heading, {29, 51, 0}, {10, 20, 8});
    set(R::OnHeading, {255, 255, 255}, {255, 255, 255});
    set(R::ListRow, {255, 255, 255}, {30, 36, 31});
    set(R::ListRowChosen, {190, 225, 190}, {44, 78, 48});
    set(R::OnListRow, {51, 51, 51}, {225, 228, 215});
    set(R::Field, {255, 255, 255}, {40, 48, 42});
    set(R::OnField, {51, 51, 51}, {235, 235, 225});
    set(R::Placeholder, {110, 110, 110}, {150, 158, 146});
    set(R::Box, {29, 51, 0}, {29, 51, 0});
    set(R::OnBox, {255, 255, 255}, {255, 255, 255});
    // Tajwid classes: ghunnah green, the blues of madd and qalqalah, the pinks and red of
    // the long madds, the idgham green and the ikhfa blues, each dark enough on the light
    // page and light enough on the dark one.
    if (dark)
        p.tajwid = {{{72, 200, 120}, {90, 190, 245}, {245, 120, 205}, {250, 130, 165},
                     {255, 112, 104}, {110, 214, 110}, {120, 170, 255}, {170, 160, 255}}};
    else
        p.tajwid = {{{0, 112, 54}, {0, 98, 150}, {172, 24, 122}, {176, 30, 86},
                     {184, 16, 26}, {0, 110, 40}, {0, 90, 172}, {46, 49, 146}}};
    return p;
}

const Palette* current = nullptr;  // null until the first look is shown
bool wantsDark = false;            // the user's choice with the desktop's scheme
bool screenHasDarkLook = false;    // the screen in view is drawn in both looks
std::set<std::string> registeredSheets;  // themed sheets a screen has asked for

bool themed(const std::string& plist) {
    return std::find(std::begin(kThemedSheets), std::end(kThemedSheets), plist) != std::end(kThemedSheets);
}

std::string variant(const std::string& plist, bool dark) {
    if (!dark) return plist;
    return plist.substr(0, plist.size() - 6) + "-dark.plist";
}

// The colours the layout files are written in, by the role they stand for.
struct LayoutColour {
    ve::Color3B light;
    ColourRole role;
};
constexpr LayoutColour kLayoutTexts[] = {
    {{29, 51, 0}, R::Ink},       {{21, 141, 33}, R::Accent},   {{12, 96, 26}, R::Accent},
    {{110, 120, 104}, R::InkSoft}, {{77, 77, 77}, R::InkSoft}, {{140, 150, 130}, R::Placeholder},
    {{51, 51, 51}, R::OnListRow},
};
constexpr LayoutColour kLayoutSurfaces[] = {
    {{244, 248, 236}, R::Page},     {{225, 234, 208}, R::RowEven},   {{255, 255, 255}, R::RowOdd},
    {{250, 252, 244}, R::ListRow},  {{171, 214, 175}, R::SquareOdd}, {{123, 187, 120}, R::SquareEven},
};

double channel(uint8_t v) {
    double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(ve::Color3B c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); }

}  // namespace

const Palette& Theme::light() {
    static const Palette p = makePalette(false);
    return p;
}

const Palette& Theme::dark() {
    static const Palette p = makePalette(true);
    return p;
}

const std::vector<TextOnSurface>& Theme::textPairs() {
    static const std::vector<TextOnSurface> pairs = {
        {R::Ink, R::Page},           {R::Ink, R::Paper},          {R::Ink, R::RowOdd},
        {R::Ink, R::RowEven},        {R::Ink, R::RowBookmarks},   {R::Ink, R::SquareOdd},
        {R::Ink, R::SquareEven},     {R::InkSoft, R::Page},       {R::InkSoft, R::RowOdd},
        {R::InkSoft, R::Paper},      {R::Body, R::Paper},         {R::Body, R::PaperOdd},
        {R::Body, R::PaperMarked},   {R::Body, R::PaperChosen},   {R::Body, R::RowOdd},
        {R::Body, R::RowEven},       {R::ArabicInk, R::PaperOdd}, {R::ArabicInk, R::PaperMarked},
        {R::ArabicInk, R::PaperChosen}, {R::ArabicInk, R::PictureTint}, {R::ArabicInk, R::BlockTint}, {R::Accent, R::BlockTint}, {R::Accent, R::Page},        {R::Accent, R::Paper},
        {R::Accent, R::RowOdd},      {R::ArabicInk, R::Paper},    {R::ArabicInk, R::RowOdd},
        {R::ArabicInk, R::RowEven},  {R::OnBand, R::Band},        {R::OnHighlight, R::Highlight}, {R::OnHighlight, R::RowOdd}, {R::OnHighlight, R::RowEven},
        {R::Holiday, R::RowOdd},     {R::Ink, R::RowGrey},        {R::Body, R::RowGrey},
        {R::InkSoft, R::RowGrey},     {R::Holiday, R::Page},       {R::Accent, R::RowEven},
        {R::OnHeading, R::Heading},  {R::OnListRow, R::ListRow},  {R::OnListRow, R::ListRowChosen},  {R::OnField, R::Field},
        {R::Placeholder, R::Field},  {R::OnBox, R::Box},
    };
    return pairs;
}

const Palette& Theme::palette() { return current ? *current : light(); }

ve::Color3B Theme::tajwid(int colourClass) {
    if (colourClass < 1 || colourClass > 8) return colour(R::ArabicInk);
    return palette().tajwid[static_cast<size_t>(colourClass - 1)];
}

ThemeChoice Theme::choice() {
    int v = ve::UserDefault::instance().getInteger(kChoiceKey, 0);
    return v == 1 ? ThemeChoice::Light : v == 2 ? ThemeChoice::Dark : ThemeChoice::FollowDesktop;
}

void Theme::setChoice(ThemeChoice c) {
    auto& store = ve::UserDefault::instance();
    store.setInteger(kChoiceKey, static_cast<int>(c));
    store.flush();
}

bool Theme::desktopPrefersDark() { return ve::UserDefault::instance().getInteger(kDesktopKey, 0) == 1; }

bool Theme::resolvesToDark(ThemeChoice c, bool desktopDark) {
    return c == ThemeChoice::Dark || (c == ThemeChoice::FollowDesktop && desktopDark);
}

bool Theme::apply() {
    const bool before = wantsDark;
    wantsDark = resolvesToDark(choice(), desktopPrefersDark());
    showLook();
    return wantsDark != before;
}

void Theme::enterScreen(bool drawnInBothLooks) {
    screenHasDarkLook = drawnInBothLooks;
    showLook();
}

void Theme::showLook() {
    const Palette& next = wantsDark && screenHasDarkLook ? dark() : light();
    const bool first = !current;
    if (!first && &next == current) return;
    current = &next;
    if (first) ve::ui::setLayoutColourFilter([](ve::Color3B c, bool isText) { return forLayout(c, isText); });
    ve::Director::instance().setClearColor(ve::Color4B(colour(R::Page), 255));
    auto& frames = ve::SpriteFrameCache::instance();
    for (const std::string& plist : registeredSheets) frames.addSpriteFramesWithFile(variant(plist, next.dark));
}

std::string Theme::sheet(const std::string& plist) {
    if (!themed(plist)) return plist;
    registeredSheets.insert(plist);
    return variant(plist, isDark());
}

std::string Theme::sheetPicture(const std::string& plist) {
    std::string name = sheet(plist);
    return name.substr(0, name.size() - 6) + ".png";
}

ve::Color3B Theme::forLayout(ve::Color3B lightColour, bool isText) {
    // Text colours take the role's colour in both looks (the role's is the readable one);
    // surfaces change only in the dark look.
    if (!isText && !isDark()) return lightColour;
    const LayoutColour* begin = isText ? std::begin(kLayoutTexts) : std::begin(kLayoutSurfaces);
    const LayoutColour* end = isText ? std::end(kLayoutTexts) : std::end(kLayoutSurfaces);
    for (const LayoutColour* it = begin; it != end; ++it)
        if (it->light == lightColour) return colour(it->role);
    return lightColour;
}

double Theme::contrast(ve::Color3B a, ve::Color3B b) {
    double la = luminance(a), lb = luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}
