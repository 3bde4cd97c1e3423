#include "prayer/FunctionDaily.h"

#include <cmath>
#include <cstdlib>

#include "core/Function.h"
#include "core/GlobalVariables.h"
#include "engine/base/log.h"
#include "engine/services/clock.h"
#include "engine/services/time_zone.h"
#include "engine/services/user_default.h"
#include "orvlib/ORV_FileUtils.h"
#include "prayer/CalculationMethods.h"
#include "prayer/PlaceFiles.h"

PrayerTimes FunctionDaily::calculatorFor(int storedMethod, int storedJuristic, int storedHighLatitude,
                                        const int* userMinutes) {
    PrayerTimes calculator(PrayerTimes::Egyptian, PrayerTimes::Shafii, PrayerTimes::MidNight, 0.0);
    bool classic = storedMethod >= 0 && storedMethod <= 4;
    bool authority = storedMethod >= PrayerTimes::Kemenag && storedMethod < PrayerTimes::CalculationMethodsCount;
    calculator.calc_method =
        classic || authority ? static_cast<PrayerTimes::CalculationMethod>(storedMethod) : PrayerTimes::Egyptian;
    calculator.asr_juristic = storedJuristic == 1 ? PrayerTimes::Hanafi : PrayerTimes::Shafii;
    if (storedHighLatitude >= PrayerTimes::MidNight && storedHighLatitude <= PrayerTimes::AngleBased)
        calculator.adjust_high_lats = static_cast<PrayerTimes::AdjustingMethod>(storedHighLatitude);
    const PrayerTimes::MethodAdjustments& official = PrayerTimes::method_adjustments(calculator.calc_method);
    for (int i = 0; i < PrayerTimes::TimesCount; ++i) {
        calculator.minutes_added[i] = official.minutes[i];
        calculator.rounding[i] = official.rounding[i];
    }
    calculator.imsak_minutes = official.imsak_minutes;
    calculator.elevation_table = official.elevation_table;
    if (userMinutes) {
        static const PrayerTimes::TimeID kFive[] = {PrayerTimes::Fajr, PrayerTimes::Dhuhr, PrayerTimes::Asr,
                                                    PrayerTimes::Maghrib, PrayerTimes::Isha};
        for (int i = 0; i < 5; ++i) calculator.minutes_added[kFive[i]] += userMinutes[i];
    }
    return calculator;
}

std::string FunctionDaily::prayersLine(const double* times, double imsakMinutes) {
    std::string line;
    line.reserve(36);
    const double fields[6] = {times[PrayerTimes::Fajr] - imsakMinutes / 60.0, times[PrayerTimes::Fajr],
                              times[PrayerTimes::Dhuhr], times[PrayerTimes::Asr], times[PrayerTimes::Maghrib],
                              times[PrayerTimes::Isha]};
    for (double t : fields) {
        PrayerTimes::append_time24(line, t);
        line += '|';
    }
    return line;
}

namespace {
// The instant of a time of the day, rounded to the minute as the line shows it.
int64_t minuteInstant(int64_t localMidnight, double hours, long offset) {
    return localMidnight + static_cast<int64_t>(std::floor(hours * 60.0 + 0.5)) * 60 - offset;
}
}  // namespace

PrayerDay FunctionDaily::computeDay(PrayerTimes calculator, int year, int month, int day, double latitude,
                                    double longitude, const ve::TimeZone& zone) {
    PrayerDay out;
    out.year = year;
    out.month = month;
    out.day = day;
    out.imsak_minutes = calculator.imsak_minutes;
    const int64_t midnight = ve::daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400;
    // The day is computed with the offset of its noon; a time on the other side of a
    // clock change that night is then moved by the difference.
    const long noon = zone.offsetAt(zone.toUtc(midnight + 43200));
    calculator.get_prayer_times(year, month, day, latitude, longitude, noon / 3600.0, out.hours);
    for (int i = 0; i < PrayerTimes::TimesCount; ++i) {
        double& t = out.hours[i];
        if (std::isnan(t)) continue;
        long inForce = zone.offsetAt(minuteInstant(midnight, t, noon));
        if (inForce != noon) t += (inForce - noon) / 3600.0;
        out.offsets[i] = inForce;
        out.utc[i] = minuteInstant(midnight, t, inForce);
    }
    const double fajr = out.hours[PrayerTimes::Fajr];
    if (!std::isnan(fajr))
        out.imsakUtc = minuteInstant(midnight, fajr - out.imsak_minutes / 60.0, out.offsets[PrayerTimes::Fajr]);
    return out;
}

std::shared_ptr<const ve::TimeZone> FunctionDaily::placeZone() {
    GlobalVariables* settings = GlobalVariables::getInstance();
    if (!settings->timeZoneId.empty()) {
        if (auto zone = ve::TimeZone::find(settings->timeZoneId)) return zone;
    }
    return ve::TimeZone::fixed(static_cast<long>(settings->timeZone) * 3600);
}

std::tm FunctionDaily::placeLocalTime(int64_t utcSeconds) {
    long offset = placeZone()->offsetAt(utcSeconds);
    std::time_t local = static_cast<std::time_t>(utcSeconds + offset);
    std::tm out{};
    gmtime_r(&local, &out);
    out.tm_gmtoff = offset;
    return out;
}

PrayerDay FunctionDaily::settingsDay(int offsetSeconds) {
    ve::UserDefault& store = ve::UserDefault::instance();
    int method = storedMethodInForce();
    int juristic = store.getInteger("juristicMethod", 0);
    GlobalVariables* settings = GlobalVariables::getInstance();
    ve::log(" Timezone1 = %d, lat %.6f lon %.6f, calc %d", settings->timeZone, settings->latitude, settings->longitude,
            method);
    PrayerTimes calculator =
        calculatorFor(method, juristic, settings->highLatitudeRule, settings->prayerAdjustments);
    std::tm local = placeLocalTime(ve::Clock::instance().nowSeconds() + offsetSeconds);
    return computeDay(calculator, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                      static_cast<double>(settings->latitude), static_cast<double>(settings->longitude), *placeZone());
}

void FunctionDaily::handOverToAlarmService() {
    GlobalVariables::getInstance()->saveSetting();
    const PrayerDay today = settingsDay(0);
    const PrayerDay tomorrow = settingsDay(86400);
    ve::UserDefault& store = ve::UserDefault::instance();
    store.setString("todayPrayersTime", prayersLine(today));
    store.setString("tomorrowPrayersTime", prayersLine(tomorrow));
    store.setString("todayPrayersUtc", prayersInstants(today));
    store.setString("tomorrowPrayersUtc", prayersInstants(tomorrow));
    store.flush();
    ORV_FileUtils::getIntegerJava(GlobalVariables::getClassName(), "callAlarmService");
}

std::string FunctionDaily::getPrayersTime(int offsetSeconds) { return prayersLine(settingsDay(offsetSeconds)); }

std::string FunctionDaily::prayersInstants(const PrayerDay& day) {
    std::string out;
    const double fajr = day.hours[PrayerTimes::Fajr];
    const int64_t fields[6] = {day.imsakUtc, day.utc[PrayerTimes::Fajr], day.utc[PrayerTimes::Dhuhr],
                               day.utc[PrayerTimes::Asr], day.utc[PrayerTimes::Maghrib], day.utc[PrayerTimes::Isha]};
    const double hours[6] = {fajr, fajr, day.hours[PrayerTimes::Dhuhr], day.hours[PrayerTimes::Asr],
                             day.hours[PrayerTimes::Maghrib], day.hours[PrayerTimes::Isha]};
    for (int i = 0; i < 6; ++i) {
        if (!std::isnan(hours[i])) out += std::to_string(fields[i]);
        out += '|';
    }
    return out;
}

namespace {
// Seconds after midnight of an "HH:MM" field; -1 when the field holds no time.
int fieldSeconds(const std::string& field) {
    std::vector<std::string> parts = Function::splitString(field, ':');
    if (parts.size() < 2) return -1;
    return std::atoi(parts[0].c_str()) * 3600 + std::atoi(parts[1].c_str()) * 60;
}
}  // namespace

std::string FunctionDaily::countDownPrayer(const std::string& prayerTimesLine, const std::string& tomorrowLine) {
    const int64_t nowUtc = ve::Clock::instance().nowSeconds();
    std::tm local = placeLocalTime(nowUtc);
    int now = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    ve::log("prayerTimesStr %s", prayerTimesLine.c_str());
    ve::log("Now is %d:%d:%d", local.tm_hour, local.tm_min, local.tm_sec);

    std::vector<std::string> fields = Function::splitString(prayerTimesLine, '|');
    int target = 0, remaining = 0;
    int firstIndex = 0, firstTime = 0;  // tomorrow's first prayer, when every one has passed
    for (std::size_t i = 1; i <= 5 && i < fields.size(); ++i) {
        int t = fieldSeconds(fields[i]);
        if (t < 0) continue;  // a time that could not be computed
        ve::log("Shalat time %d is %s", static_cast<int>(i), fields[i].c_str());
        if (firstIndex == 0) {
            firstIndex = static_cast<int>(i);
            firstTime = t;
        }
        if (now < t) {
            target = static_cast<int>(i);
            remaining = t - now;
            break;
        }
    }
    if (target == 0) {
        // After Isha: tomorrow's first time (of tomorrow's line when there is one). A
        // line without any time counts a whole day, so the countdown does not refresh
        // every frame.
        std::vector<std::string> next = Function::splitString(tomorrowLine, '|');
        for (std::size_t i = 1; i <= 5 && i < next.size(); ++i) {
            int t = fieldSeconds(next[i]);
            if (t < 0) continue;
            firstIndex = static_cast<int>(i);
            firstTime = t;
            break;
        }
        target = firstIndex ? firstIndex : 1;
        remaining = firstIndex ? firstTime - now + 86400 : 86400;
    }
    // The line's times are wall-clock times: a change of the clocks before the target
    // (a night of daylight saving) makes the real wait shorter or longer.
    remaining += static_cast<int>(local.tm_gmtoff - placeZone()->offsetAt(nowUtc + remaining));
    if (remaining < 0) remaining = 0;
    return Function::zeroPad(remaining / 3600, 2) + ":" + Function::zeroPad((remaining % 3600) / 60, 2) + ":" +
           Function::zeroPad(remaining % 60, 2) + "|" + std::to_string(target);
}

ve::RefPtr<ve::Array<CountryEntity>> FunctionDaily::getCountry() {
    auto countries = ve::make<ve::Array<CountryEntity>>();
    for (const auto& row : place_files::readTable("country.dat")) {
        if (row.size() < 2) continue;
        countries->push(ve::make<CountryEntity>(row[0], row[1]).get());
    }
    return countries;
}

ve::RefPtr<ve::Array<CityEntity>> FunctionDaily::getCitiesByCountry(const std::string& countryId) {
    auto cities = ve::make<ve::Array<CityEntity>>();
    if (!place_files::isPlaceCode(countryId)) {
        ve::log("getCitiesByCountry: no city file for country id \"%s\"", countryId.c_str());
        return cities;
    }
    for (const auto& row : place_files::readPlaces("cities/" + countryId + ".dat", 5)) {
        cities->push(ve::make<CityEntity>(row[3], row[0], row[1], row[2], row[4], place_files::count(row, 5)).get());
    }
    return cities;
}

int FunctionDaily::getCountryIndexFromId(const std::string& countryId, const ve::Array<CountryEntity>* countries) {
    if (!countries) return -1;
    for (std::size_t i = 0; i < countries->count(); ++i) {
        if (countries->at(i)->id == countryId) return static_cast<int>(i);
    }
    return -1;
}

float FunctionDaily::getTimezoneOffset(const std::string& timeZoneId) {
    for (const auto& row : place_files::readTable("timezones.dat")) {
        if (row.size() >= 2 && row[0] == timeZoneId) return static_cast<float>(std::strtod(row[1].c_str(), nullptr));
    }
    return 0;
}

float FunctionDaily::getTimezoneOffset(int line) {
    auto rows = place_files::readTable("timezones.dat");
    if (line < 0 || static_cast<std::size_t>(line) >= rows.size() || rows[line].size() < 2) return 0;
    return static_cast<float>(std::strtod(rows[line][1].c_str(), nullptr));
}

int FunctionDaily::getTimezoneIndexFromOffset(float hours) {
    auto rows = place_files::readTable("timezones.dat");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].size() >= 2 && static_cast<float>(std::strtod(rows[i][1].c_str(), nullptr)) == hours)
            return static_cast<int>(i);
    }
    return -1;
}

void FunctionDaily::addCompassRead(float degrees) {
    float r = static_cast<float>(degrees * M_PI / 180.0);
    sumSin += std::sin(r);
    sumCos += std::cos(r);
    window.push_back(r);
    if (window.size() > 10) {
        float oldest = window.front();
        window.pop_front();
        sumSin -= std::sin(oldest);
        sumCos -= std::cos(oldest);
    }
}

float FunctionDaily::heading() const {
    if (window.empty()) return 0;
    float n = static_cast<float>(window.size());
    return static_cast<float>(std::atan2(sumSin / n, sumCos / n) * 57.29577951308232);
}
