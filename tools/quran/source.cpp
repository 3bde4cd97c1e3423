#include "source.h"

#include <fstream>
#include <sstream>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace quran {

namespace {

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Reads a JSON file whose top level must be an array; on failure says why, naming the file.
bool readJsonArray(const std::string& path, const char* what, rapidjson::Document& doc, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    std::string json;
    if (!readFile(path, json)) return fail("cannot open");
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError()) return fail(rapidjson::GetParseError_En(doc.GetParseError()));
    if (!doc.IsArray()) return fail(std::string("not an array of ") + what);
    return true;
}

bool isInt(const rapidjson::Value& v, const char* key) { return v.IsObject() && v.HasMember(key) && v[key].IsInt(); }

bool isString(const rapidjson::Value& v, const char* key) {
    return v.IsObject() && v.HasMember(key) && v[key].IsString();
}

std::string collapseSpaces(const std::string& text) {
    std::string out;
    for (char c : text) {
        bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (!space) out += c;
        else if (!out.empty() && out.back() != ' ') out += ' ';
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

bool loadSurahs(const std::string& path, const char* field, std::vector<SourceSurah>& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    rapidjson::Document doc;
    if (!readJsonArray(path, "surahs", doc, error)) return false;
    out.clear();
    for (auto& s : doc.GetArray()) {
        if (!s.IsObject() || !s.HasMember("id") || !s["id"].IsInt() || !s.HasMember("verses") || !s["verses"].IsArray())
            return fail("a surah without id or verses");
        SourceSurah surah;
        surah.number = s["id"].GetInt();
        if (s.HasMember("name") && s["name"].IsString()) surah.arabicName = s["name"].GetString();
        if (s.HasMember("transliteration") && s["transliteration"].IsString())
            surah.latinName = s["transliteration"].GetString();
        int expected = 1;
        for (auto& v : s["verses"].GetArray()) {
            if (!v.IsObject() || !v.HasMember("id") || !v["id"].IsInt() || v["id"].GetInt() != expected)
                return fail("surah " + std::to_string(surah.number) + ": verses out of order");
            if (!v.HasMember(field) || !v[field].IsString())
                return fail("surah " + std::to_string(surah.number) + " verse " + std::to_string(expected) +
                            ": no " + field);
            surah.ayahs.emplace_back(v[field].GetString(), v[field].GetStringLength());
            ++expected;
        }
        if (surah.number != int(out.size()) + 1) return fail("surahs out of order");
        out.push_back(std::move(surah));
    }
    return true;
}

bool loadVerseArray(const std::string& path, std::vector<SourceSurah>& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    std::string module;
    if (!readFile(path, module)) return fail("cannot open");
    // The file is a module around one array literal written as JSON (with a trailing comma).
    size_t first = module.find('['), last = module.rfind(']');
    if (first == std::string::npos || last == std::string::npos || last < first) return fail("no array of verses");
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseTrailingCommasFlag>(module.c_str() + first, last - first + 1);
    if (doc.HasParseError()) return fail(rapidjson::GetParseError_En(doc.GetParseError()));
    out.clear();
    for (auto& v : doc.GetArray()) {
        if (!isInt(v, "surah_number") || !isInt(v, "verse_number") || !isString(v, "content"))
            return fail("a verse without surah_number, verse_number or content");
        int surah = v["surah_number"].GetInt(), verse = v["verse_number"].GetInt();
        if (verse == 1 && surah == int(out.size()) + 1) out.push_back(SourceSurah{surah, {}, {}});
        if (out.empty() || surah != out.back().number || verse != int(out.back().ayahs.size()) + 1)
            return fail("verse " + std::to_string(surah) + ":" + std::to_string(verse) + " out of order");
        out.back().ayahs.emplace_back(v["content"].GetString(), v["content"].GetStringLength());
    }
    return true;
}

bool loadKemenagVerses(const std::string& folder, std::vector<SourceSurah>& out, std::string* error) {
    out.clear();
    for (int surah = 1; surah <= 114; ++surah) {
        const std::string path = folder + "/" + std::to_string(surah) + ".json";
        auto fail = [&](const std::string& why) {
            if (error) *error = path + ": " + why;
            return false;
        };
        rapidjson::Document doc;
        if (!readJsonArray(path, "verses", doc, error)) return false;
        SourceSurah s{surah, {}, {}};
        for (auto& v : doc.GetArray()) {
            if (!isInt(v, "verse_number") || v["verse_number"].GetInt() != int(s.ayahs.size()) + 1)
                return fail("verses out of order");
            if (!isString(v, "verse_bahasa")) return fail("verse " + std::to_string(s.ayahs.size() + 1) + ": no verse_bahasa");
            s.ayahs.push_back(collapseSpaces(v["verse_bahasa"].GetString()));
        }
        out.push_back(std::move(s));
    }
    return true;
}

}  // namespace quran
