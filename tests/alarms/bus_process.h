#pragma once
// A test service in its own session bus (dbus-run-session -- python3 SCRIPT ARGS...),
// its standard output read line by line. The service prints "ready <bus address>" once
// it owns its name.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace alarms_test {

class BusProcess {
public:
    BusProcess(const std::string& script, const std::vector<std::string>& args) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            std::vector<const char*> argv = {"dbus-run-session", "--", "/usr/bin/python3", script.c_str()};
            for (const auto& a : args) argv.push_back(a.c_str());
            argv.push_back(nullptr);
            execvp("dbus-run-session", const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        close(out[1]);
        out_ = out[0];
    }
    ~BusProcess() {
        if (pid_ > 0) {
            kill(-pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }
    BusProcess(const BusProcess&) = delete;
    BusProcess& operator=(const BusProcess&) = delete;

    // The next line of its output, or "" after the timeout; `pump` runs every few
    // milliseconds while it waits (the side under test answering the service's calls).
    std::string line(int timeoutMs = 10000, const std::function<void()>& pump = {}) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            size_t nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                std::string l = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return l;
            }
            int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
            pollfd p{out_, POLLIN, 0};
            if (left <= 0) return {};
            if (pump) pump();
            const int ready = poll(&p, 1, pump ? std::min(left, 10) : left);
            if (ready < 0 || (ready == 0 && !pump)) return {};
            if (ready == 0) continue;
            char chunk[512];
            ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0) return {};
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }
    // The bus address, once the service owns its name.
    std::string address() {
        std::string l = line();
        return l.rfind("ready ", 0) == 0 ? l.substr(6) : std::string();
    }

    // dbus-run-session and python3 with its D-Bus and GLib bindings.
    static bool available() {
        return std::system(
                   "command -v dbus-run-session >/dev/null && /usr/bin/python3 -c 'import dbus, gi' 2>/dev/null") == 0;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
};

}  // namespace alarms_test
