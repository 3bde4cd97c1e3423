#include "prayer/LocationLookups.h"

#include <rapidjson/document.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/base/utf8_check.h"
#include "engine/services/time_zone.h"

namespace location_lookups {

namespace {

// The coordinates as the standard stream writes a float: six significant digits.
std::string coordinates(float latitude, float longitude) {
    std::ostringstream out;
    out << latitude << "," << longitude;
    return out.str();
}

}  // namespace

std::string timeZoneUrl(const std::string& base, float latitude, float longitude, int64_t timestamp) {
    return base + "/maps/api/timezone/xml?location=" + coordinates(latitude, longitude) + "&timestamp=" +
           std::to_string(timestamp) + "&sensor=false";
}

std::string placeNameUrl(const std::string& base, float latitude, float longitude) {
    return base + "/maps/api/geocode/json?latlng=" + coordinates(latitude, longitude) + "&sensor=false";
}

std::optional<double> rawOffsetSeconds(const std::string& xml) {
    const std::string open = "<raw_offset>", close = "</raw_offset>";
    size_t start = xml.find(open);
    size_t end = xml.find(close);
    if (start == std::string::npos || end == std::string::npos) return std::nullopt;
    start += open.size();
    if (end < start) return std::nullopt;
    std::string text = xml.substr(start, end - start);
    const char* begin = text.c_str();
    char* stop = nullptr;
    errno = 0;
    double seconds = std::strtod(begin, &stop);
    if (stop == begin || errno == ERANGE || !std::isfinite(seconds)) return std::nullopt;
    while (*stop == ' ' || *stop == '\t' || *stop == '\n' || *stop == '\r') ++stop;
    if (*stop != '\0') return std::nullopt;
    // No place on Earth is more than a day from UTC.
    if (std::fabs(seconds) > 86400) return std::nullopt;
    return seconds;
}

std::optional<std::string> timeZoneId(const std::string& xml) {
    const std::string open = "<time_zone_id>", close = "</time_zone_id>";
    size_t start = xml.find(open);
    if (start == std::string::npos) return std::nullopt;
    start += open.size();
    size_t end = xml.find(close, start);
    if (end == std::string::npos) return std::nullopt;
    std::string zone = xml.substr(start, end - start);
    if (!ve::TimeZone::find(zone)) return std::nullopt;
    return zone;
}

PlaceNameResult placeName(const std::string& json, std::string* name) {
    if (json.size() < 6) return PlaceNameResult::Unparsable;
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) return PlaceNameResult::Unparsable;
    auto results = doc.FindMember("results");
    if (results == doc.MemberEnd() || !results->value.IsArray() || results->value.Empty())
        return PlaceNameResult::NoMatch;
    const auto& first = results->value[0];
    if (!first.IsObject()) return PlaceNameResult::NoMatch;
    auto components = first.FindMember("address_components");
    if (components == first.MemberEnd() || !components->value.IsArray()) return PlaceNameResult::NoMatch;
    bool found = false;
    for (const auto& component : components->value.GetArray()) {
        if (!component.IsObject()) continue;
        auto types = component.FindMember("types");
        auto shortName = component.FindMember("short_name");
        if (types == component.MemberEnd() || !types->value.IsArray() || types->value.Empty()) continue;
        if (shortName == component.MemberEnd() || !shortName->value.IsString() ||
            shortName->value.GetStringLength() == 0)
            continue;
        const auto& kind = types->value[0];
        if (!kind.IsString()) continue;
        std::string type(kind.GetString(), kind.GetStringLength());
        if (type == "locality" || type == "administrative_area_level_2") {
            // Every match overwrites the one before: the last one listed wins.
            // A name that is not well-formed UTF-8 is mended (U+FFFD) before it is kept.
            *name = ve::validUtf8(std::string_view(shortName->value.GetString(), shortName->value.GetStringLength()));
            found = true;
        }
    }
    return found ? PlaceNameResult::Found : PlaceNameResult::NoMatch;
}

}  // namespace location_lookups
