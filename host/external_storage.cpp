#include "host/external_storage.h"

#include <sys/statvfs.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/log.h"
#include "engine/services/file_utils.h"

namespace host {

namespace fs = std::filesystem;

std::string ExternalStorage::root() {
    std::string p = ve::FileUtils::instance().externalPath();
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::string ExternalStorage::resolve(const std::string& name) {
    fs::path p(name);
    if (p.is_relative()) p = fs::path(root()) / p;
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::optional<std::string> ExternalStorage::inside(const std::string& name, bool allowRoot) {
    std::error_code ec;
    fs::path base = fs::weakly_canonical(root(), ec);
    if (ec) return std::nullopt;
    std::string path = resolve(name);
    fs::path real = fs::weakly_canonical(path, ec);
    if (ec) return std::nullopt;
    auto b = base.begin(), r = real.begin();
    for (; b != base.end(); ++b, ++r)
        if (r == real.end() || *r != *b) return std::nullopt;
    if (r == real.end() && !allowRoot) return std::nullopt;
    return path;
}

bool ExternalStorage::createDirectory(const std::string& name) {
    auto path = inside(name, /*allowRoot=*/true);
    if (!path) {
        ve::log("Host: refused to create %s outside the external storage", name.c_str());
        return false;
    }
    std::error_code ec;
    fs::create_directories(*path, ec);
    return fs::is_directory(*path, ec);
}

bool ExternalStorage::exists(const std::string& name) {
    std::error_code ec;
    return fs::exists(resolve(name), ec);
}

int ExternalStorage::fileCount(const std::string& dir) {
    std::error_code ec;
    int n = 0;
    for (fs::directory_iterator it(resolve(dir), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) ++n;
    return n;
}

bool ExternalStorage::deleteFolder(const std::string& dir) {
    auto path = inside(dir);
    if (!path) {
        ve::log("Host: refused to delete %s: not inside the external storage", dir.c_str());
        return false;
    }
    std::error_code ec;
    if (!fs::exists(*path, ec)) return false;
    fs::remove_all(*path, ec);
    return !ec;
}

int64_t ExternalStorage::freeMebibytes() {
    fs::path p = root();
    std::error_code ec;
    while (!p.empty() && !fs::exists(p, ec)) p = p.parent_path();
    struct statvfs st{};
    if (p.empty() || ::statvfs(p.c_str(), &st) != 0) return 0;
    return static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize) / (1024 * 1024);
}

std::optional<std::string> ExternalStorage::read(const std::string& name) {
    std::ifstream in(resolve(name), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace host
