#include "engine/input/keys.h"

#include <algorithm>
#include <cctype>

namespace ve {

namespace key {

int fromName(const std::string& name) {
    static const struct { const char* name; int code; } kNamed[] = {
        {"Up", Up}, {"Down", Down}, {"Left", Left}, {"Right", Right}, {"PageUp", PageUp},
        {"PageDown", PageDown}, {"Home", Home}, {"End", End}, {"Enter", Enter}, {"Escape", Escape},
        {"Backspace", Backspace}, {"Tab", Tab}, {"Delete", Delete}, {"Space", ' '}, {"F5", F5},
        {"Plus", Plus}, {"Minus", Minus},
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

}  // namespace key

bool ImeDelegate::onKeyEvent(const KeyEvent& e) {
    if (e.code == key::Tab || e.code == key::Escape) return false;
    if (std::find(passed_.begin(), passed_.end(), e.code) != passed_.end()) return false;
    if (e.down() && e.code == key::Backspace) deleteBackward();
    else if (e.down() && e.code == key::Enter) insertText("\r");
    return true;
}

}  // namespace ve
