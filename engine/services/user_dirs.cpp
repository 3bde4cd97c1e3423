#include "engine/services/user_dirs.h"

#include <cstdlib>
#include <fstream>

namespace ve {

std::string userDirectory(const std::string& name, const std::string& fallback) {
    const char* home = std::getenv("HOME");
    std::string h = home ? home : "";
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string config = configHome && *configHome ? configHome : h + "/.config";
    std::ifstream dirs(config + "/user-dirs.dirs");
    const std::string key = "XDG_" + name + "_DIR=";
    for (std::string line; std::getline(dirs, line);) {
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (v.compare(0, 5, "$HOME") == 0) v = h + v.substr(5);
        if (!v.empty() && v[0] == '/') return v;
    }
    return h + "/" + fallback;
}

}  // namespace ve
