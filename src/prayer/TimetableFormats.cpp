#include "prayer/TimetableFormats.h"

#include <cmath>
#include <cstdio>

#include "core/Function.h"
#include "core/GlobalVariables.h"
#include "engine/base/json_text.h"
#include "engine/services/time_zone.h"
#include "prayer/CalculationMethods.h"

namespace velmira {

namespace {

bool indonesian() { return GlobalVariables::getInstance()->language == 0; }

// A string table's text with "{name}" replaced.
std::string filled(const char* key, const char* name, const std::string& value) {
    return Function::fillPlaceholder(GlobalVariables::getString(key), name, value);
}

// "YYYY-MM-DD", of a Gregorian or a Hijri date.
std::string isoText(int year, int month, int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

std::string isoDate(const CivilDate& d) { return isoText(d.year, d.month, d.day); }

std::string degrees(double value) {
    char text[16];
    std::snprintf(text, sizeof text, value == std::floor(value) ? "%.0f°" : "%.1f°", value);
    std::string out = text;
    if (indonesian())
        for (char& c : out)
            if (c == '.') c = ',';
    return out;
}

// The CSV and JSON shape of a time: "HH:MM", or nothing.
std::string timeText(const PrayerDay& day, int column) {
    return PrayerTimes::float_time_to_time24(columnHours(day, column));
}

}  // namespace

std::string hijriIsoText(const HijriDay& day) { return isoText(day.year, day.month, day.day); }

std::string hijriText(const HijriDay& day) {
    return std::to_string(day.day) + " " + GlobalVariables::getString("month" + std::to_string(day.month)) + " " +
           std::to_string(day.year);
}

std::string timetableHijriCell(const Timetable& table, const HijriDay& day) {
    if (table.ramadan) return std::to_string(day.day);
    return std::to_string(day.day) + " " +
           Function::firstCharacters(GlobalVariables::getString("month" + std::to_string(day.month)), 3);
}

std::string timetableTimeCell(const PrayerDay& day, int column) {
    const std::string t = timeText(day, column);
    return t.empty() ? "--:--" : t;
}

std::string timetableTitle(const Timetable& table) {
    if (table.ramadan) return filled("timetable_ramadan_title", "year", std::to_string(table.year));
    return filled("timetable_month_title", "month",
                  GlobalVariables::getString("gmonth" + std::to_string(table.month)) + " " +
                      std::to_string(table.year));
}

std::string timetablePlaceLine(const PrayerPlace& place, const std::string& name, int64_t atUtc) {
    const ve::TimeZone& zone = place.clockZone();
    const std::string offset = "UTC" + offsetText(zone.offsetAt(atUtc));
    char coordinates[64];
    std::snprintf(coordinates, sizeof coordinates, "%.4f, %.4f", place.latitude, place.longitude);
    std::string line = name.empty() ? "" : name + "  ";
    line += coordinates;
    line += "  " + (zone.name() == offset ? offset : zone.name() + " (" + offset + ")");
    return line;
}

std::string timetableMethodLine(const PrayerPlace& place) {
    return calculationMethodName(calculationMethodRow(place.method));
}

std::string timetableRulesLine(const PrayerPlace& place) {
    const PrayerTimes calculator = FunctionDaily::calculatorFor(place.method, place.juristic, place.highLatitude);
    const PrayerTimes::MethodConfig& m =
        calculator.method_params[calculator.calc_method >= 0 && calculator.calc_method < PrayerTimes::CalculationMethodsCount
                                     ? calculator.calc_method
                                     : PrayerTimes::Egyptian];
    const bool id = indonesian();
    std::string isha = m.isha_is_minutes ? filled("timetable_isha_minutes", "minutes", std::to_string(
                                                                                           static_cast<int>(m.isha_value)))
                                         : degrees(m.isha_value);
    std::string text = std::string(columnTitle(Subuh, id)) + " " + degrees(m.fajr_angle) + ", " + columnTitle(Isya, id) +
                       " " + isha + ", " + columnTitle(Ashar, id) + " " +
                       GlobalVariables::getString(place.juristic == 1 ? "timetable_hanafi" : "timetable_shafii") + ", " +
                       filled("timetable_imsak_rule", "minutes",
                              std::to_string(static_cast<int>(std::lround(calculator.imsak_minutes))));
    const char* authority = place.method == PrayerTimes::Kemenag ? "timetable_rules_kemenag"
                            : place.method == PrayerTimes::JAKIM ? "timetable_rules_jakim"
                            : place.method == PrayerTimes::MUIS  ? "timetable_rules_muis"
                                                                 : nullptr;
    if (authority) text += "; " + GlobalVariables::getString(authority);
    return text + ".";
}

std::string timetableCalendarLine(const Timetable& table) {
    std::string line = GlobalVariables::getString(hijriCalendarLabelKey(table.reckoning.calendar));
    if (table.reckoning.correction != 0)
        line += ", " + filled("timetable_correction", "days",
                              (table.reckoning.correction > 0 ? "+" : "") + std::to_string(table.reckoning.correction));
    return line;
}

std::string timetableIsbatNote(const Timetable& table, const CivilDate& today) {
    if (table.days.empty()) return "";
    // The months whose 1st is a day of the table or the day after it (1 Syawal after a
    // Ramadan): the note while 1 Ramadan or 1 Syawal of them awaits the decision.
    const HijriCalendar calendar(table.reckoning.calendar, table.reckoning.place);
    const int todayAbs = IslamicDate::calcAbsGregorianDays(today.day, today.month, today.year);
    const CivilDate after = addDays(table.days.back().date, 1);
    std::vector<HijriDay> starts;
    for (const TimetableDay& day : table.days)
        if (day.hijri.day == 1) starts.push_back(day.hijri);
    if (HijriDay next = hijriDayOf(after, table.reckoning); next.day == 1) starts.push_back(next);
    for (const HijriDay& start : starts)
        if ((start.month == 9 || start.month == 10) && calendar.awaitsIsbat(start.year, start.month, todayAbs))
            return GlobalVariables::getString("timetable_isbat");
    return "";
}

std::string timetableText(const Timetable& table, const PrayerPlace& place) {
    const bool id = indonesian();
    std::string out = timetableTitle(table) + "\n";
    const int64_t firstNoon = table.days.empty() ? 0 : columnInstant(table.days.front().times, Dzuhur);
    out += timetablePlaceLine(place, "", firstNoon) + "\n";
    out += timetableMethodLine(place) + ": " + timetableRulesLine(place) + "\n";
    out += GlobalVariables::getString("timetable_calendar") + ": " + timetableCalendarLine(table) + "\n\n";
    char line[160];
    std::snprintf(line, sizeof line, "%-10s  %-10s", GlobalVariables::getString("timetable_date").c_str(),
                  GlobalVariables::getString("timetable_hijri").c_str());
    out += line;
    for (int c = 0; c < TimetableColumns; ++c) {
        std::snprintf(line, sizeof line, " %-7s", columnTitle(c, id));
        out += line;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += "\n";
    for (const TimetableDay& day : table.days) {
        std::snprintf(line, sizeof line, "%-10s  %-10s", isoDate(day.date).c_str(), hijriIsoText(day.hijri).c_str());
        out += line;
        for (int c = 0; c < TimetableColumns; ++c) {
            std::snprintf(line, sizeof line, " %-7s", timetableTimeCell(day.times, c).c_str());
            out += line;
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        out += "\n";
    }
    return out;
}

std::string timetableCsv(const Timetable& table) {
    std::string out = "date,hijri";
    for (int c = 0; c < TimetableColumns; ++c) out += std::string(",") + columnKey(c);
    out += "\r\n";
    for (const TimetableDay& day : table.days) {
        out += isoDate(day.date) + "," + hijriIsoText(day.hijri);
        for (int c = 0; c < TimetableColumns; ++c) out += "," + timeText(day.times, c);
        out += "\r\n";
    }
    return out;
}

std::string timetableJson(const Timetable& table, const PrayerPlace& place) {
    char head[320];
    std::snprintf(head, sizeof head,
                  "{\"title\":%s,\"ramadan\":%s,\"year\":%d,\"month\":%d,\"latitude\":%.6f,\"longitude\":%.6f,"
                  "\"zone\":%s,\"method\":%d,\"juristic\":%d,\"calendar\":%s,\"correction\":%d,\"days\":[",
                  ve::jsonQuote(timetableTitle(table)).c_str(), table.ramadan ? "true" : "false", table.year,
                  table.month, place.latitude, place.longitude, ve::jsonQuote(place.clockZone().name()).c_str(),
                  place.method, place.juristic, ve::jsonQuote(hijriCalendarName(table.reckoning.calendar)).c_str(),
                  table.reckoning.correction);
    std::string out = head;
    for (size_t i = 0; i < table.days.size(); ++i) {
        const TimetableDay& day = table.days[i];
        out += (i ? ",{" : "{");
        out += "\"date\":\"" + isoDate(day.date) + "\",\"hijri\":\"" + hijriIsoText(day.hijri) + "\",\"times\":{";
        for (int c = 0; c < TimetableColumns; ++c) {
            const std::string t = timeText(day.times, c);
            out += std::string(c ? "," : "") + "\"" + columnKey(c) + "\":" + (t.empty() ? "null" : "\"" + t + "\"");
        }
        out += "}}";
    }
    return out + "]}\n";
}

}  // namespace velmira
