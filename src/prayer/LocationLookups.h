#pragma once
// The two web look-ups of the automatic location: the addresses the home screen asks
// and the readings of the answers. The bases are the settings "service.timezone" and
// "service.geocode"; the paths and queries are fixed.
#include <cstdint>
#include <optional>
#include <string>

namespace location_lookups {

// base + "/maps/api/timezone/xml?location=LAT,LON&timestamp=T&sensor=false", the
// coordinates with six significant digits; T is the moment asked about (the current
// time), so that the answer's zone and offsets are those in force now.
std::string timeZoneUrl(const std::string& base, float latitude, float longitude, int64_t timestamp);
// base + "/maps/api/geocode/json?latlng=LAT,LON&sensor=false".
std::string placeNameUrl(const std::string& base, float latitude, float longitude);

// The number between the first "<raw_offset>" and the first "</raw_offset>" of the
// time-zone answer, in seconds east of UTC; nothing when the answer has no such
// element or it does not hold a number.
std::optional<double> rawOffsetSeconds(const std::string& xml);
// The IANA zone of the answer's "<time_zone_id>" element; nothing when it is missing
// or not a zone the system knows.
std::optional<std::string> timeZoneId(const std::string& xml);

enum class PlaceNameResult {
    Found,       // the name is set
    NoMatch,     // a JSON answer without results or without a matching component
    Unparsable,  // shorter than 6 characters, or not JSON
};
// The place name of a reverse-geocoding answer: in the first result's
// "address_components", the "short_name" of the last component whose first type is
// "locality" or "administrative_area_level_2".
PlaceNameResult placeName(const std::string& json, std::string* name);

}  // namespace location_lookups
