#pragma once
// The settings of the prayer schedule and the application frame, mirrored in the
// user-default store: loadSetting() copies the store into the fields, saveSetting()
// writes them back and flushes. Screens read and change the fields directly.
#include <string>
#include <vector>

#include "core/i18n.h"
#include "engine/base/color.h"

namespace ve {
class UserDefault;
}

class GlobalVariables {
public:
    // The process-wide settings, constructed (and loaded) on first use.
    static GlobalVariables* getInstance();

    // Loads the stored settings and the string tables of the stored language.
    // The program uses the one instance of getInstance(); tests build their own.
    GlobalVariables();
    virtual ~GlobalVariables() = default;
    // The defaults alone, nothing loaded (what a store without a key gives).
    struct Defaults {};
    explicit GlobalVariables(Defaults) {}

    void loadSetting();
    void saveSetting();
    // Points the string tables at the language of `language` ("ina", "en", "may") and
    // merges its "string" table; a change of language first drops the other one's texts.
    // Malay has no table of its own: its readers get the English texts.
    void refreshLanguage();

    static std::string getString(const std::string& key);
    // Localized labels of imsak, Fajr, Dhuhr, Asr, Maghrib and Isha, in the order of
    // the prayer-times line. The argument is not used.
    std::vector<std::string> getPrayerLabel(int unused = 0) const;
    // The host activity class through which the bridge reaches location and alarms.
    static const char* getClassName();

    int calculationMethod = 5;
    // Whether the method was chosen ("calculationMethodSource"): while it follows the
    // place, calculationMethod is the place's authority's (prayer/CalculationMethods.h);
    // a store of an earlier version, holding the old default 5 without saying, keeps it.
    enum MethodSource : int { MethodFollowsPlace = 0, MethodChosen = 1, MethodKeptFromEarlierVersion = 2 };
    int calculationMethodSource = MethodFollowsPlace;
    // The source a store gives: its key, else Chosen for a method other than 5, Kept
    // for 5, and FollowsPlace for a store without a method.
    static int storedMethodSource(ve::UserDefault& store);
    // The method the times are computed with now: the place's authority's while the
    // method follows the place (the place may have changed since the load), else the kept one.
    int methodInForce() const;
    int juristicMethod = 0;
    int notifyFajr = 1, notifyDhuhr = 1, notifyAsr = 1, notifyMaghrib = 1, notifyIsha = 1;
    int notifEarlier = 0;
    // The fasting alarms: imsak (1 on, 0 off), the sahur reminder's minutes before imsak
    // (0 none), and whether they sound every day (1) or only in Ramadan (0).
    int imsakAlarm = 1;
    int sahurReminder = 0;
    int fastingAlarmsEveryDay = 0;
    int adhanSound = 1;
    std::string adhanSoundFile;  // the sound file chosen for the adhan ("adhanSoundFile"); empty: none
    std::string fajrSoundFile;   // Fajr's own sound file ("fajrSoundFile"); empty: the adhan's sound
    int hijriCorrection = 0;
    // The Hijri calendar chosen ("tabular", "ummalqura", "mabims", "khgt"); empty while
    // the user has not chosen, and the place's country decides (calendar/HijriCalendar.h).
    std::string hijriCalendar;
    int timeZone = 7;  // whole hours east of UTC (the standard offset of the place)
    // The place's IANA zone ("Asia/Jakarta"); empty when only timeZone is known.
    std::string timeZoneId;
    // The high-latitude rule (1 MidNight, 2 OneSeventh, 3 AngleBased) and the user's
    // minutes added to Fajr, Dhuhr, Asr, Maghrib and Isha (-30..30).
    int highLatitudeRule = 1;
    int prayerAdjustments[5] = {0, 0, 0, 0, 0};
    int provinceId = 0;
    int cityId = 0;
    std::string locationName = "Jakarta";
    // Jakarta: the National Monument (Monas), beside the Istiqlal mosque.
    float latitude = -6.175392f;
    float longitude = 106.827153f;
    std::string countryId;
    int countryIndex = 0;
    bool firstRun = true;
    bool autoMode = true;
    int selectedCurrency = 66;
    ve::Color3B textColor{29, 51, 0};
    i18n* strings = nullptr;
    std::vector<std::string> gregorianMonthKeys;
    std::vector<std::string> hijriMonthKeys;
    std::vector<std::string> dayKeys;
    int language = 0;  // 0 Indonesian, 1 English, 2 Malay
    bool adhanNotification = true;
    std::string fontName = "fonts/GOTHIC.ttf";
    std::string secondFontName;
    int contentKind = 0;  // 0 daily prayers, 1 hadith, 2 divine names

private:
    int loadedCalculationMethod_ = 5;  // to see a method chosen since the last load or save
};
