#pragma once
// The desktop's user folders (the XDG user directories of ~/.config/user-dirs.dirs).
#include <string>

namespace ve {

// The folder of an XDG user directory ("PICTURES", "DOCUMENTS"), else ~/<fallback>.
std::string userDirectory(const std::string& name, const std::string& fallback);

}  // namespace ve
