#pragma once
// The application's settings: web-service addresses, download bases, the
// place-search key and the links the screens use. Each is a ve::Config setting (file,
// environment, default; see docs/settings.md). A value beginning with
// "file://{resources}/" names a folder of the bundled resources.
#include <string>

class AppSettings {
public:
    // Declares every application setting (done on first use of any accessor).
    static void define();
    static std::string get(const char* name);

    // Bases to which the screens append their fixed paths and queries.
    static std::string timezoneService();      // + "/maps/api/timezone/xml?..."
    static std::string geocodeService();       // + "/maps/api/geocode/json?..."
    static std::string placeSearchService();   // + "maps/api/place/search/json?..."
    static std::string placeSearchKey();       // secret
    static std::string overpassService();      // + "?data=<Overpass QL>"
    static std::string goldPriceService();     // + "/price/XAU" or "/syndicated/B2C/B2Ch_Commodity_PreciousMetals.html"
    static std::string quoteService();         // + "/v6/latest/USD" or "/d/quotes.csv?..."
    static std::string goldPriceFormat();      // "json" or "page"
    static std::string quoteFormat();          // "json" or "csv"
    static std::string recitationBase();       // + folder "/" SSSAAA ".mp3"
    static std::string translationBase();      // + (id - 1) "/" SSS ".dat"
    static std::string collectionBase();       // + "rizavedoz/" or "hadith/" + file
    static std::string sharePictureBase();     // + "vx/..."
    static std::string ayahSharePage();        // + "/Qirvano/?c=..."
    static std::string shareName();            // name of a shared ayah post
    static std::string storePage();

    // "file://{resources}/x/" with the resource folder that holds x (or the first one).
    static std::string expandResources(const std::string& value);
};
