#pragma once
// The mosque search's two sources: their addresses and the readings of their answers.
//
// - A nearby-place search service (setting "service.place_search", its key
//   "service.place_search_key"): base + "maps/api/place/search/json?location=LAT,LON
//   &radius=1000&types=mosque&sensor=true&key=KEY", answering JSON with "results".
// - OpenStreetMap through the Overpass API (setting "service.overpass", the default
//   source when no place-search service is set): the places of worship tagged
//   religion=muslim within the radius, answering JSON with "elements"
//   (docs/mosque-finder.md).
#include <string>
#include <vector>

#include "mosque/MasjidItem.h"

namespace masjid_search {

constexpr int kRadiusMetres = 1000;

enum class Source { None, PlaceSearch, Overpass };

// What a reading found.
enum class Reading {
    Read,        // the answer had the expected form (possibly no places)
    Unparsable,  // not JSON, or JSON without the expected array; `problem` says why
};

// The configured source: the place-search service when its address is set, else
// Overpass when its address is set, else none (the search fails as a network failure).
Source configuredSource();

// The request address for the source at the position.
std::string placeSearchUrl(const std::string& base, float latitude, float longitude, const std::string& key);
std::string overpassQuery(float latitude, float longitude, int radiusMetres);
std::string overpassUrl(const std::string& base, float latitude, float longitude);
// The address of the configured source (empty for Source::None).
std::string searchUrl(Source source, float latitude, float longitude);

// "results": each element's "name", "vicinity", "id", "place_id" and
// "geometry"."location"."lat"/"lng"; the distance from (fromLatitude, fromLongitude).
// An element without a numeric location is left out.
Reading readPlaceResults(const std::string& json, double fromLatitude, double fromLongitude,
                         std::vector<MasjidItem>* out, std::string* problem);

// "elements": nodes with "lat"/"lon", ways and relations with "center"; the id is
// "<type>/<number>" (both id and place id). The name is the tag "name:<language>",
// else "name", else `unnamed`; the address comes from the addr:* tags.
Reading readOverpassElements(const std::string& json, double fromLatitude, double fromLongitude,
                             const std::string& language, const std::string& unnamed,
                             std::vector<MasjidItem>* out, std::string* problem);

// "Jl. Taman Wijaya Kusuma 1, Pasar Baru, Jakarta Pusat": street and house number, then
// the place parts (hamlet/village/suburb/district/city), or "addr:full" when that is all.
std::string overpassAddress(const std::vector<std::pair<std::string, std::string>>& tags);

}  // namespace masjid_search
