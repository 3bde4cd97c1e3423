#include "collections/CollectionContent.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/base/log.h"
#include "engine/services/file_utils.h"

namespace collections {

namespace {

using Json = rapidjson::Value;

std::string text(const Json& v, const char* key) {
    return v.IsObject() && v.HasMember(key) && v[key].IsString() ? v[key].GetString() : std::string();
}

// The text of `language` ("ina", "en") in the object `key`: {"ina": …, "en": …}.
std::string inLanguage(const Json& v, const char* key, const char* language) {
    return v.IsObject() && v.HasMember(key) ? text(v[key], language) : std::string();
}

int integer(const Json& v, const char* key) {
    return v.IsObject() && v.HasMember(key) && v[key].IsInt() ? v[key].GetInt() : -1;
}

// The records of the list `list` of data file `name`; an empty document when the file
// is missing or not the expected shape.
bool loadList(const char* name, const char* list, rapidjson::Document& doc) {
    std::string data = ve::FileUtils::instance().getString(name).value_or(std::string());
    if (data.empty()) {
        ve::log("Collection file %s is missing", name);
        return false;
    }
    doc.Parse(data.c_str(), data.size());
    if (doc.HasParseError()) {
        ve::log("Collection file %s: %s", name, rapidjson::GetParseError_En(doc.GetParseError()));
        return false;
    }
    if (!doc.IsObject() || !doc.HasMember(list) || !doc[list].IsArray()) {
        ve::log("Collection file %s has no list %s", name, list);
        return false;
    }
    return true;
}

std::vector<std::string> texts(const Json& v, const char* key) {
    std::vector<std::string> out;
    if (v.IsObject() && v.HasMember(key) && v[key].IsArray())
        for (auto& e : v[key].GetArray())
            if (e.IsString()) out.emplace_back(e.GetString());
    return out;
}

std::vector<PrayerRecord> loadPrayers() {
    std::vector<PrayerRecord> out;
    rapidjson::Document doc;
    if (!loadList("collections/doa.json", "prayers", doc)) return out;
    for (auto& r : doc["prayers"].GetArray()) {
        PrayerRecord p;
        p.id = integer(r, "id");
        std::vector<std::string> captions = texts(r, "captions");
        for (size_t i = 0; i < 3 && i < captions.size(); ++i) p.captions[i] = captions[i];
        p.titles = texts(r, "titles");
        p.audioFile = text(r, "audio");
        p.englishInAppFont = r.HasMember("englishInAppFont") && r["englishInAppFont"].IsBool() &&
                             r["englishInAppFont"].GetBool();
        if (r.HasMember("parts") && r["parts"].IsArray())
            for (auto& part : r["parts"].GetArray())
                p.parts.push_back({text(part, "resource"), inLanguage(part, "latin", "ina"), inLanguage(part, "latin", "en"),
                                   text(part, "ina"), text(part, "en"), text(part, "source")});
        if (p.id < 0) {
            ve::log("A prayer without an id is left out");
            continue;
        }
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<HadithRecord> loadHadith() {
    std::vector<HadithRecord> out;
    rapidjson::Document doc;
    if (!loadList("collections/hadith.json", "hadith", doc)) return out;
    for (auto& r : doc["hadith"].GetArray()) {
        HadithRecord h;
        h.number = integer(r, "n");
        h.titleIndonesian = inLanguage(r, "title", "ina");
        h.titleEnglish = inLanguage(r, "title", "en");
        if (r.HasMember("parts") && r["parts"].IsArray())
            for (auto& part : r["parts"].GetArray()) h.resources.push_back(text(part, "resource"));
        h.indonesian = text(r, "ina");
        h.english = text(r, "en");
        if (h.number < 1) {
            ve::log("A hadith without its number is left out");
            continue;
        }
        out.push_back(std::move(h));
    }
    return out;
}

std::vector<NameRecord> loadNames() {
    std::vector<NameRecord> out;
    rapidjson::Document doc;
    if (!loadList("collections/asma.json", "names", doc)) return out;
    for (auto& r : doc["names"].GetArray()) {
        NameRecord n{integer(r, "id"), text(r, "ina"), text(r, "en"), text(r, "image"), text(r, "explanation")};
        if (n.id < 0) {
            ve::log("A name without an id is left out");
            continue;
        }
        out.push_back(std::move(n));
    }
    return out;
}

}  // namespace

// Each table is read once; a table that could not be read (the resource paths not yet
// set, a missing file) is tried again at the next request.
template <class Record>
const std::vector<Record>& cached(std::vector<Record> (*load)()) {
    static std::vector<Record> table;
    if (table.empty()) table = load();
    return table;
}

const std::vector<PrayerRecord>& prayers() { return cached(loadPrayers); }
const std::vector<HadithRecord>& hadith() { return cached(loadHadith); }
const std::vector<NameRecord>& names() { return cached(loadNames); }

}  // namespace collections
