#include "prayer/EmbeddedLookups.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "engine/services/clock.h"
#include "engine/services/time_zone.h"
#include "prayer/CitiesFunction.h"
#include "prayer/PlaceFiles.h"

namespace embedded_lookups {

namespace {

constexpr double kEarthRadiusKm = 6371.0;
constexpr double kPi = 3.14159265358979323846;

// Where a group of places lies: country, province (or none) and zone.
struct Area {
    std::string countryCode;
    std::string countryName;
    std::string region;
    std::string zone;
};

// The places as points on the unit sphere (the nearest is the one with the shortest
// chord) with their names in one pool.
class PlaceIndex {
public:
    static const PlaceIndex& get() {
        static PlaceIndex index;
        return index;
    }

    size_t size() const { return points_.size(); }

    std::optional<Nearest> nearest(double latitude, double longitude) const {
        if (points_.empty()) return std::nullopt;
        float q[3];
        toUnit(latitude, longitude, q);
        size_t best = 0;
        float bestChord = 5;
        for (size_t i = 0; i < points_.size(); ++i) {
            const Point& p = points_[i];
            float dx = p.xyz[0] - q[0], dy = p.xyz[1] - q[1], dz = p.xyz[2] - q[2];
            float chord = dx * dx + dy * dy + dz * dz;
            if (chord < bestChord) {
                bestChord = chord;
                best = i;
            }
        }
        const Point& p = points_[best];
        const Area& area = areas_[p.area];
        Nearest n;
        n.place.name = names_.substr(p.nameOffset, p.nameLength);
        n.place.region = area.region;
        n.place.countryCode = area.countryCode;
        n.place.countryName = area.countryName;
        n.place.zone = area.zone;
        n.place.latitude = p.latitude;
        n.place.longitude = p.longitude;
        n.distanceKm = 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(static_cast<double>(bestChord)) / 2));
        return n;
    }

    std::optional<long> offsetSeconds(const std::string& zone) const {
        auto it = offsets_.find(zone);
        if (it == offsets_.end()) return std::nullopt;
        return it->second;
    }

private:
    struct Point {
        float xyz[3];
        float latitude, longitude;
        uint32_t nameOffset;
        uint16_t nameLength;
        uint16_t area;
    };

    static void toUnit(double latitude, double longitude, float out[3]) {
        double phi = latitude * kPi / 180, lambda = longitude * kPi / 180;
        out[0] = static_cast<float>(std::cos(phi) * std::cos(lambda));
        out[1] = static_cast<float>(std::cos(phi) * std::sin(lambda));
        out[2] = static_cast<float>(std::sin(phi));
    }

    static bool coordinate(const std::string& text, double low, double high, double* out) {
        if (text.empty()) return false;
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        if (*end != '\0' || !std::isfinite(v) || v < low || v > high) return false;
        *out = v;
        return true;
    }

    PlaceIndex() {
        for (const auto& row : place_files::readTable("timezones.dat")) {
            double hours = 0;
            if (row.size() >= 2 && coordinate(row[1], -24, 24, &hours)) offsets_[row[0]] = std::lround(hours * 3600);
        }
        for (const auto& row : place_files::readTable("country.dat")) {
            if (row.size() < 2 || !place_files::isPlaceCode(row[0])) continue;
            const std::string& code = row[0];
            const std::string& name = row[1];
            auto provinces = CitiesFunction::provinceSources(code.c_str());
            if (provinces.empty()) {
                // "name,latitude,longitude,XX,zone", one area per zone.
                std::map<std::string, uint16_t> areaOfZone;
                for (const auto& city : place_files::readPlaces("cities/" + code + ".dat", 5)) {
                    auto found = areaOfZone.find(city[4]);
                    if (found == areaOfZone.end()) found = areaOfZone.emplace(city[4], addArea({code, name, "", city[4]})).first;
                    add(city[0], city[1], city[2], found->second);
                }
                continue;
            }
            for (const auto& province : provinces) {
                uint16_t area = addArea({code, name, province.name, province.zone});
                if (province.file.empty()) {
                    add(CitiesFunction::kSingaporeCity[0], CitiesFunction::kSingaporeCity[1],
                        CitiesFunction::kSingaporeCity[2], area);
                    continue;
                }
                for (const auto& city : place_files::readPlaces(province.file, 3)) add(city[0], city[1], city[2], area);
            }
        }
    }

    uint16_t addArea(Area a) {
        areas_.push_back(std::move(a));
        return static_cast<uint16_t>(areas_.size() - 1);
    }

    void add(const std::string& name, const std::string& latitude, const std::string& longitude, uint16_t area) {
        Point p{};
        double lat = 0, lon = 0;
        if (name.empty() || name.size() > 0xffff || !coordinate(latitude, -90, 90, &lat) ||
            !coordinate(longitude, -180, 180, &lon))
            return;
        toUnit(lat, lon, p.xyz);
        p.latitude = static_cast<float>(lat);
        p.longitude = static_cast<float>(lon);
        p.nameOffset = static_cast<uint32_t>(names_.size());
        p.nameLength = static_cast<uint16_t>(name.size());
        p.area = area;
        names_ += name;
        points_.push_back(p);
    }

    std::vector<Point> points_;
    std::vector<Area> areas_;
    std::string names_;
    std::map<std::string, long> offsets_;
};

// The value of a query parameter, decoded; nothing when absent.
std::optional<std::string> queryValue(const std::string& url, const std::string& key) {
    size_t q = url.find('?');
    if (q == std::string::npos) return std::nullopt;
    size_t i = q + 1;
    while (i <= url.size()) {
        size_t amp = url.find('&', i);
        if (amp == std::string::npos) amp = url.size();
        std::string pair = url.substr(i, amp - i);
        size_t eq = pair.find('=');
        if (ve::urlDecode(pair.substr(0, eq)) == key)
            return eq == std::string::npos ? std::string() : ve::urlDecode(pair.substr(eq + 1));
        i = amp + 1;
    }
    return std::nullopt;
}

// The path after the prefix, before the query.
std::string pathAfter(const std::string& url, const std::string& prefix) {
    if (url.compare(0, prefix.size(), prefix) != 0) return "";
    size_t end = url.find('?', prefix.size());
    return url.substr(prefix.size(), end == std::string::npos ? std::string::npos : end - prefix.size());
}

// "LAT,LON" in degrees within range.
bool parsePosition(const std::optional<std::string>& text, double* latitude, double* longitude) {
    if (!text) return false;
    size_t comma = text->find(',');
    if (comma == std::string::npos) return false;
    auto number = [](std::string s, double low, double high, double* out) {
        while (!s.empty() && s.front() == ' ') s.erase(s.begin());
        while (!s.empty() && s.back() == ' ') s.pop_back();
        if (s.empty()) return false;
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        if (*end != '\0' || !std::isfinite(v) || v < low || v > high) return false;
        *out = v;
        return true;
    };
    return number(text->substr(0, comma), -90, 90, latitude) && number(text->substr(comma + 1), -180, 180, longitude);
}

constexpr const char* kTimeZonePrefix = "builtin://timezone";
constexpr const char* kGeocodePrefix = "builtin://geocode";

std::string timeZoneXml(const std::string& status, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TimeZoneResponse>\n <status>" + status + "</status>\n" +
           body + "</TimeZoneResponse>\n";
}

std::string geocodeStatusJson(const char* status) {
    return std::string("{\"results\":[],\"status\":\"") + status + "\"}";
}

}  // namespace

void registerHandlers() {
    ve::HttpClient& client = ve::HttpClient::getInstance();
    client.registerBuiltinHandler(std::string(kTimeZonePrefix) + "/", answerTimeZone);
    client.registerBuiltinHandler(std::string(kGeocodePrefix) + "/", answerGeocode);
}

size_t placeCount() { return PlaceIndex::get().size(); }

std::optional<Nearest> nearestPlace(double latitude, double longitude) {
    return PlaceIndex::get().nearest(latitude, longitude);
}

std::optional<long> standardOffsetSeconds(const std::string& zone) { return PlaceIndex::get().offsetSeconds(zone); }

ve::BuiltinAnswer answerTimeZone(const std::string& url) {
    if (pathAfter(url, kTimeZonePrefix) != "/maps/api/timezone/xml") return {404, "no such service\n"};
    double latitude = 0, longitude = 0;
    if (!parsePosition(queryValue(url, "location"), &latitude, &longitude))
        return {400, timeZoneXml("INVALID_REQUEST", "")};
    auto nearest = nearestPlace(latitude, longitude);
    std::string zone;
    long offset = 0;
    if (nearest && nearest->distanceKm <= kNearbyKm) {
        auto known = standardOffsetSeconds(nearest->place.zone);
        if (known) {
            zone = nearest->place.zone;
            offset = *known;
        }
    }
    if (zone.empty()) {
        // At sea, or where the tables know no zone: the nautical zone of the longitude.
        long hours = std::lround(longitude / 15);
        offset = hours * 3600;
        zone = hours == 0 ? "Etc/GMT" : (hours > 0 ? "Etc/GMT-" : "Etc/GMT+") + std::to_string(std::labs(hours));
    }
    // raw_offset is the zone's standard offset; dst_offset what daylight saving adds
    // at the request's time stamp (the current time when it has none).
    long daylight = 0;
    if (auto tz = ve::TimeZone::find(zone)) {
        int64_t at = ve::Clock::instance().nowSeconds();
        if (auto stamp = queryValue(url, "timestamp")) {
            char* end = nullptr;
            long long v = std::strtoll(stamp->c_str(), &end, 10);
            if (end && *end == '\0' && !stamp->empty()) at = v;
        }
        daylight = tz->offsetAt(at) - offset;
    }
    char number[32], extra[32];
    std::snprintf(number, sizeof number, "%ld.0000000", offset);
    std::snprintf(extra, sizeof extra, "%ld.0000000", daylight);
    return {200, timeZoneXml("OK", std::string(" <raw_offset>") + number + "</raw_offset>\n <dst_offset>" + extra +
                                       "</dst_offset>\n <time_zone_id>" + zone + "</time_zone_id>\n")};
}

ve::BuiltinAnswer answerGeocode(const std::string& url) {
    if (pathAfter(url, kGeocodePrefix) != "/maps/api/geocode/json") return {404, "no such service\n"};
    double latitude = 0, longitude = 0;
    if (!parsePosition(queryValue(url, "latlng"), &latitude, &longitude))
        return {400, geocodeStatusJson("INVALID_REQUEST")};
    auto nearest = nearestPlace(latitude, longitude);
    if (!nearest || nearest->distanceKm > kNearbyKm) return {200, geocodeStatusJson("ZERO_RESULTS")};
    const Place& p = nearest->place;

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.SetMaxDecimalPlaces(5);
    auto component = [&w](const std::string& longName, const std::string& shortName, const char* type) {
        w.StartObject();
        w.Key("long_name");
        w.String(longName.c_str(), static_cast<rapidjson::SizeType>(longName.size()));
        w.Key("short_name");
        w.String(shortName.c_str(), static_cast<rapidjson::SizeType>(shortName.size()));
        w.Key("types");
        w.StartArray();
        w.String(type);
        w.String("political");
        w.EndArray();
        w.EndObject();
    };
    std::string address = p.name + (p.region.empty() ? "" : ", " + p.region) + ", " + p.countryName;
    w.StartObject();
    w.Key("results");
    w.StartArray();
    w.StartObject();
    w.Key("address_components");
    w.StartArray();
    component(p.name, p.name, "locality");
    if (!p.region.empty()) component(p.region, p.region, "administrative_area_level_1");
    component(p.countryName, p.countryCode, "country");
    w.EndArray();
    w.Key("formatted_address");
    w.String(address.c_str(), static_cast<rapidjson::SizeType>(address.size()));
    w.Key("geometry");
    w.StartObject();
    w.Key("location");
    w.StartObject();
    w.Key("lat");
    w.Double(p.latitude);
    w.Key("lng");
    w.Double(p.longitude);
    w.EndObject();
    w.EndObject();
    w.Key("types");
    w.StartArray();
    w.String("locality");
    w.String("political");
    w.EndArray();
    w.EndObject();
    w.EndArray();
    w.Key("status");
    w.String("OK");
    w.EndObject();
    return {200, buffer.GetString()};
}

}  // namespace embedded_lookups
