#include "engine/base/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace ve {

namespace {

namespace fs = std::filesystem;

std::string because(int error) { return std::strerror(error); }

// Writes everything to the descriptor; the errno of the first failure, or 0.
int writeAll(int fd, const char* p, std::size_t left) {
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

// The file a path names once its symbolic links are followed (a link to a file not
// yet there names that file); empty after too many links.
std::string followLinks(const std::string& path) {
    fs::path current(path);
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(current, ec))) return current.string();
        fs::path target = fs::read_symlink(current, ec);
        if (ec) return current.string();
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return {};
}

OutputResult failed(std::string error) { return {false, std::move(error), {}}; }

}  // namespace

OutputResult writeOutputFile(const std::string& path, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    if (path == "-") {
        if (int e = writeAll(STDOUT_FILENO, bytes, size)) return failed("cannot write to the standard output: " + because(e));
        return {true, {}, {}};
    }
    if (path.empty()) return failed("no file name given");
    const std::string target = followLinks(path);
    if (target.empty()) return failed("cannot write " + path + ": too many symbolic links");
    const std::string named = target == path ? path : path + " (a link to " + target + ")";

    struct stat st{};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode)) return failed("cannot write " + named + ": it is a folder");
        if (S_ISFIFO(st.st_mode)) return failed("cannot write " + named + ": it is a named pipe");
        if (S_ISSOCK(st.st_mode)) return failed("cannot write " + named + ": it is a socket");
        if (S_ISBLK(st.st_mode)) return failed("cannot write " + named + ": it is a block device");
        if (S_ISCHR(st.st_mode)) {
            // Written straight into: a device cannot be replaced, and must not be.
            int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            if (fd < 0) return failed("cannot write " + named + ": " + because(errno));
            int e = writeAll(fd, bytes, size);
            if (::close(fd) != 0 && e == 0) e = errno;
            if (e) return failed("cannot write " + named + ": " + because(e));
            return {true, {}, named + " is a device: it was written straight into, not atomically"};
        }
    }
    const fs::path folder = fs::path(target).parent_path();
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec))
        return failed("cannot write " + named + ": the folder " + folder.string() + " does not exist");

    std::string temporary = target + ".tmp-XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return failed("cannot write " + named + ": " + because(errno));
    mode_t mode = 0666;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    int e = ::fchmod(fd, mode) == 0 ? 0 : errno;
    if (e == 0) e = writeAll(fd, bytes, size);
    if (e == 0 && ::fsync(fd) != 0) e = errno;
    if (::close(fd) != 0 && e == 0) e = errno;
    if (e == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) e = errno;
    if (e) {
        ::unlink(temporary.c_str());
        return failed("cannot write " + named + ": " + because(e));
    }
    return {true, {}, {}};
}

}  // namespace ve
