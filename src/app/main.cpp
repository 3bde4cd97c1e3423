// The `velmira` command: the calculator sub-commands run here, in a small program that
// links neither the window, the audio mixer nor the HTTP client, so that they start at
// once. Everything else (the window, a headless run, --help) is the application's:
// this program replaces itself with `velmira-app`, found beside it (a build tree) or
// in the libexec folder beside its bin folder (else where it was built to be installed),
// with the same arguments.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/ProgramSetup.h"
#include "engine/services/user_default.h"

namespace {

std::string applicationProgram() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Beside it (a build tree), or <prefix>/libexec/velmira/ for <prefix>/bin/velmira.
        for (const auto& app : {self.parent_path() / "velmira-app", self.parent_path().parent_path() / "libexec/velmira/velmira-app"})
            if (std::filesystem::exists(app, ec)) return app.string();
    }
    return VELMIRA_APPLICATION_PROGRAM;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty()) {
        for (const auto& c : velmira::commands()) {
            if (args[0] != c.name) continue;
            velmira::defineSettings();
            velmira::setResourcePaths();
            // The commands read the application's settings but never change them, and
            // never wait while the running application holds its store.
            ve::UserDefault::useReadOnly();
            return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
        }
    }
    const std::string app = applicationProgram();
    argv[0] = const_cast<char*>(app.c_str());
    execv(app.c_str(), argv);
    std::fprintf(stderr, "velmira: cannot start the application '%s': %s\n", app.c_str(), std::strerror(errno));
    return 127;
}
