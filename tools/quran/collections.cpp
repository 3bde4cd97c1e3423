#include "collections.h"

#include <fstream>
#include <set>
#include <sstream>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace quran {

namespace {

bool readJson(const std::string& path, rapidjson::Document& doc, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot open";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string json = buffer.str();
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        if (error) *error = path + ": " + (doc.HasParseError() ? rapidjson::GetParseError_En(doc.GetParseError()) : "not an object");
        return false;
    }
    return true;
}

std::string text(const rapidjson::Value& v, const char* key) {
    return v.IsObject() && v.HasMember(key) && v[key].IsString() ? v[key].GetString() : std::string();
}

}  // namespace

bool loadCollectionLines(const std::string& folder, std::vector<CollectionLine>& out, std::string* error) {
    out.clear();
    std::set<std::string> seen;
    const std::pair<const char*, const char*> files[] = {{"doa.json", "prayers"}, {"hadith.json", "hadith"}};
    for (auto [file, list] : files) {
        const std::string path = folder + "/" + file;
        rapidjson::Document doc;
        if (!readJson(path, doc, error)) return false;
        if (!doc.HasMember(list) || !doc[list].IsArray()) {
            if (error) *error = path + ": no \"" + list + "\" list";
            return false;
        }
        for (auto& record : doc[list].GetArray()) {
            if (!record.IsObject() || !record.HasMember("parts") || !record["parts"].IsArray()) {
                if (error) *error = path + ": a record without parts";
                return false;
            }
            for (auto& part : record["parts"].GetArray()) {
                CollectionLine line{text(part, "resource"), text(part, "arabic")};
                if (line.resource.empty() || line.arabic.empty()) {
                    if (error) *error = path + ": a part without its resource or Arabic text";
                    return false;
                }
                if (!seen.insert(line.resource).second) {
                    if (error) *error = path + ": " + line.resource + " is named twice";
                    return false;
                }
                out.push_back(std::move(line));
            }
        }
    }
    return true;
}

bool isUndrawnPunctuation(char32_t c) { return c == U':' || c == U'!' || c == U'-'; }

std::u32string collectionText(std::u32string_view source) {
    std::u32string out;
    for (char32_t c : source) {
        if (c == U' ' || c == U'\n' || c == U'\t' || c == U'\r') {
            if (!out.empty() && out.back() != U' ') out += U' ';
            continue;
        }
        if (isUndrawnPunctuation(c)) continue;
        if (c == cp::AlefMadda) {
            out += cp::Alef;
            out += cp::Maddah;
            continue;
        }
        out += c;
    }
    while (!out.empty() && out.back() == U' ') out.pop_back();
    return out;
}

bool loadDivineNames(const std::string& folder, std::vector<DivineName>& out, std::string* error) {
    out.clear();
    const std::string path = folder + "/asma.json";
    rapidjson::Document doc;
    if (!readJson(path, doc, error)) return false;
    if (!doc.HasMember("names") || !doc["names"].IsArray()) {
        if (error) *error = path + ": no \"names\" list";
        return false;
    }
    for (auto& n : doc["names"].GetArray()) {
        DivineName name{n.IsObject() && n.HasMember("id") && n["id"].IsInt() ? n["id"].GetInt() : -1, text(n, "arabic"),
                        text(n, "image")};
        if (name.id < 0 || name.arabic.empty() || name.image.empty()) {
            if (error) *error = path + ": a name without its id, Arabic or picture";
            return false;
        }
        out.push_back(std::move(name));
    }
    return true;
}

}  // namespace quran
