// The string tables: every key the screens look up is in both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "assets/assets_support.h"

namespace fs = std::filesystem;

namespace {

// Keys the screens build or name outside a literal getString call, by screen.
std::vector<std::string> namedKeys() {
    std::vector<std::string> keys = {
        // splash, dialogs
        "app_name", "yes", "no", "cancel", "rate",
        // prayer labels (getPrayerLabel)
        "imsa", "fajr", "dhuhr", "asr", "magrib", "isha",
        // home screen
        "prayertimes", "arah_kiblat", "setting", "day", "minutes", "counterto", "automatic_mode", "manual_mode",
        "country", "province", "city", "cityprefix", "calculationmethod", "juristicmethod", "location",
        "hijricorrection", "language", "earliernotification", "adhansound", "notification", "touchtochange",
        "mosquefinder", "zakatcalc", "dailydoa", "tasbihcounter", "greetingcard", "hijrcalendar", "haditharbain",
        "exit", "exit_message", "message_get_location", "message_get_timezone", "message_get_place_name", "auto_fail", "make_sure",
        // holidays of the home screen and of the calendar
        "newyear", "dayashura", "maulidnabi", "isramiraj", "ramadhan", "nuzulquran", "eidfitr", "dayarafah", "eidadha",
        "newyear_c", "dayashura_c", "maulidnabi_c", "isramiraj_c", "midsyaban", "ramadhan_c", "eidfitr_c",
        "dayarafah_c", "eidadha_c",
        // tasbih counter
        "tasbih_reset", "tasbih_guide", "tasbih_sound", "tasbih_vibrate",
        // Quran reader and menu
        "choose", "translation", "setting_translation", "is_not_downloaded_yet", "are_you_sure_to_download_now",
        "download_translation", "downloadcanceled", "downloadfinished", "shared_via_qirvano",
        "sharing_ayah_via_qirvano", "ayyah", "bookmarked", "deleted_from_bookmark", "cancel_download",
        // collections, mosque finder, greeting cards
        "asmaulhusna", "map_message", "message", "sender", "save", "share", "from",
        // zakat
        "wealth", "profession", "business", "worldgoldprice", "usdollarrate", "gold_price_in_currency",
        "gold_price_fail", "currency_fail",
        "wealth_a", "wealth_b", "wealth_c", "wealth_d", "wealth_e", "wealth_f", "wealth_g", "wealth_h", "wealth_i",
        "profession_j", "profession_k", "profession_l", "profession_m", "profession_n", "profession_o",
        "profession_p", "profession_q",
        "business_r", "business_s", "business_t", "business_u", "business_v", "business_w",
    };
    for (int i = 1; i <= 12; ++i) keys.push_back("month" + std::to_string(i));
    for (int i = 1; i <= 12; ++i) keys.push_back("gmonth" + std::to_string(i));
    for (int i = 0; i <= 6; ++i) keys.push_back("day" + std::to_string(i));
    for (int i = 1; i <= 100; ++i) keys.push_back("asmaul_" + std::to_string(i));
    return keys;
}

// Literal keys of getString("...") calls in the application's sources, with the file
// that names them.
std::map<std::string, std::string> keysInSources() {
    static const std::regex call(R"re(getString\s*\(\s*"([^"\\]+)"\s*\))re");
    std::map<std::string, std::string> out;
    fs::path src = assets::source() + "src";
    if (!fs::exists(src)) return out;
    for (auto& e : fs::recursive_directory_iterator(src)) {
        auto ext = e.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::string text = assets::readFile(e.path().string());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it)
            out.emplace((*it)[1].str(), fs::relative(e.path(), assets::source()).string());
    }
    return out;
}

TEST(StringTables, BothLanguagesHaveTheSameKeysAndNoEmptyText) {
    auto ina = assets::table("ina"), en = assets::table("en");
    ASSERT_FALSE(ina.empty());
    for (auto& [key, text] : ina) {
        EXPECT_TRUE(en.count(key)) << key << " is Indonesian only";
        EXPECT_FALSE(text.empty()) << key << " has an empty Indonesian text";
    }
    for (auto& [key, text] : en) {
        EXPECT_TRUE(ina.count(key)) << key << " is English only";
        EXPECT_FALSE(text.empty()) << key << " has an empty English text";
    }
}

TEST(StringTables, EveryKeyTheScreensNameIsInBothTables) {
    auto ina = assets::table("ina"), en = assets::table("en");
    for (auto& key : namedKeys()) {
        EXPECT_TRUE(ina.count(key)) << "string_ina.plist lacks " << key;
        EXPECT_TRUE(en.count(key)) << "string_en.plist lacks " << key;
    }
}

TEST(StringTables, EveryKeyTheSourcesLookUpIsInBothTables) {
    auto ina = assets::table("ina"), en = assets::table("en");
    for (auto& [key, file] : keysInSources()) {
        EXPECT_TRUE(ina.count(key)) << "string_ina.plist lacks " << key << " (looked up in " << file << ")";
        EXPECT_TRUE(en.count(key)) << "string_en.plist lacks " << key << " (looked up in " << file << ")";
    }
}

// The home screen splits these titles at spaces and shows the two words on two labels.
TEST(StringTables, SplitTitlesAreTwoWords) {
    static const std::regex twoWords(R"(^\S+ \S+$)");
    for (const char* code : {"ina", "en"}) {
        auto t = assets::table(code);
        for (const char* key : {"prayertimes", "arah_kiblat"})
            EXPECT_TRUE(std::regex_match(t[key], twoWords)) << code << " " << key << ": '" << t[key] << "'";
    }
}

// The zakat caption is followed directly by the currency name.
TEST(StringTables, GoldPriceCaptionEndsWithASpace) {
    for (const char* code : {"ina", "en"}) {
        auto text = assets::table(code)["gold_price_in_currency"];
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), ' ') << code;
    }
}

}  // namespace
