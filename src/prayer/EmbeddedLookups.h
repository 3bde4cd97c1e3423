#pragma once
// The embedded time-zone and reverse-geocoding services: the default addresses of the
// automatic location ("builtin://timezone", "builtin://geocode") answered inside the
// program, with no network, from the bundled place tables and the system's time-zone
// data (docs/embedded-lookups.md).
//
//   builtin://timezone/maps/api/timezone/xml?location=LAT,LON&...
//       XML: status, raw_offset (the standard offset in seconds of the zone of the
//       nearest place; the nautical zone far from every place), time_zone_id
//   builtin://geocode/maps/api/geocode/json?latlng=LAT,LON&...
//       JSON: one result for the nearest place (locality, then its province or state
//       where the tables have one, then the country), or ZERO_RESULTS far from every place
//
// The handlers run on the HTTP client's worker thread. The place index is read on
// first use (by whichever thread comes first) and kept for the run.
#include <optional>
#include <string>

#include "engine/services/http_client.h"

namespace embedded_lookups {

// Places farther than this from the asked point are not "nearby": no place name, and
// the time zone of the sea.
constexpr double kNearbyKm = 300;

struct Place {
    std::string name;
    std::string region;       // province, state or district; empty where the tables have none
    std::string countryCode;  // "ID"
    std::string countryName;  // "Indonesia"
    std::string zone;         // "Asia/Jakarta"
    double latitude = 0;
    double longitude = 0;
};

struct Nearest {
    Place place;
    double distanceKm = 0;
};

// Registers both handlers with the HTTP client (the prefixes "builtin://timezone/"
// and "builtin://geocode/").
void registerHandlers();

// The answers the handlers give (any thread).
ve::BuiltinAnswer answerTimeZone(const std::string& url);
ve::BuiltinAnswer answerGeocode(const std::string& url);

// The bundled place nearest to the point; nothing when no place table could be read.
std::optional<Nearest> nearestPlace(double latitude, double longitude);
// The standard offset of a zone of "timezones.dat" in seconds east of UTC.
std::optional<long> standardOffsetSeconds(const std::string& zone);
// How many places the index holds (reads it if needed).
size_t placeCount();

}  // namespace embedded_lookups
