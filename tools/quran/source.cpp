#include "source.h"

#include <fstream>
#include <sstream>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace quran {

bool loadSurahs(const std::string& path, const char* field, std::vector<SourceSurah>& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open");
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string json = buffer.str();
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError()) return fail(rapidjson::GetParseError_En(doc.GetParseError()));
    if (!doc.IsArray()) return fail("not an array of surahs");
    out.clear();
    for (auto& s : doc.GetArray()) {
        if (!s.IsObject() || !s.HasMember("id") || !s["id"].IsInt() || !s.HasMember("verses") || !s["verses"].IsArray())
            return fail("a surah without id or verses");
        SourceSurah surah;
        surah.number = s["id"].GetInt();
        if (s.HasMember("name") && s["name"].IsString()) surah.arabicName = s["name"].GetString();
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

}  // namespace quran
