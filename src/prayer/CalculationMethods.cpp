#include "prayer/CalculationMethods.h"

#include "core/GlobalVariables.h"
#include "prayer/PrayerTimes.h"

const std::vector<CalculationMethodRow>& calculationMethodRows() {
    static const std::vector<CalculationMethodRow> rows = {
        {PrayerTimes::IthnaAshari, "Ithna Ashari", "Ithna Ashari", nullptr},
        {PrayerTimes::Karachi, "University of Islamic Sciences, Karachi", "Islamic Sciences", nullptr},
        {PrayerTimes::ISNA, "Islamic Society of North America (ISNA)", "ISNA", nullptr},
        {PrayerTimes::MWL, "Muslim World League (MWL)", "MWL", nullptr},
        {PrayerTimes::UmmAlQura, "Umm al-Qura, Makkah", "Umm al-Qura", nullptr},
        {PrayerTimes::Egyptian, "Egyptian General Authority of Survey", "Egyptian", nullptr},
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
