#include "core/GlobalVariables.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/services/file_utils.h"
#include "engine/services/time_zone.h"
#include "engine/services/native_host.h"
#include "engine/services/system_locale.h"
#include "engine/services/user_default.h"
#include "prayer/CalculationMethods.h"

namespace {
// The store keys of the user's minutes added to Fajr, Dhuhr, Asr, Maghrib and Isha.
const char* const kAdjustmentKeys[5] = {"adjustFajr", "adjustDhuhr", "adjustAsr", "adjustMaghrib", "adjustIsha"};

// A stored number outside its range is not used: the default stays, with one line
// in the log naming the key.
int storedInRange(ve::UserDefault& store, const char* key, int fallback, int low, int high) {
    if (!store.hasKey(key)) return fallback;
    int value = store.getInteger(key, fallback);
    if (value >= low && value <= high) return value;
    ve::logWarning("Stored %s = %d is outside %d..%d: the default %d is used", key, value, low, high, fallback);
    return fallback;
}

float storedInRange(ve::UserDefault& store, const char* key, float fallback, float limit) {
    if (!store.hasKey(key)) return fallback;
    float value = store.getFloat(key, fallback);
    if (std::isfinite(value) && std::fabs(value) <= limit) return value;
    ve::logWarning("Stored %s = %g is outside -%g..%g: the default is used", key, static_cast<double>(value),
                   static_cast<double>(limit), static_cast<double>(limit));
    return fallback;
}

std::vector<std::string> numberedKeys(const char* prefix, int first, int last) {
    std::vector<std::string> keys;
    for (int i = first; i <= last; ++i) keys.push_back(prefix + std::to_string(i));
    return keys;
}
}  // namespace

GlobalVariables* GlobalVariables::getInstance() {
    static GlobalVariables* instance = new GlobalVariables();  // lives for the process
    return instance;
}

GlobalVariables::GlobalVariables() {
    loadSetting();
    strings = i18n::getInstance();
    refreshLanguage();
    gregorianMonthKeys = numberedKeys("gmonth", 1, 12);
    hijriMonthKeys = numberedKeys("month", 1, 12);
    dayKeys = numberedKeys("day", 0, 6);
    firstRun = true;
    selectedCurrency = 66;
}

void GlobalVariables::loadSetting() {
    ve::UserDefault& store = ve::UserDefault::instance();
    int device = ve::systemLanguageCode() == "id" ? 0 : 1;
    ve::log("uiLanguage %d getCurrent %d", device, device);
    language = store.getInteger("language", device);
    if (language < 0) language = 0;  // a negative language reads as Indonesian
    if (language > 2) language = storedInRange(store, "language", device, 0, 2);
    // A fresh default for every key the store lacks (not the value of an earlier load).
    const GlobalVariables defaults = GlobalVariables(Defaults{});
    timeZone = storedInRange(store, "timeZone", defaults.timeZone, -12, 14);
    timeZoneId = store.getString("timeZoneId", "");
    if (!timeZoneId.empty() && !ve::TimeZone::find(timeZoneId)) {
        ve::logWarning("Stored timeZoneId \"%s\" is not a zone of the system: the whole-hour offset is used",
                ve::isZoneName(timeZoneId) ? timeZoneId.c_str() : "(not a zone name)");
        timeZoneId.clear();
    }
    highLatitudeRule = storedInRange(store, "highLatitudeRule", 1, 1, 3);
    for (int i = 0; i < 5; ++i) prayerAdjustments[i] = storedInRange(store, kAdjustmentKeys[i], 0, -30, 30);
    calculationMethod = store.getInteger("calculationMethod", defaults.calculationMethod);
    juristicMethod = store.getInteger("juristicMethod", defaults.juristicMethod);
    notifyFajr = store.getInteger("fajr", 1);
    notifyDhuhr = store.getInteger("dhuhr", 1);
    notifyAsr = store.getInteger("asr", 1);
    notifyMaghrib = store.getInteger("maghrib", 1);
    notifyIsha = store.getInteger("isha", 1);
    notifEarlier = storedInRange(store, "notifEarlier", 0, -29, 0);
    imsakAlarm = storedInRange(store, "imsakAlarm", 1, 0, 1);
    sahurReminder = storedInRange(store, "sahurReminder", 0, 0, 120);
    fastingAlarmsEveryDay = storedInRange(store, "fastingAlarmsEveryDay", 0, 0, 1);
    adhanSound = storedInRange(store, "adhanSound", 1, 0, 17);
    adhanSoundFile = store.getString("adhanSoundFile", "");
    fajrSoundFile = store.getString("fajrSoundFile", "");
    hijriCorrection = storedInRange(store, "hijriCorrection", 0, -10, 10);
    hijriCalendar = store.getString("hijriCalendar", "");
    if (!hijriCalendar.empty() && hijriCalendar != "tabular" && hijriCalendar != "ummalqura" &&
        hijriCalendar != "mabims" && hijriCalendar != "khgt") {
        ve::logWarning("Stored hijriCalendar is not a known calendar: the place's own calendar is used");
        hijriCalendar.clear();
    }
    latitude = storedInRange(store, "latitude", defaults.latitude, 90.0f);
    longitude = storedInRange(store, "longitude", defaults.longitude, 180.0f);
    locationName = store.getString("location_name", defaults.locationName);
    adhanNotification = store.getBool("adzanNotif", adhanNotification);
    countryId = store.getString("country_id", "ID");
    provinceId = storedInRange(store, "province_id", 5, 0, 1000000);
    cityId = storedInRange(store, "city_id", 1, 0, 1000000);
    firstRun = store.getBool("firstRun", true);
    autoMode = store.getBool("isAutoMode", true);
    selectedCurrency = store.getInteger("selectedCurrency", defaults.selectedCurrency);
    calculationMethodSource = storedMethodSource(store);
    if (calculationMethodSource == MethodFollowsPlace) calculationMethod = authorityMethodOfPlace(*this);
    loadedCalculationMethod_ = calculationMethod;
    ve::log("keluar load setting15 %0.2f , %0.2f", latitude, longitude);
}

int GlobalVariables::storedMethodSource(ve::UserDefault& store) {
    if (store.hasKey("calculationMethodSource"))
        return storedInRange(store, "calculationMethodSource", MethodChosen, MethodFollowsPlace,
                             MethodKeptFromEarlierVersion);
    if (!store.hasKey("calculationMethod")) return MethodFollowsPlace;
    return store.getInteger("calculationMethod", 5) == 5 ? MethodKeptFromEarlierVersion : MethodChosen;
}

int GlobalVariables::methodInForce() const {
    return calculationMethodSource == MethodFollowsPlace ? authorityMethodOfPlace(*this) : calculationMethod;
}

void GlobalVariables::saveSetting() {
    ve::UserDefault& store = ve::UserDefault::instance();
    store.setInteger("language", language);
    store.setInteger("timeZone", timeZone);
    store.setString("timeZoneId", timeZoneId);
    store.setInteger("highLatitudeRule", highLatitudeRule);
    for (int i = 0; i < 5; ++i) store.setInteger(kAdjustmentKeys[i], prayerAdjustments[i]);
    // A method other than the one loaded was chosen in the settings; one that follows
    // the place is stored as the place's authority's, for what reads the key alone.
    if (calculationMethod != loadedCalculationMethod_) calculationMethodSource = MethodChosen;
    if (calculationMethodSource == MethodFollowsPlace) calculationMethod = authorityMethodOfPlace(*this);
    loadedCalculationMethod_ = calculationMethod;
    store.setInteger("calculationMethod", calculationMethod);
    store.setInteger("calculationMethodSource", calculationMethodSource);
    store.setInteger("juristicMethod", juristicMethod);
    store.setInteger("fajr", notifyFajr);
    store.setInteger("dhuhr", notifyDhuhr);
    store.setInteger("asr", notifyAsr);
    store.setInteger("maghrib", notifyMaghrib);
    store.setInteger("isha", notifyIsha);
    store.setInteger("notifEarlier", notifEarlier);
    store.setInteger("imsakAlarm", imsakAlarm);
    store.setInteger("sahurReminder", sahurReminder);
    store.setInteger("fastingAlarmsEveryDay", fastingAlarmsEveryDay);
    store.setInteger("adhanSound", adhanSound);
    store.setString("adhanSoundFile", adhanSoundFile);
    store.setString("fajrSoundFile", fajrSoundFile);
    store.setInteger("hijriCorrection", hijriCorrection);
    store.setString("hijriCalendar", hijriCalendar);
    store.setFloat("latitude", latitude);
    store.setFloat("longitude", longitude);
    store.setString("location_name", locationName);
    store.setBool("adzanNotif", adhanNotification);
    store.setString("country_id", countryId);
    store.setInteger("province_id", provinceId);
    store.setInteger("city_id", cityId);
    store.setBool("firstRun", false);
    store.setBool("isAutoMode", autoMode);
    store.setInteger("selectedCurrency", selectedCurrency);
    ve::log("keluar save setting15 %0.2f %0.2f", latitude, longitude);
    store.flush();
}

void GlobalVariables::refreshLanguage() {
    const std::string code = language == 0 ? "ina" : language == 2 ? "may" : "en";
    i18n* tables = strings ? strings : i18n::getInstance();
    if (tables->getLanguage() != code) tables->reset();
    const bool ownTable = ve::FileUtils::instance().isFileExist("string_" + code + ".plist");
    tables->setLanguage(ownTable ? code : "en");
    tables->loadProperty("string");
    tables->setLanguage(code);
}

std::string GlobalVariables::getString(const std::string& key) { return i18n::getInstance()->getString(key); }

std::vector<std::string> GlobalVariables::getPrayerLabel(int) const {
    std::vector<std::string> labels;
    for (const char* key : {"imsa", "fajr", "dhuhr", "asr", "magrib", "isha"}) labels.push_back(getString(key));
    return labels;
}

// The host's activity class (slash-separated, as the bridge names classes): the
// setting "host.activity_class".
const char* GlobalVariables::getClassName() {
    static std::string name;
    name = ve::hostActivityClass();
    return name.c_str();
}
