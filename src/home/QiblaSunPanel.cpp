#include "home/QiblaSunPanel.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "core/GlobalVariables.h"
#include "prayer/Astronomy.h"
#include "prayer/FunctionDaily.h"
#include "prayer/QiblaSun.h"

namespace home {

namespace {

int64_t unixOf(double jdUT) { return static_cast<int64_t>(std::llround((jdUT - 2440587.5) * 86400.0)); }

// "HH:MM" on the place's clock, rounded to the minute.
std::string clockAt(int64_t utc) {
    const std::tm local = FunctionDaily::placeLocalTime(utc + 30);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
    return text;
}

// "27/28 May": the two days of a passage on the place's calendar.
std::string daysOf(const velmira::qibla::KaabaPassage& p) {
    const std::tm first = FunctionDaily::placeLocalTime(unixOf(p.before.jdUT) + 30);
    const std::tm second = FunctionDaily::placeLocalTime(unixOf(p.after.jdUT) + 30);
    auto month = [](const std::tm& t) { return GlobalVariables::getString("gmonth" + std::to_string(t.tm_mon + 1)); };
    if (first.tm_mon == second.tm_mon)
        return std::to_string(first.tm_mday) + "/" + std::to_string(second.tm_mday) + " " + month(second);
    return std::to_string(first.tm_mday) + " " + month(first) + "/" + std::to_string(second.tm_mday) + " " + month(second);
}

std::string times(const std::vector<velmira::qibla::SunMoment>& moments) {
    if (moments.empty()) return GlobalVariables::getString("qibla_sun_none");
    std::string out;
    for (const auto& m : moments) out += (out.empty() ? "" : ", ") + clockAt(unixOf(m.jdUT));
    return out;
}

std::string fill(std::string pattern, const std::string& mark, const std::string& value) {
    const size_t at = pattern.find(mark);
    return at == std::string::npos ? pattern : pattern.replace(at, mark.size(), value);
}

}  // namespace

std::string qiblaSunLines(double latitude, double longitude, int64_t nowUtc) {
    const std::tm today = FunctionDaily::placeLocalTime(nowUtc);
    const auto shadows = velmira::qibla::qiblaShadows(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday, latitude,
                                                      longitude, today.tm_gmtoff);
    std::string lines = fill(GlobalVariables::getString("qibla_sun_away"), "{times}", times(shadows.sunInQibla)) + "\n" +
                        fill(GlobalVariables::getString("qibla_sun_toward"), "{times}", times(shadows.sunOpposite));
    // The Sun over the Kaaba: the two coming passages (this year's, else next year's),
    // their two days and the minute of the nearer one, on the place's clock.
    std::string kaaba;
    int shown = 0;
    for (int year : {today.tm_year + 1900, today.tm_year + 1901}) {
        for (const auto& p : velmira::qibla::kaabaPassages(year)) {
            if (shown == 2 || unixOf(p.after.jdUT) + 86400 <= nowUtc) continue;
            kaaba += (shown++ ? " · " : "") + daysOf(p) + " " + clockAt(unixOf(p.nearer().jdUT));
            if (velmira::qibla::sunAltitudeAt(p.nearer().jdUT, latitude, longitude) <= 0)
                kaaba += " " + GlobalVariables::getString("qibla_sun_night");
        }
    }
    return lines + "\n" + GlobalVariables::getString("qibla_sun_kaaba") + "\n" + kaaba;
}

std::string qiblaShadowHint() { return GlobalVariables::getString("qibla_shadow_hint"); }

}  // namespace home
