#include "mosque/MasjidSearch.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <sstream>

#include "core/Function.h"
#include "engine/services/http_client.h"
#include "orvlib/AppSettings.h"

namespace masjid_search {

namespace {

using Value = rapidjson::Value;

std::string text(const Value& object, const char* key) {
    if (!object.IsObject()) return {};
    auto m = object.FindMember(key);
    if (m == object.MemberEnd() || !m->value.IsString()) return {};
    return std::string(m->value.GetString(), m->value.GetStringLength());
}

bool number(const Value& object, const char* key, double* value) {
    if (!object.IsObject()) return false;
    auto m = object.FindMember(key);
    if (m == object.MemberEnd() || !m->value.IsNumber()) return false;
    *value = m->value.GetDouble();
    return true;
}

const Value* member(const Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto m = object.FindMember(key);
    return m == object.MemberEnd() ? nullptr : &m->value;
}

bool validPosition(double latitude, double longitude) {
    return latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude <= 180;
}

// Parses the answer (UTF-8 checked) and finds its array; false with the reason otherwise.
bool parseArray(rapidjson::Document& doc, const std::string& json, const char* arrayName, const Value** array,
                std::string* problem) {
    doc.Parse<rapidjson::kParseValidateEncodingFlag>(json.c_str(), json.size());
    if (doc.HasParseError()) {
        *problem = std::string(rapidjson::GetParseError_En(doc.GetParseError())) + " at byte " +
                   std::to_string(doc.GetErrorOffset());
        return false;
    }
    const Value* a = member(doc, arrayName);
    if (!a || !a->IsArray()) {
        *problem = std::string("no \"") + arrayName + "\" array";
        return false;
    }
    *array = a;
    return true;
}

float distance(double fromLatitude, double fromLongitude, double latitude, double longitude) {
    return static_cast<float>(Function::getDistance(fromLatitude, fromLongitude, latitude, longitude));
}

}  // namespace

Source configuredSource() {
    if (!AppSettings::placeSearchService().empty()) return Source::PlaceSearch;
    if (!AppSettings::overpassService().empty()) return Source::Overpass;
    return Source::None;
}

std::string placeSearchUrl(const std::string& base, float latitude, float longitude, const std::string& key) {
    std::ostringstream out;  // the coordinates in the stream's default six significant digits
    out << base << "maps/api/place/search/json?location=" << latitude << "," << longitude << "&radius="
        << kRadiusMetres << "&types=mosque&sensor=true&key=" << ve::urlEncode(key);
    return out.str();
}

std::string overpassQuery(float latitude, float longitude, int radiusMetres) {
    char around[96];
    std::snprintf(around, sizeof around, "(around:%d,%.6f,%.6f)", radiusMetres, latitude, longitude);
    return std::string("[out:json][timeout:25];nwr[\"amenity\"=\"place_of_worship\"][\"religion\"=\"muslim\"]") +
           around + ";out center;";
}

std::string overpassUrl(const std::string& base, float latitude, float longitude) {
    return base + "?data=" + ve::urlEncode(overpassQuery(latitude, longitude, kRadiusMetres));
}

std::string searchUrl(Source source, float latitude, float longitude) {
    switch (source) {
        case Source::PlaceSearch:
            return placeSearchUrl(AppSettings::placeSearchService(), latitude, longitude,
                                  AppSettings::placeSearchKey());
        case Source::Overpass: return overpassUrl(AppSettings::overpassService(), latitude, longitude);
        case Source::None: break;
    }
    return {};
}

Reading readPlaceResults(const std::string& json, double fromLatitude, double fromLongitude,
                         std::vector<MasjidItem>* out, std::string* problem) {
    rapidjson::Document doc;
    const Value* results = nullptr;
    if (!parseArray(doc, json, "results", &results, problem)) return Reading::Unparsable;
    // The service's own word on a request it did not answer (a refused key, a quota).
    if (std::string status = text(doc, "status"); !status.empty() && status != "OK" && status != "ZERO_RESULTS") {
        *problem = "the service answered " + status;
        return Reading::Unparsable;
    }
    for (const Value& place : results->GetArray()) {
        const Value* geometry = member(place, "geometry");
        const Value* location = geometry ? member(*geometry, "location") : nullptr;
        double lat, lng;
        if (!location || !number(*location, "lat", &lat) || !number(*location, "lng", &lng) ||
            !validPosition(lat, lng))
            continue;
        out->emplace_back(text(place, "id"), text(place, "place_id"), text(place, "name"), text(place, "vicinity"),
                          lat, lng, distance(fromLatitude, fromLongitude, lat, lng));
    }
    return Reading::Read;
}

std::string overpassAddress(const std::vector<std::pair<std::string, std::string>>& tags) {
    auto tag = [&](const char* key) -> std::string {
        for (auto& [k, v] : tags)
            if (k == key) return v;
        return {};
    };
    std::string street = tag("addr:street");
    std::string house = tag("addr:housenumber");
    if (!street.empty() && !house.empty()) street += " " + house;
    std::vector<std::string> parts;
    if (!street.empty()) parts.push_back(street);
    for (const char* key : {"addr:hamlet", "addr:village", "addr:suburb", "addr:subdistrict", "addr:district",
                            "addr:city"}) {
        std::string v = tag(key);
        bool seen = v.empty();
        for (auto& p : parts) seen = seen || p == v;
        if (!seen) parts.push_back(v);
    }
    if (parts.empty()) return tag("addr:full");
    std::string address;
    for (auto& p : parts) address += (address.empty() ? "" : ", ") + p;
    return address;
}

Reading readOverpassElements(const std::string& json, double fromLatitude, double fromLongitude,
                             const std::string& language, const std::string& unnamed,
                             std::vector<MasjidItem>* out, std::string* problem) {
    rapidjson::Document doc;
    const Value* elements = nullptr;
    if (!parseArray(doc, json, "elements", &elements, problem)) return Reading::Unparsable;
    // A query that ran out of time or memory still answers 200, with a remark.
    std::string remark = text(doc, "remark");
    if (!remark.empty()) *problem = remark;
    for (const Value& element : elements->GetArray()) {
        double lat, lon;
        const Value* centre = member(element, "center");
        bool placed = number(element, "lat", &lat) && number(element, "lon", &lon);
        if (!placed && centre) placed = number(*centre, "lat", &lat) && number(*centre, "lon", &lon);
        if (!placed || !validPosition(lat, lon)) continue;
        std::vector<std::pair<std::string, std::string>> tags;
        if (const Value* t = member(element, "tags"); t && t->IsObject())
            for (auto& m : t->GetObject())
                if (m.value.IsString())
                    tags.emplace_back(std::string(m.name.GetString(), m.name.GetStringLength()),
                                      std::string(m.value.GetString(), m.value.GetStringLength()));
        auto tag = [&](const std::string& key) -> std::string {
            for (auto& [k, v] : tags)
                if (k == key) return v;
            return {};
        };
        std::string name = language.empty() ? "" : tag("name:" + language);
        if (name.empty()) name = tag("name");
        if (name.empty()) name = unnamed;
        std::string id = text(element, "type");
        if (const Value* n = member(element, "id"); n && n->IsUint64()) id += "/" + std::to_string(n->GetUint64());
        out->emplace_back(id, id, name, overpassAddress(tags), lat, lon, distance(fromLatitude, fromLongitude, lat, lon));
    }
    return Reading::Read;
}

}  // namespace masjid_search
