#include "prayer/FunctionDaily.h"

#include <cmath>
#include <cstdlib>

#include "core/Function.h"
#include "core/GlobalVariables.h"
#include "engine/base/log.h"
#include "engine/services/clock.h"
#include "engine/services/user_default.h"
#include "prayer/PlaceFiles.h"

PrayerTimes FunctionDaily::calculatorFor(int storedMethod, int storedJuristic) {
    PrayerTimes calculator(PrayerTimes::Egyptian, PrayerTimes::Shafii, PrayerTimes::MidNight, 0.0);
    calculator.calc_method = storedMethod >= 0 && storedMethod <= 4
                                 ? static_cast<PrayerTimes::CalculationMethod>(storedMethod)
                                 : PrayerTimes::Egyptian;
    calculator.asr_juristic = storedJuristic == 1 ? PrayerTimes::Hanafi : PrayerTimes::Shafii;
    return calculator;
}

std::string FunctionDaily::prayersLine(const double* times) {
    std::string line;
    line.reserve(36);
    const double fields[6] = {times[PrayerTimes::Fajr] - 0.16, times[PrayerTimes::Fajr], times[PrayerTimes::Dhuhr],
                              times[PrayerTimes::Asr], times[PrayerTimes::Maghrib], times[PrayerTimes::Isha]};
    for (double t : fields) {
        PrayerTimes::append_time24(line, t);
        line += '|';
    }
    return line;
}

std::string FunctionDaily::getPrayersTime(int offsetSeconds) {
    ve::UserDefault& store = ve::UserDefault::instance();
    int method = store.getInteger("calculationMethod", 5);
    int juristic = store.getInteger("juristicMethod", 0);
    GlobalVariables* settings = GlobalVariables::getInstance();
    ve::log(" Timezone1 = %d, lat %.6f lon %.6f, calc %d", settings->timeZone, settings->latitude, settings->longitude,
            method);
    PrayerTimes calculator = calculatorFor(method, juristic);
    double times[PrayerTimes::TimesCount];
    calculator.get_prayer_times(static_cast<long>(ve::Clock::instance().nowSeconds() + offsetSeconds),
                                static_cast<double>(settings->latitude), static_cast<double>(settings->longitude),
                                static_cast<double>(settings->timeZone), times);
    return prayersLine(times);
}

namespace {
// Seconds after midnight of an "HH:MM" field; -1 when the field holds no time.
int fieldSeconds(const std::string& field) {
    std::vector<std::string> parts = Function::splitString(field, ':');
    if (parts.size() < 2) return -1;
    return std::atoi(parts[0].c_str()) * 3600 + std::atoi(parts[1].c_str()) * 60;
}
}  // namespace

std::string FunctionDaily::countDownPrayer(const std::string& prayerTimesLine) {
    std::tm local = ve::Clock::instance().localTime();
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
        // After Isha: tomorrow's Fajr is taken to be at today's Fajr clock time. A line
        // without any time counts a whole day, so the countdown does not refresh every frame.
        target = firstIndex ? firstIndex : 1;
        remaining = firstIndex ? firstTime - now + 86400 : 86400;
    }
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
    for (const auto& row : place_files::readTable("cities/" + countryId + ".dat")) {
        if (row.size() < 5) continue;
        cities->push(ve::make<CityEntity>(row[3], row[0], row[1], row[2], row[4]).get());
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
