#include "prayer/CalculationMethods.h"

#include <cstdlib>
#include <fstream>
#include <map>

#include "core/GlobalVariables.h"
#include "engine/services/user_default.h"
#include "prayer/PrayerTimes.h"

const std::vector<CalculationMethodRow>& calculationMethodRows() {
    static const std::vector<CalculationMethodRow> rows = {
        {PrayerTimes::IthnaAshari, "Ithna Ashari", "Ithna Ashari", "method_ithna", nullptr},
        {PrayerTimes::Karachi, "University of Islamic Sciences, Karachi", "Islamic Sciences", "method_karachi",
         "method_karachi_short"},
        {PrayerTimes::ISNA, "Islamic Society of North America (ISNA)", "ISNA", "method_isna", nullptr},
        {PrayerTimes::MWL, "Muslim World League (MWL)", "MWL", "method_mwl", nullptr},
        {PrayerTimes::UmmAlQura, "Umm al-Qura, Makkah", "Umm al-Qura", "method_ummalqura", nullptr},
        {PrayerTimes::Egyptian, "Egyptian General Authority of Survey", "Egyptian", "method_egyptian",
         "method_egyptian_short"},
        {PrayerTimes::Kemenag, "Ministry of Religious Affairs, Indonesia (Kemenag RI)", "Kemenag RI", "method_kemenag"},
        {PrayerTimes::JAKIM, "Department of Islamic Development Malaysia (JAKIM)", "JAKIM", "method_jakim"},
        {PrayerTimes::MUIS, "Islamic Religious Council of Singapore (MUIS)", "MUIS", "method_muis"},
    };
    return rows;
}

int calculationMethodIndex(int stored) {
    const auto& rows = calculationMethodRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].stored == stored) return static_cast<int>(i);
    return PrayerTimes::Egyptian;  // the Egyptian row's position
}

const CalculationMethodRow& calculationMethodRow(int stored) {
    return calculationMethodRows()[static_cast<std::size_t>(calculationMethodIndex(stored))];
}

std::string calculationMethodName(const CalculationMethodRow& row) {
    if (!row.nameKey) return row.longName;
    std::string localized = GlobalVariables::getString(row.nameKey);
    return localized.empty() ? row.longName : localized;
}

std::string calculationMethodShortName(const CalculationMethodRow& row) {
    if (!row.shortKey) return row.shortName;
    std::string localized = GlobalVariables::getString(row.shortKey);
    return localized.empty() ? row.shortName : localized;
}

int authorityMethod(const std::string& countryCode) {
    static const std::map<std::string, int> kAuthorities = {
        {"ID", PrayerTimes::Kemenag},   {"MY", PrayerTimes::JAKIM},     {"BN", PrayerTimes::JAKIM},
        {"SG", PrayerTimes::MUIS},      {"SA", PrayerTimes::UmmAlQura}, {"AE", PrayerTimes::UmmAlQura},
        {"KW", PrayerTimes::UmmAlQura}, {"QA", PrayerTimes::UmmAlQura}, {"BH", PrayerTimes::UmmAlQura},
        {"OM", PrayerTimes::UmmAlQura}, {"EG", PrayerTimes::Egyptian},  {"PK", PrayerTimes::Karachi},
        {"IN", PrayerTimes::Karachi},   {"BD", PrayerTimes::Karachi},   {"AF", PrayerTimes::Karachi},
        {"US", PrayerTimes::ISNA},      {"CA", PrayerTimes::ISNA},
    };
    auto found = kAuthorities.find(countryCode);
    return found == kAuthorities.end() ? PrayerTimes::MWL : found->second;
}

std::string zoneCountry(const std::string& zoneId) {
    if (zoneId.empty()) return "";
    const char* dir = std::getenv("TZDIR");
    std::ifstream in(std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/zone.tab");
    // Lines "CC<TAB>coordinates<TAB>zone[<TAB>comment]"; "#" starts a comment line.
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const auto first = line.find('\t');
        const auto second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos) continue;
        const auto end = line.find('\t', second + 1);
        if (line.compare(second + 1, end == std::string::npos ? std::string::npos : end - second - 1, zoneId) == 0)
            return line.substr(0, first);
    }
    return "";
}

std::string placeCountry(const GlobalVariables& settings) {
    if (settings.autoMode) {
        std::string country = zoneCountry(settings.timeZoneId);
        if (!country.empty()) return country;
    }
    return settings.countryId;
}

int authorityMethodOfPlace(const GlobalVariables& settings) { return authorityMethod(placeCountry(settings)); }

int storedMethodInForce() {
    ve::UserDefault& store = ve::UserDefault::instance();
    if (GlobalVariables::storedMethodSource(store) == GlobalVariables::MethodFollowsPlace)
        return authorityMethodOfPlace(*GlobalVariables::getInstance());
    return store.getInteger("calculationMethod", 5);
}
