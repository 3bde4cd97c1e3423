#pragma once
// Hands links, pages and files to the desktop's opener program (the setting
// "host.opener", xdg-open by default), which shows them in the user's browser or
// viewer. The program runs without a shell; its exit is collected by poll().
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace host {

class SystemOpener {
public:
    ~SystemOpener();
    // Starts the opener on target; done(true) is called from poll() when it exits with
    // status 0, done(false) otherwise (also at once when it cannot start).
    void open(const std::string& target, std::function<void(bool ok)> done = {});
    // Collects the openers that have ended (never waits).
    void poll();
    int running() const { return static_cast<int>(children_.size()); }

private:
    struct Child {
        pid_t pid;
        std::function<void(bool)> done;
    };
    std::vector<Child> children_;
};

}  // namespace host
