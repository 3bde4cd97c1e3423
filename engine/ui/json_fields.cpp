#include "engine/ui/json_fields.h"

#include <cmath>

#include <rapidjson/error/en.h>

#include "engine/ui/picture.h"

namespace ve::ui {

std::shared_ptr<rapidjson::Document> parseJson(const std::string& text, std::string& error) {
    auto doc = std::make_shared<rapidjson::Document>();
    doc->Parse(text.c_str(), text.size());
    if (!doc->HasParseError()) return doc;
    size_t offset = std::min(doc->GetErrorOffset(), text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') { ++line; lineStart = i + 1; }
    error = "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1) + ": " +
            rapidjson::GetParseError_En(doc->GetParseError());
    return nullptr;
}

Fields::Fields(const rapidjson::Value& v, std::string place, ReadErrors& errors)
    : v_(v), place_(std::move(place)), errors_(errors), object_(v.IsObject()) {
    if (!object_) errors_.fail(place_, "must be an object");
}

bool Fields::has(const char* key) const { return object_ && v_.HasMember(key); }

void Fields::wrong(const char* key, const char* kind) {
    errors_.fail(place_, std::string("'") + key + "' must be " + kind);
}

const rapidjson::Value* Fields::get(const char* key, bool required, const char* kind) {
    read_.insert(key);
    if (!object_) return nullptr;
    auto it = v_.FindMember(key);
    if (it == v_.MemberEnd()) {
        if (required) errors_.fail(place_, std::string("'") + key + "' is missing (" + kind + ")");
        return nullptr;
    }
    return &it->value;
}

std::string Fields::string(const char* key, const std::string& fallback, bool required) {
    const rapidjson::Value* v = get(key, required, "a text");
    if (!v) return fallback;
    if (!v->IsString()) { wrong(key, "a text"); return fallback; }
    return std::string(v->GetString(), v->GetStringLength());
}

float Fields::number(const char* key, float fallback, bool required) {
    const rapidjson::Value* v = get(key, required, "a number");
    if (!v) return fallback;
    if (!v->IsNumber()) { wrong(key, "a number"); return fallback; }
    return static_cast<float>(v->GetDouble());
}

int Fields::integer(const char* key, int fallback, int min, int max, bool required) {
    const rapidjson::Value* v = get(key, required, "a whole number");
    if (!v) return fallback;
    if (!v->IsNumber() || v->GetDouble() != std::floor(v->GetDouble()) || v->GetDouble() < min ||
        v->GetDouble() > max) {
        wrong(key, ("a whole number from " + std::to_string(min) + " to " + std::to_string(max)).c_str());
        return fallback;
    }
    return static_cast<int>(v->GetDouble());
}

bool Fields::boolean(const char* key, bool fallback) {
    const rapidjson::Value* v = get(key, false, "true or false");
    if (!v) return fallback;
    if (!v->IsBool()) { wrong(key, "true or false"); return fallback; }
    return v->GetBool();
}

namespace {
bool numbers(const rapidjson::Value& v, size_t n, float* out) {
    if (!v.IsArray() || v.Size() != n) return false;
    for (rapidjson::SizeType i = 0; i < n; ++i) {
        if (!v[i].IsNumber()) return false;
        out[i] = static_cast<float>(v[i].GetDouble());
    }
    return true;
}
}  // namespace

Vec2 Fields::vec2(const char* key, Vec2 fallback, bool required) {
    const rapidjson::Value* v = get(key, required, "[x, y]");
    if (!v) return fallback;
    float p[2];
    if (!numbers(*v, 2, p)) { wrong(key, "an array of two numbers"); return fallback; }
    return {p[0], p[1]};
}

Vec2 Fields::scale(const char* key, Vec2 fallback) {
    const rapidjson::Value* v = get(key, false, "a number or [x, y]");
    if (!v) return fallback;
    if (v->IsNumber()) { float s = static_cast<float>(v->GetDouble()); return {s, s}; }
    float p[2];
    if (!numbers(*v, 2, p)) { wrong(key, "a number or an array of two numbers"); return fallback; }
    return {p[0], p[1]};
}

Size Fields::size(const char* key, Size fallback, bool required) {
    const rapidjson::Value* v = get(key, required, "[width, height]");
    if (!v) return fallback;
    float p[2];
    if (!numbers(*v, 2, p) || p[0] < 0 || p[1] < 0) {
        wrong(key, "an array of two numbers, neither negative");
        return fallback;
    }
    return {p[0], p[1]};
}

Rect Fields::rect(const char* key, Rect fallback) {
    const rapidjson::Value* v = get(key, false, "[x, y, width, height]");
    if (!v) return fallback;
    float p[4];
    if (!numbers(*v, 4, p) || p[2] < 0 || p[3] < 0) {
        wrong(key, "an array of four numbers: x, y, width, height");
        return fallback;
    }
    return Rect(p[0], p[1], p[2], p[3]);
}

Color3B Fields::color(const char* key, Color3B fallback) {
    const rapidjson::Value* v = get(key, false, "[red, green, blue]");
    if (!v) return fallback;
    float p[3];
    if (!numbers(*v, 3, p) || [&] {
            for (float c : p) if (c < 0 || c > 255 || c != std::floor(c)) return true;
            return false;
        }()) {
        wrong(key, "an array of three whole numbers from 0 to 255");
        return fallback;
    }
    return Color3B(static_cast<uint8_t>(p[0]), static_cast<uint8_t>(p[1]), static_cast<uint8_t>(p[2]));
}

bool readPicture(const rapidjson::Value& v, std::string& name, TextureSource& source) {
    if (v.IsString() && v.GetStringLength() > 0) {
        name = v.GetString();
        source = TextureSource::Frame;
        return true;
    }
    if (v.IsObject() && v.MemberCount() == 1) {
        const auto& m = *v.MemberBegin();
        std::string kind = m.name.GetString();
        if ((kind == "file" || kind == "frame") && m.value.IsString() && m.value.GetStringLength() > 0) {
            name = m.value.GetString();
            source = kind == "file" ? TextureSource::File : TextureSource::Frame;
            return true;
        }
    }
    return false;
}

std::string missingPicture(const std::string& name, TextureSource source) {
    if (Picture::exists(name, source)) return {};
    return source == TextureSource::File ? "no image file '" + name + "'"
                                         : "no sprite frame '" + name + "' in the loaded sprite sheets";
}

bool Fields::picture(const char* key, std::string& name, TextureSource& source, bool required) {
    const rapidjson::Value* v = get(key, required, "a picture");
    if (!v) return false;
    if (readPicture(*v, name, source)) return true;
    wrong(key, "a frame name or {\"file\": path} or {\"frame\": name}");
    return false;
}

const rapidjson::Value* Fields::array(const char* key, bool required) {
    const rapidjson::Value* v = get(key, required, "an array");
    if (v && !v->IsArray()) { wrong(key, "an array"); return nullptr; }
    return v;
}

const rapidjson::Value* Fields::object(const char* key, bool required) {
    const rapidjson::Value* v = get(key, required, "an object");
    if (v && !v->IsObject()) { wrong(key, "an object"); return nullptr; }
    return v;
}

int Fields::choice(const char* key, std::initializer_list<const char*> words, int fallback) {
    const rapidjson::Value* v = get(key, false, "a word");
    if (!v) return fallback;
    if (v->IsString()) {
        int i = 0;
        for (const char* w : words) {
            if (std::string(w) == v->GetString()) return i;
            ++i;
        }
    }
    std::string list;
    for (const char* w : words) list += (list.empty() ? "\"" : ", \"") + std::string(w) + "\"";
    wrong(key, ("one of " + list).c_str());
    return fallback;
}

void Fields::finish() {
    if (!object_) return;
    for (auto it = v_.MemberBegin(); it != v_.MemberEnd(); ++it)
        if (!read_.count(it->name.GetString())) {
            errors_.fail(place_, std::string("unknown property '") + it->name.GetString() + "'");
            return;
        }
}

}  // namespace ve::ui
