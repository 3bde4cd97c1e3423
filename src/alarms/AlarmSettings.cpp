#include "alarms/AlarmSettings.h"

#include <rapidjson/document.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "core/GlobalVariables.h"
#include "engine/base/log.h"
#include "engine/base/utf8_check.h"
#include "engine/services/file_utils.h"
#include "engine/services/time_zone.h"
#include "engine/services/user_default.h"
#include "prayer/CalculationMethods.h"
#include "prayer/FunctionDaily.h"

namespace velmira::alarms {

namespace {

const char* const kHandOverFile = "alarm-request.json";
const char* const kStoreFile = "UserDefault.sqlite";

// The reminder as minutes before the prayer: the stored 0..-29; anything else is none.
int earlierFromStored(int stored) {
    if (stored <= 0 && stored >= -29) return -stored;
    ve::log("Alarms: stored notifEarlier = %d is outside -29..0: no earlier reminder", stored);
    return 0;
}

std::filesystem::file_time_type modified(const std::string& path) {
    std::error_code ec;
    auto t = std::filesystem::last_write_time(path, ec);
    return ec ? std::filesystem::file_time_type::min() : t;
}

}  // namespace

const char* prayerKey(Prayer prayer) {
    static const char* const keys[] = {"fajr", "dhuhr", "asr", "maghrib", "isha", "imsak"};
    return keys[prayer];
}

AlarmSettings readAlarmSettings() {
    const std::string folder = ve::FileUtils::instance().writablePath();
    const auto storeWritten = modified(folder + kStoreFile);  // before anything opens it
    // The store is opened for this reading only: the file as it is now (a store set
    // aside and replaced is followed), and nothing held open while the service waits.
    ve::UserDefault::resetInstance();
    GlobalVariables* g = GlobalVariables::getInstance();
    g->loadSetting();
    AlarmSettings s;
    s.place.latitude = g->latitude;
    s.place.longitude = g->longitude;
    s.place.zone = FunctionDaily::placeZone();
    s.place.method = storedMethodInForce();
    s.place.juristic = g->juristicMethod;
    s.place.highLatitude = g->highLatitudeRule;
    for (int i = 0; i < 5; ++i) s.place.adjustments[i] = g->prayerAdjustments[i];
    s.placeName = g->locationName;
    s.enabled = g->adhanNotification;
    const int switches[PrayerCount] = {g->notifyFajr, g->notifyDhuhr, g->notifyAsr, g->notifyMaghrib, g->notifyIsha};
    for (int i = 0; i < PrayerCount; ++i) s.prayers[i] = switches[i] != 0;
    s.earlierMinutes = earlierFromStored(g->notifEarlier);
    s.sound = g->adhanSound;
    s.soundFile = g->adhanSoundFile;
    s.fajrSoundFile = g->fajrSoundFile;
    s.language = g->language;
    s.imsak = g->imsakAlarm != 0;
    s.sahurMinutes = g->sahurReminder;
    s.fastingEveryDay = g->fastingAlarmsEveryDay != 0;
    s.hijri = settingsReckoning(*g);
    ve::UserDefault::resetInstance();

    const std::string handOver = folder + kHandOverFile;
    if (modified(handOver) >= storeWritten) {
        auto text = ve::FileUtils::instance().getString(handOver);
        if (text && !applyHandOver(s, *text))
            ve::log("Alarms: %s is not a hand-over record; the store's settings are used", handOver.c_str());
    }
    return s;
}

bool applyHandOver(AlarmSettings& s, const std::string& json) {
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("store") || !doc["store"].IsObject()) return false;
    const auto& store = doc["store"];
    auto number = [&](const char* key, double low, double high) -> std::optional<double> {
        auto it = store.FindMember(key);
        if (it == store.MemberEnd() || !it->value.IsNumber()) return std::nullopt;
        double v = it->value.GetDouble();
        if (!std::isfinite(v) || v < low || v > high) {
            ve::log("Alarms: hand-over %s = %g is outside %g..%g and is not used", key, v, low, high);
            return std::nullopt;
        }
        return v;
    };
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto it = store.FindMember(key);
        if (it == store.MemberEnd() || !it->value.IsString()) return std::nullopt;
        return ve::validUtf8(std::string_view(it->value.GetString(), it->value.GetStringLength()));
    };
    auto lat = number("latitude", -90, 90), lon = number("longitude", -180, 180);
    if (lat && lon) {
        s.place.latitude = static_cast<float>(*lat);
        s.place.longitude = static_cast<float>(*lon);
    }
    std::shared_ptr<const ve::TimeZone> zone;
    if (auto id = text("timeZoneId"); id && !id->empty()) zone = ve::TimeZone::find(*id);
    if (!zone) {
        if (auto hours = number("timeZone", -12, 14)) zone = ve::TimeZone::fixed(std::lround(*hours) * 3600);
    }
    if (zone) s.place.zone = zone;
    if (auto name = text("location_name")) s.placeName = *name;
    for (int i = 0; i < PrayerCount; ++i) {
        if (auto v = number(prayerKey(static_cast<Prayer>(i)), -1e9, 1e9)) s.prayers[i] = *v != 0;
    }
    if (auto it = store.FindMember("adzanNotif"); it != store.MemberEnd() && it->value.IsBool())
        s.enabled = it->value.GetBool();
    if (auto v = number("notifEarlier", -1e9, 1e9)) s.earlierMinutes = earlierFromStored(static_cast<int>(*v));
    if (auto v = number("adhanSound", 0, 1e6)) s.sound = static_cast<int>(*v);
    if (auto file = text("adhanSoundFile")) s.soundFile = *file;
    if (auto file = text("fajrSoundFile")) s.fajrSoundFile = *file;
    if (auto v = number("imsakAlarm", 0, 1)) s.imsak = *v != 0;
    if (auto v = number("sahurReminder", 0, 120)) s.sahurMinutes = static_cast<int>(*v);
    if (auto v = number("fastingAlarmsEveryDay", 0, 1)) s.fastingEveryDay = *v != 0;
    if (auto v = number("hijriCorrection", -10, 10)) s.hijri.correction = static_cast<int>(*v);
    if (auto name = text("hijriCalendar"); name && !name->empty()) {
        if (auto kind = parseHijriCalendar(*name)) s.hijri.calendar = *kind;
    }
    return true;
}

}  // namespace velmira::alarms
