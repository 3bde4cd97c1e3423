#pragma once
// File utilities: resource search paths, full-path look-up, the writable and the
// external storage folders, whole-file reads and atomic writes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ve {

class FileUtils {
public:
    static FileUtils& instance();

    // Folders searched, in order, for relative resource names (each ends with "/").
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // The absolute path of a resource: an absolute name that exists is returned as
    // given; a relative one is tried under each search path and then under the
    // writable path. Empty when nothing exists.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& path) const;

    // Whole-file reads of a resource name or path; nothing when it cannot be read.
    std::optional<std::vector<uint8_t>> getData(const std::string& name) const;
    std::optional<std::string> getString(const std::string& name) const;

    // Writes through a temporary file and a rename, so a reader never sees half a file.
    bool writeFile(const std::string& path, const void* data, size_t size) const;
    bool writeFile(const std::string& path, const std::string& text) const {
        return writeFile(path, text.data(), text.size());
    }
    bool createDirectories(const std::string& path) const;

    // Where the program keeps its own data (the store, caches); ends with "/".
    const std::string& writablePath() const { return writablePath_; }
    void setWritablePath(const std::string& path);
    // The user-visible storage folder for downloads; ends with "/".
    const std::string& externalPath() const { return externalPath_; }
    void setExternalPath(const std::string& path);

private:
    FileUtils();
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::string externalPath_;
};

// "dir" -> "dir/"; "" stays "".
std::string withTrailingSlash(const std::string& path);

}  // namespace ve
