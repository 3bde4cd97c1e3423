#pragma once
// The desktop's language: the language part of the locale the user runs under.
#include <string>

namespace ve {

// The language code of a locale name, lower case: "id_ID.UTF-8" -> "id",
// "en_GB@euro" -> "en", "pt" -> "pt". The neutral locales "C" and "POSIX" and an
// empty name give "".
std::string languageOfLocale(const std::string& locale);

// The language code of the desktop locale: the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty decides (the order the C library uses for
// messages). "" when none is set or the locale is neutral.
std::string systemLanguageCode();

}  // namespace ve
