#pragma once
// The desktop's external storage: a folder of the user's data directory
// ($XDG_DATA_HOME/velmira/external) where downloads live. Relative names are taken
// under it; changes (create, delete, download targets) are refused outside it.
#include <cstdint>
#include <optional>
#include <string>

namespace host {

class ExternalStorage {
public:
    // The folder, without a trailing "/".
    static std::string root();

    // The absolute path of a name: relative names under the root, absolute ones as
    // given, "." and ".." resolved.
    static std::string resolve(const std::string& name);
    // The resolved path when it lies inside the root (the root itself only when
    // allowRoot), following symbolic links; nothing otherwise.
    static std::optional<std::string> inside(const std::string& name, bool allowRoot = false);

    static bool createDirectory(const std::string& name);  // with its parents
    static bool exists(const std::string& name);
    static int fileCount(const std::string& dir);  // regular files directly inside
    static bool deleteFolder(const std::string& dir);
    // Free space of the storage's file system in mebibytes.
    static int64_t freeMebibytes();
    static std::optional<std::string> read(const std::string& name);
};

}  // namespace host
