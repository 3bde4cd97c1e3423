#include "host/web_pages.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cctype>
#include <cstdio>
#include <vector>

#include "engine/services/config.h"
#include "engine/services/http_client.h"

namespace host {

std::string fillTemplate(const std::string& pattern, const std::map<std::string, std::string>& values) {
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string::npos) {
                auto v = values.find(pattern.substr(i + 1, close - i - 1));
                if (v != values.end()) {
                    out += ve::urlEncode(v->second);
                    i = close + 1;
                    continue;
                }
            }
        }
        out += pattern[i++];
    }
    return out;
}

std::string twitterSharePage(const std::string& message) {
    return fillTemplate(ve::Config::instance().get("share.twitter_page"), {{"text", message}});
}

std::string facebookSharePage(const std::string& url, const std::string& message) {
    return fillTemplate(ve::Config::instance().get("share.facebook_page"), {{"url", url}, {"text", message}});
}

std::string mailPage(const std::string& subject, const std::string& body) {
    return "mailto:?subject=" + ve::urlEncode(subject) + "&body=" + ve::urlEncode(body);
}

namespace {

struct Place {
    double latitude, longitude;
    std::string name, address;
};

std::optional<Place> readPlace(const rapidjson::Value& v) {
    if (!v.IsObject()) return std::nullopt;
    auto number = [&](const char* key) -> std::optional<double> {
        auto m = v.FindMember(key);
        if (m == v.MemberEnd() || !m->value.IsNumber()) return std::nullopt;
        return m->value.GetDouble();
    };
    auto text = [&](const char* key) -> std::string {
        auto m = v.FindMember(key);
        return m != v.MemberEnd() && m->value.IsString() ? m->value.GetString() : "";
    };
    auto lat = number("latitude"), lon = number("longitude");
    if (!lat || !lon || *lat < -90 || *lat > 90 || *lon < -180 || *lon > 180) return std::nullopt;
    return Place{*lat, *lon, text("masjidName"), text("alamat")};
}

std::string coordinate(double v) {
    char s[32];
    std::snprintf(s, sizeof s, "%.7f", v);
    return s;
}

}  // namespace

std::optional<std::string> mapPage(const std::string& selectedMasjid) {
    rapidjson::Document doc;
    doc.Parse(selectedMasjid.c_str(), selectedMasjid.size());
    if (doc.HasParseError()) return std::nullopt;
    std::vector<Place> places;
    if (doc.IsArray()) {
        for (auto& v : doc.GetArray())
            if (auto p = readPlace(v)) places.push_back(*p);
    } else if (auto p = readPlace(doc)) {
        places.push_back(*p);
    }
    auto& config = ve::Config::instance();
    if (places.empty()) return std::nullopt;
    if (places.size() == 1)
        return fillTemplate(config.get("map.place_page"),
                            {{"lat", coordinate(places[0].latitude)}, {"lon", coordinate(places[0].longitude)},
                             {"name", places[0].name}});
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("type"); w.String("FeatureCollection");
    w.Key("features"); w.StartArray();
    for (auto& p : places) {
        w.StartObject();
        w.Key("type"); w.String("Feature");
        w.Key("properties"); w.StartObject();
        w.Key("name"); w.String(p.name.data(), static_cast<rapidjson::SizeType>(p.name.size()));
        w.Key("address"); w.String(p.address.data(), static_cast<rapidjson::SizeType>(p.address.size()));
        w.EndObject();
        w.Key("geometry"); w.StartObject();
        w.Key("type"); w.String("Point");
        w.Key("coordinates"); w.StartArray(); w.Double(p.longitude); w.Double(p.latitude); w.EndArray();
        w.EndObject();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return fillTemplate(config.get("map.places_page"), {{"geojson", buffer.GetString()}});
}

bool isWebLink(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme == "mailto") return colon + 1 < url.size();
    return (scheme == "http" || scheme == "https") && url.compare(colon, 3, "://") == 0 && url.size() > colon + 3;
}

}  // namespace host
