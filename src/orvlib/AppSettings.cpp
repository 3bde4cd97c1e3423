#include "orvlib/AppSettings.h"

#include "engine/services/config.h"
#include "engine/services/file_utils.h"
#include "engine/services/http_client.h"

namespace {
const char* const kResources = "file://{resources}/";
}  // namespace

void AppSettings::define() {
    static bool done = false;
    if (done) return;
    done = true;
    ve::Config::instance().define({
        {"service.timezone", "builtin://timezone",
         "Time-zone service answering XML with raw_offset; the program appends /maps/api/timezone/xml?..."},
        {"service.geocode", "builtin://geocode",
         "Reverse-geocoding service answering JSON; the program appends /maps/api/geocode/json?..."},
        {"service.place_search", "",
         "Nearby-place search service ending in \"/\"; the program appends maps/api/place/search/json?... "
         "Empty: the mosque finder asks service.overpass"},
        {"service.place_search_key", "", "API key of the nearby-place search service", true},
        {"service.overpass", "https://overpass-api.de/api/interpreter",
         "OpenStreetMap Overpass API interpreter asked for the mosques when service.place_search is empty; "
         "the program appends ?data=<query>. Empty: no mosque search"},
        {"service.gold_price", "https://api.gold-api.com",
         "Gold price in US dollars per troy ounce; the program appends /price/XAU (format json) or "
         "/syndicated/B2C/B2Ch_Commodity_PreciousMetals.html (format page)"},
        {"service.gold_price_format", "json", "Answer of service.gold_price: json (gold-api.com) or page"},
        {"service.quote", "https://open.er-api.com",
         "US-dollar exchange rates; the program appends /v6/latest/USD (format json) or /d/quotes.csv?... (format csv)"},
        {"service.quote_format", "json", "Answer of service.quote: json (open.er-api.com) or csv"},
        {"download.recitation_base", "https://everyayah.com/data/",
         "Base of the ayah recitations, ending in \"/\"; the program appends <reciter folder>/SSSAAA.mp3"},
        {"download.translation_base", std::string(kResources) + "qirvanofiles/",
         "Base of the translation files, ending in \"/\"; the program appends <id - 1>/SSS.dat"},
        {"download.collection_base", "",
         "Base of the prayer and hadith recitations (holding rizavedoz/ and hadith/); none by default"},
        {"share.picture_base", "", "Base address of the pictures of shared collection posts"},
        {"share.ayah_page", "", "Address of the ayah share page; the program appends /Qirvano/?c=..."},
        {"share.name", "Velmira", "The name under which an ayah is shared (the post's name)"},
        {"link.store_page", VELMIRA_STORE_PAGE, "The application's store page (rate button, shared posts, the cards' QR code)"},
        // The prayer alarm service's sounds (see docs/alarms.md).
        {"alarm.sound_file", "", "Audio file of the sound choice \"your sound file\" (OGG, MP3, WAV; ~/ allowed)"},
        {"alarm.sound_file.fajr", "", "Fajr's own audio file; empty: Fajr sounds like the others"},
        {"alarm.sound_file.dhuhr", "", "Dhuhr's own audio file; empty: the chosen sound"},
        {"alarm.sound_file.asr", "", "Asr's own audio file; empty: the chosen sound"},
        {"alarm.sound_file.maghrib", "", "Maghrib's own audio file; empty: the chosen sound"},
        {"alarm.sound_file.isha", "", "Isha's own audio file; empty: the chosen sound"},
        {"alarm.sound_file.imsak", "", "Imsak's own audio file (the imsak alarm and the sahur reminder); empty: the chosen sound"},
        {"alarm.kaaba_days", "1", "1: the alarm service announces the two days a year the Sun stands over the Kaaba; 0: not"},
        {"alarm.late_minutes", "5", "Minutes an announcement may come late (after a suspend); older ones are skipped",
         false, ve::SettingSpec::Kind::Number, 0, 1440},
        {"link.project_page", "", "The project's page, opened by the exit dialog's rate button; empty: no rate button"},
    });
}

std::string AppSettings::get(const char* name) {
    define();
    return ve::Config::instance().get(name);
}

std::string AppSettings::expandResources(const std::string& value) {
    std::string prefix = kResources;
    if (value.compare(0, prefix.size(), prefix) != 0) return value;
    std::string rest = value.substr(prefix.size());
    std::string folder = rest.substr(0, rest.find('/'));
    const auto& paths = ve::FileUtils::instance().searchPaths();
    std::string root = paths.empty() ? ve::FileUtils::instance().writablePath() : paths.front();
    for (auto& p : paths) {
        if (!folder.empty() && ve::FileUtils::instance().isDirectoryExist(p + folder)) {
            root = p;
            break;
        }
    }
    return "file://" + ve::urlEncode(root, "/") + rest;
}

std::string AppSettings::timezoneService() { return get("service.timezone"); }
std::string AppSettings::geocodeService() { return get("service.geocode"); }
std::string AppSettings::placeSearchService() { return get("service.place_search"); }
std::string AppSettings::placeSearchKey() { return get("service.place_search_key"); }
std::string AppSettings::overpassService() { return get("service.overpass"); }
std::string AppSettings::goldPriceService() { return get("service.gold_price"); }
std::string AppSettings::quoteService() { return get("service.quote"); }
std::string AppSettings::goldPriceFormat() { return get("service.gold_price_format"); }
std::string AppSettings::quoteFormat() { return get("service.quote_format"); }
std::string AppSettings::recitationBase() { return expandResources(get("download.recitation_base")); }
std::string AppSettings::translationBase() { return expandResources(get("download.translation_base")); }
std::string AppSettings::collectionBase() { return expandResources(get("download.collection_base")); }
std::string AppSettings::sharePictureBase() { return get("share.picture_base"); }
std::string AppSettings::ayahSharePage() { return get("share.ayah_page"); }
std::string AppSettings::shareName() { return get("share.name"); }
std::string AppSettings::storePage() { return get("link.store_page"); }
std::string AppSettings::projectPage() { return get("link.project_page"); }
