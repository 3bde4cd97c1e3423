// The pictures: every frame a screen or a layout names is in a sheet, every loose
// picture the splash loads is a file, and no frame is empty or badly capped.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "assets/assets_support.h"
#include "engine/base/geometry_text.h"
#include "engine/base/plist.h"
#include "engine/image/image.h"

namespace fs = std::filesystem;

namespace {

struct Screen {
    const char* name;
    std::vector<std::string> frames;
};

// Frames of the shared sheet, by the screen that draws them.
const std::vector<Screen>& screens() {
    static const std::vector<Screen> s = {
        {"dialogs and toasts",
         {"box_dialog.png", "box_toast.png", "dialog_button_yes.png", "dialog_button_no.png", "dialog_button_rate.png",
          "dialog_yes.png", "dialog_no.png", "dialog_center.png", "dialog_list_bg.png"}},
        {"home: prayer pictures",
         {"subuh.png", "zuhur.png", "ashar_bg.png", "maghrib_bg.png", "isya_bg.png", "subuh_on.png", "zuhur_on.png",
          "ashar_bg_on.png", "maghrib_bg_on.png", "isya_bg_on.png", "prayer_shadow.png"}},
        {"home: menu",
         {"menu_quran.png", "menu_doa.png", "menu_hadith.png", "menu_tasbih.png", "menu_giftcard.png",
          "menu_calendar.png", "menu_masjid.png", "menu_calculator.png", "menu_asmaulhusna.png"}},
        {"home: Qibla", {"kompas_arah.png", "kompas_jarum.png"}},
        {"busy overlays", {"rotate.png"}},
        {"Quran reader and menu",
         {"btn_green.png", "btn_grey.png", "button_play.png", "button_pause.png", "btn_sound.png", "btn_download.png",
          "last_read.png", "button_repeat.png", "button_repeat_1.png", "button_no_repeat.png"}},
        {"zakat", {"tab_selected9.png", "tab_unselected9.png"}},
        {"calendar", {"kalender_box_0.png", "kalender_box_1.png", "kalender_list_odd.png", "kalender_list_even.png"}},
        {"tasbih", {"tasbih_guide_on.png", "tasbih_guide_off.png"}},
        {"collections", {"rounded.png", "logoDoa.png", "logoHadith.png", "logoAsma.png"}},
        {"greeting cards", {"btn_green2.png"}},
        {"layout kit",
         {"btn_back.png", "btn_setting.png", "btn_close.png", "btn_prev.png", "btn_next.png", "btn_refresh.png",
          "btn_share.png", "btn_map.png", "btn_facebook.png", "btn_twitter.png", "header_bg.png", "panel_bg.png"}},
    };
    return s;
}

TEST(Frames, EveryFrameAScreenNamesIsInTheSharedSheet) {
    auto frames = assets::sheetFrames(assets::generated());
    for (auto& screen : screens())
        for (auto& f : screen.frames) {
            auto it = frames.find(f);
            EXPECT_TRUE(it != frames.end()) << screen.name << ": no sheet holds " << f;
            if (it != frames.end()) {
                EXPECT_EQ(it->second.sheet, "DavazuRiruve0.plist") << f;
            }
        }
}

// The splash shows its pictures before any sheet is registered: they are files.
TEST(Frames, SplashPicturesAreFilesOfOneCanvas) {
    for (int i = 1; i <= 8; ++i) {
        ve::Image img;
        std::string path = assets::generated() + "logo" + std::to_string(i) + ".png";
        ASSERT_TRUE(img.loadFile(path)) << path;
        EXPECT_EQ(img.width(), 360) << path;
        EXPECT_EQ(img.height(), 360) << path;
    }
    ve::Image word;
    EXPECT_TRUE(word.loadFile(assets::generated() + "muslimfont.png"));
}

// Pictures named in layout files must exist as a frame or as a file.
TEST(Frames, EveryPictureALayoutNamesExists) {
    static const std::regex png(R"re("([^"]+\.png)")re");
    auto frames = assets::sheetFrames(assets::generated());
    fs::path layouts = assets::source() + "resources";
    for (auto& e : fs::recursive_directory_iterator(layouts)) {
        auto ext = e.path().extension();
        if (ext != ".ExportJson" && ext != ".json") continue;
        std::string text = assets::readFile(e.path().string());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), png); it != std::sregex_iterator(); ++it) {
            std::string name = (*it)[1].str();
            bool found = frames.count(name) || fs::exists(assets::generated() + name) ||
                         fs::exists(assets::source() + "resources/" + name);
            EXPECT_TRUE(found) << e.path().filename().string() << " names " << name << ", which no sheet or file holds";
        }
    }
}

TEST(Frames, NoFrameIsEmptyAndCapsLeaveACentre) {
    ve::Image sheet;
    ASSERT_TRUE(sheet.loadFile(assets::generated() + "DavazuRiruve0.png"));
    EXPECT_LE(sheet.width(), 2048);
    EXPECT_LE(sheet.height(), 2048);
    for (auto& [name, f] : assets::sheetFrames(assets::generated())) {
        if (f.sheet != "DavazuRiruve0.plist") continue;
        ve::Image pic = sheet.crop(int(f.rect.origin.x), int(f.rect.origin.y), int(f.rect.size.width),
                                   int(f.rect.size.height));
        int inked = 0;
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x) inked += pic.pixel(x, y)[3] > 0;
        EXPECT_GT(inked, pic.width() * pic.height() / 20) << name << " is (nearly) empty";
        if (f.caps) {
            EXPECT_GT(f.caps->size.width, 0) << name;
            EXPECT_GT(f.caps->size.height, 0) << name;
            EXPECT_LE(f.caps->maxX(), f.rect.size.width) << name;
            EXPECT_LE(f.caps->maxY(), f.rect.size.height) << name;
        }
    }
}

TEST(Frames, DesktopIconsAtEverySize) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
        std::string s = std::to_string(size);
        ve::Image img;
        ASSERT_TRUE(img.loadFile(assets::generated() + "desktop/icons/" + s + "x" + s + "/velmira.png")) << s;
        EXPECT_EQ(img.width(), size);
        EXPECT_EQ(img.height(), size);
    }
}

}  // namespace

namespace {

// A sheet's frames by name: their size and caps.
std::map<std::string, std::pair<ve::Size, std::optional<ve::Rect>>> framesOf(const std::string& plist) {
    std::map<std::string, std::pair<ve::Size, std::optional<ve::Rect>>> out;
    auto root = ve::parsePlist(assets::readFile(assets::generated() + plist));
    if (!root || !(*root)["frames"].isDictionary()) return out;
    for (auto& [name, f] : (*root)["frames"].asDictionary()) {
        std::optional<ve::Rect> caps;
        if (f.has("capInsets")) caps = ve::parseRectText(f["capInsets"].asString());
        out[name] = {ve::parseRectText(f["frame"].asString()).value_or(ve::Rect()).size, caps};
    }
    return out;
}

}  // namespace

TEST(Frames, TheDarkSheetsHoldTheSameFramesInOtherColours) {
    for (const char* sheet : {"DavazuRiruve0", "QuranReaderImage", "TasbihCounter", "KalenderHijriah", "RizAvedoz0", "MasjidFinder0", "Kalkulator0"}) {
        auto light = framesOf(std::string(sheet) + ".plist");
        auto dark = framesOf(std::string(sheet) + "-dark.plist");
        ASSERT_FALSE(light.empty()) << sheet;
        EXPECT_EQ(light, dark) << sheet << ": the dark sheet must offer every frame at the same size and caps";
        ve::Image a, b;
        ASSERT_TRUE(a.loadFile(assets::generated() + sheet + ".png")) << sheet;
        ASSERT_TRUE(b.loadFile(assets::generated() + sheet + "-dark.png")) << sheet;
        EXPECT_FALSE(a.width() == b.width() && a.height() == b.height() &&
                     std::equal(a.pixels(), a.pixels() + static_cast<size_t>(a.width()) * a.height() * 4, b.pixels()))
            << sheet << ": the dark sheet is drawn in other colours";
    }
}
