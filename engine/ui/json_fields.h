#pragma once
// Reading the layout and armature files: JSON parsed with RapidJSON, then read field
// by field with the place of each value at hand, so that the first problem can be
// told as "file: place: what is wrong". Reading goes on after a problem (with
// defaults) but the first one is kept and the result is thrown away.
#include <memory>
#include <set>
#include <string>

#include <rapidjson/document.h>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/ui/widget.h"

namespace ve::ui {

struct ReadErrors {
    std::string first;
    bool failed() const { return !first.empty(); }
    void fail(const std::string& place, const std::string& what) {
        if (first.empty()) first = (place.empty() ? "" : place + ": ") + what;
    }
};

// Parses a whole JSON text; on a syntax error fills `error` with the line, column and
// reason and answers null.
std::shared_ptr<rapidjson::Document> parseJson(const std::string& text, std::string& error);

// A picture value: "name" (a sprite-sheet frame) or {"file": "path"} / {"frame": "name"}.
bool readPicture(const rapidjson::Value& v, std::string& name, TextureSource& source);
// Empty when the picture can be found, else why not.
std::string missingPicture(const std::string& name, TextureSource source);

// One JSON object being read. Every key read is remembered; finish() reports the
// first key that nothing read.
class Fields {
public:
    Fields(const rapidjson::Value& v, std::string place, ReadErrors& errors);
    bool ok() const { return !errors_.failed(); }
    bool isObject() const { return object_; }
    const std::string& place() const { return place_; }
    bool has(const char* key) const;
    void fail(const std::string& what) { errors_.fail(place_, what); }

    std::string string(const char* key, const std::string& fallback = "", bool required = false);
    float number(const char* key, float fallback, bool required = false);
    int integer(const char* key, int fallback, int min, int max, bool required = false);
    bool boolean(const char* key, bool fallback);
    Vec2 vec2(const char* key, Vec2 fallback, bool required = false);
    // A number gives both parts the same value.
    Vec2 scale(const char* key, Vec2 fallback);
    Size size(const char* key, Size fallback, bool required = false);
    Rect rect(const char* key, Rect fallback);
    Color3B color(const char* key, Color3B fallback);
    // A picture: "name" (a sprite-sheet frame) or {"file": "path"} / {"frame": "name"}.
    // Answers false when the key is absent.
    bool picture(const char* key, std::string& name, TextureSource& source, bool required = false);
    // The array or object under the key, or null (absent, or the wrong type: then reported).
    const rapidjson::Value* array(const char* key, bool required = false);
    const rapidjson::Value* object(const char* key, bool required = false);
    // One of the given words (the index), or fallback.
    int choice(const char* key, std::initializer_list<const char*> words, int fallback);
    void finish();

private:
    const rapidjson::Value* get(const char* key, bool required, const char* kind);
    void wrong(const char* key, const char* kind);
    const rapidjson::Value& v_;
    std::string place_;
    ReadErrors& errors_;
    bool object_;
    std::set<std::string> read_;
};

}  // namespace ve::ui
