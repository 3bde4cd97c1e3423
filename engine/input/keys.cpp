#include "engine/input/keys.h"

#include <cctype>

namespace ve::key {

int fromName(const std::string& name) {
    static const struct { const char* name; int code; } kNamed[] = {
        {"Up", Up}, {"Down", Down}, {"Left", Left}, {"Right", Right}, {"PageUp", PageUp},
        {"PageDown", PageDown}, {"Home", Home}, {"End", End}, {"Enter", Enter}, {"Escape", Escape},
        {"Backspace", Backspace}, {"Tab", Tab}, {"Delete", Delete}, {"Space", ' '},
    };
    auto lower = [](std::string t) {
        for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    const std::string wanted = lower(name);
    for (const auto& k : kNamed) if (wanted == lower(k.name)) return k.code;
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return std::tolower(static_cast<unsigned char>(name[0]));
    return Unknown;
}

}  // namespace ve::key
