#include "engine/input/keys.h"

#include <iterator>

namespace ve {

namespace {
constexpr const char* kKeyNames[] = {"space", "enter", "left", "right", "up", "down", "pageup", "pagedown", "home", "end"};
}

const char* keyName(Key key) {
    auto i = static_cast<size_t>(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "";
}

bool keyFromName(const std::string& name, Key& key) {
    for (size_t i = 0; i < std::size(kKeyNames); ++i)
        if (name == kKeyNames[i]) {
            key = static_cast<Key>(i);
            return true;
        }
    return false;
}

}  // namespace ve
