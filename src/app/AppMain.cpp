// Velmira's entry point: a sub-command, or the application (window or headless).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Commands.h"
#include "app/NamedScenes.h"
#include "engine/platform/headless.h"
#include "engine/platform/run_options.h"
#include "engine/platform/window.h"
#include "engine/services/audio_engine.h"
#include "engine/services/config.h"
#include "engine/services/file_utils.h"
#include "engine/services/http_client.h"
#include "engine/services/user_default.h"
#include "host/desktop_host.h"
#include "orvlib/AppSettings.h"
#include "orvlib/ORV_Bridge.h"

namespace {

void printHelp() {
    std::printf("Velmira %s — prayer times, Qibla, Hijri calendar, Quran and daily practice.\n\n", VELMIRA_VERSION);
    std::printf("Usage:\n  velmira [options]            start the application (a window, or headless)\n");
    for (const auto& c : velmira::commands()) std::printf("  velmira %s\n", c.usage);
    std::printf("\n  velmira --help               this text\n  velmira --version            the version\n\n");
    std::printf("%s", ve::runOptionsHelp());
    std::printf("\nNamed scenes (--scene NAME):\n");
    for (const auto& s : velmira::namedScenes()) std::printf("  %-24s %s\n", s.name, s.about);
}

// Resources: the generated tree, then the authored one (with its layouts), then the
// installed copy.
void setResourcePaths() {
    const std::string source = ve::withTrailingSlash(VELMIRA_SOURCE_RESOURCES);
    const std::string installed = ve::withTrailingSlash(VELMIRA_INSTALLED_RESOURCES);
    ve::FileUtils::instance().setSearchPaths(
        {VELMIRA_GENERATED_RESOURCES, source, source + "layouts/", installed, installed + "layouts/"});
}

// Every setting declared, then the user's configuration file read.
void loadSettings() {
    AppSettings::define();
    ve::defineHostClassSettings();
    host::DesktopHost::defineSettings();
    ve::HttpClient::defineSettings();
    ve::AudioEngine::defineSettings();
    ve::Config::instance().loadDefaultFile();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    loadSettings();
    // Resources and the platform side serve the sub-commands as they serve the
    // application: the desktop host answers the bridge, whose native methods take its
    // answers back.
    setResourcePaths();
    ORV_Bridge::getInstance();
    host::DesktopHost desktopHost;
    desktopHost.install();
    if (!args.empty()) {
        if (args[0] == "--help" || args[0] == "-h") { printHelp(); return 0; }
        if (args[0] == "--version") { std::printf("velmira %s\n", VELMIRA_VERSION); return 0; }
        for (const auto& c : velmira::commands()) {
            if (args[0] != c.name) continue;
            // The commands read the application's settings but never change them, and
            // never wait while the running application holds its store.
            ve::UserDefault::useReadOnly();
            return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
        }
    }
    std::string error;
    auto options = ve::parseRunOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "velmira: %s (see velmira --help)\n", error.c_str());
        return 2;
    }
    // A headless run is silent, with simulated playback time.
    if (options->headless) ve::AudioEngine::getInstance().useNullBackend();
    AppDelegate app;
    app.startScene = options->scene;
    if (options->headless) return ve::runHeadless(app, *options);
    return ve::runWindow(app, *options);
}
