#include "host/system_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <sstream>

#include "engine/base/log.h"
#include "engine/services/config.h"

extern char** environ;

namespace host {

SystemOpener::~SystemOpener() {
    // Openers still running are left to finish on their own (a browser may stay).
}

void SystemOpener::open(const std::string& target, std::function<void(bool)> done) {
    std::vector<std::string> words;
    std::istringstream command(ve::Config::instance().get("host.opener"));
    for (std::string w; command >> w;) words.push_back(w);
    bool sound = !words.empty() && !target.empty() && target[0] != '-';
    pid_t pid = -1;
    if (sound) {
        words.push_back(target);
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        sound = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0;
    }
    if (!sound) {
        ve::log("Host: could not hand %s to the opener", ve::Config::instance().redact(target).c_str());
        if (done) done(false);
        return;
    }
    children_.push_back({pid, std::move(done)});
}

void SystemOpener::poll() {
    for (size_t i = 0; i < children_.size();) {
        int status = 0;
        pid_t r = ::waitpid(children_[i].pid, &status, WNOHANG);
        if (r == 0) {
            ++i;
            continue;
        }
        bool ok = r == children_[i].pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        auto done = std::move(children_[i].done);
        children_.erase(children_.begin() + static_cast<long>(i));
        if (!ok) ve::log("Host: the opener did not succeed");
        if (done) done(ok);
    }
}

}  // namespace host
