#include "engine/services/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace ve {

namespace fs = std::filesystem;

std::string withTrailingSlash(const std::string& path) {
    if (path.empty() || path.back() == '/') return path;
    return path + "/";
}

namespace {
std::string defaultDataHome() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/velmira/";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/velmira/";
    return "/tmp/velmira/";
}

bool isRegularFile(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils* utils = new FileUtils();  // lives for the process
    return *utils;
}

FileUtils::FileUtils() {
    writablePath_ = defaultDataHome();
    externalPath_ = writablePath_ + "external/";
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (auto& p : paths) searchPaths_.push_back(withTrailingSlash(p));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    auto p = withTrailingSlash(path);
    if (front) searchPaths_.insert(searchPaths_.begin(), p);
    else searchPaths_.push_back(p);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (name[0] == '/') return isRegularFile(name) ? name : std::string();
    for (auto& dir : searchPaths_) {
        std::string p = dir + name;
        if (isRegularFile(p)) return p;
    }
    std::string p = writablePath_ + name;
    if (isRegularFile(p)) return p;
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

bool FileUtils::isDirectoryExist(const std::string& path) const {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {
// The whole file in one buffer: sized from the file, then read until its end (a file
// that grows or reports no size is still read whole).
template <class Buffer>
std::optional<Buffer> readWholeFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st;
    size_t expected = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    Buffer buffer(expected + 1, 0);
    size_t used = 0;
    for (;;) {
        if (used == buffer.size()) buffer.resize(buffer.size() * 2);
        ssize_t n = ::read(fd, buffer.data() + used, buffer.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    buffer.resize(used);
    return buffer;
}
}  // namespace

std::optional<std::vector<uint8_t>> FileUtils::getData(const std::string& name) const {
    std::string p = fullPathForFilename(name);
    if (p.empty()) return std::nullopt;
    return readWholeFile<std::vector<uint8_t>>(p);
}

std::optional<std::string> FileUtils::getString(const std::string& name) const {
    std::string p = fullPathForFilename(name);
    if (p.empty()) return std::nullopt;
    return readWholeFile<std::string>(p);
}

bool FileUtils::writeFile(const std::string& path, const void* data, size_t size) const {
    fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string tmp = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) { ::close(fd); ::unlink(tmp.c_str()); return false; }
        p += n;
        left -= static_cast<size_t>(n);
    }
    bool ok = ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool FileUtils::createDirectories(const std::string& path) const {
    std::error_code ec;
    fs::create_directories(path, ec);
    return isDirectoryExist(path);
}

void FileUtils::setWritablePath(const std::string& path) { writablePath_ = withTrailingSlash(path); }
void FileUtils::setExternalPath(const std::string& path) { externalPath_ = withTrailingSlash(path); }

}  // namespace ve
