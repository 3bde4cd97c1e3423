#include "engine/services/system_locale.h"

#include <cctype>
#include <cstdlib>

namespace ve {

std::string languageOfLocale(const std::string& locale) {
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '.' || c == '@' || c == '-') break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code == "c" || code == "posix") return {};
    return code;
}

std::string systemLanguageCode() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return languageOfLocale(value);
    }
    return {};
}

}  // namespace ve
