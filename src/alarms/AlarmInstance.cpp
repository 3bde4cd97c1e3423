#include "alarms/AlarmInstance.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/base/log.h"
#include "engine/services/file_utils.h"

namespace velmira::alarms {

namespace fs = std::filesystem;

namespace {
const char* const kAutostartTemplate = "desktop/velmira-alarms.desktop";  // a resource
}  // namespace

std::unique_ptr<InstanceLock> InstanceLock::acquire(const std::string& path, long* holder) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (holder) {
            char text[32] = {};
            ssize_t n = pread(fd, text, sizeof text - 1, 0);
            *holder = n > 0 ? std::atol(text) : 0;
        }
        close(fd);
        return nullptr;
    }
    const std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The lock holds without the id; only --disable needs it.
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() { close(fd_); }

std::string instanceLockPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = runtime && *runtime ? ve::withTrailingSlash(runtime) : ve::FileUtils::instance().writablePath();
    return folder + "velmira-alarms.lock";
}

long runningService(const std::string& path) {
    // A look only: the file is neither created nor written, and the lock not kept.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    long holder = 0;
    if (flock(fd, LOCK_SH | LOCK_NB) != 0) {
        char text[32] = {};
        ssize_t n = pread(fd, text, sizeof text - 1, 0);
        holder = n > 0 && std::atol(text) > 0 ? std::atol(text) : -1;
    }
    close(fd);
    return holder;
}

// The `velmira` command, also when velmira-app (which `velmira` starts) asks: beside it
// in a build tree, <prefix>/bin/velmira for <prefix>/libexec/velmira/velmira-app.
std::string programPath() {
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "velmira";
    if (p.filename() != "velmira-app") return p.string();
    for (const fs::path& command : {p.parent_path() / "velmira", p.parent_path().parent_path().parent_path() / "bin/velmira"})
        if (fs::exists(command, ec)) return command.string();
    return "velmira";
}

std::string autostartPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::string folder = config && *config ? std::string(config) : std::string(home ? home : "") + "/.config";
    return ve::withTrailingSlash(folder) + "autostart/velmira-alarms.desktop";
}

namespace {
// A program path as an Exec argument: quoted, with the characters the desktop entry
// format reserves escaped.
std::string execArgument(const std::string& path) {
    std::string out = "\"";
    for (char c : path) {
        if (c == '\\') out += "\\\\\\\\";  // the quoting's escape, then the string's
        else if (c == '"' || c == '`' || c == '$') out += std::string("\\\\") + c;
        else if (c == '%') out += "%%";
        else out += c;
    }
    return out + "\"";
}
}  // namespace

std::string autostartEntry(const std::string& program) {
    // The installed entry (resources/desktop/velmira-alarms.desktop) with this
    // program's own path, so that the entry starts the copy that wrote it.
    std::string entry = ve::FileUtils::instance().getString(kAutostartTemplate).value_or("");
    if (entry.empty()) entry = "[Desktop Entry]\nType=Application\nName=Velmira prayer alarms\nExec=velmira alarms\n";
    std::string out;
    size_t start = 0;
    while (start < entry.size()) {
        size_t end = entry.find('\n', start);
        if (end == std::string::npos) end = entry.size();
        std::string line = entry.substr(start, end - start);
        if (line.rfind("Exec=", 0) == 0) line = "Exec=" + execArgument(program) + " alarms";
        out += line + "\n";
        start = end + 1;
    }
    return out;
}

namespace {
bool& switchesManageAutostart() {
    static bool allowed = false;
    return allowed;
}
}  // namespace

void letSwitchesManageAutostart() { switchesManageAutostart() = true; }

void followNotificationSwitches(bool anyPrayerOn) {
    if (!switchesManageAutostart()) return;
    std::string message;
    const bool ok = anyPrayerOn ? enableAlarms(&message) : disableAlarms(&message);
    ve::log("%s: %s", ok ? "Alarms" : "Alarms not changed", message.c_str());
}

bool enableAlarms(std::string* message) {
    const std::string entry = autostartPath();
    std::error_code ec;
    fs::create_directories(fs::path(entry).parent_path(), ec);
    {
        std::ofstream out(entry, std::ios::trunc);
        out << autostartEntry(programPath());
        if (!out.flush()) {
            *message = "cannot write " + entry;
            return false;
        }
    }
    *message = "autostart entry " + entry + " installed; ";
    if (long pid = runningService(instanceLockPath())) {
        *message += "the alarm service runs already (process " + std::to_string(pid) + ")";
        return true;
    }
    const bool started = startApart({"alarms"});
    *message += started ? "the alarm service is started" : "the alarm service could not be started";
    return started;
}

bool startApart(const std::vector<std::string>& args) {
    // Started apart from this process and its terminal, as the session would start it;
    // the grandchild is nobody's to wait for.
    const std::string program = programPath();
    std::vector<const char*> argv = {program.c_str()};
    for (const auto& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        setsid();
        if (fork() != 0) _exit(0);
        int null = open("/dev/null", O_RDWR);
        for (int fd : {0, 1, 2}) dup2(null, fd);
        execv(program.c_str(), const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    if (child > 0) waitpid(child, nullptr, 0);
    return child > 0;
}

bool disableAlarms(std::string* message) {
    const std::string entry = autostartPath();
    std::error_code removeError, ec;
    bool removed = fs::remove(entry, removeError);
    *message = removed ? "autostart entry " + entry + " removed"
               : removeError ? "cannot remove " + entry + ": " + removeError.message()
                             : "no autostart entry at " + entry;
    long pid = runningService(instanceLockPath());
    if (pid > 0) {
        // Only this program's own service is ended (the service runs in velmira-app, as
        // this command does).
        auto exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
        std::error_code ownError;
        auto own = fs::read_symlink("/proc/self/exe", ownError);
        if (!ec && !ownError && exe.filename() == own.filename() && kill(static_cast<pid_t>(pid), SIGTERM) == 0)
            *message += "; the alarm service (process " + std::to_string(pid) + ") is ended";
        else
            *message += "; the alarm service (process " + std::to_string(pid) + ") could not be ended";
    }
    return !removeError;
}

}  // namespace velmira::alarms
