// The application's program (`velmira-app`, started by the `velmira` command): the
// window or a headless run, the help, and the commands that draw, sound or use the
// session bus (render-ayah, alarms).
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "alarms/AlarmCommand.h"
#include "alarms/AlarmInstance.h"
#include "app/AppDelegate.h"
#include "app/Commands.h"
#include "app/NamedScenes.h"
#include "app/ProgramSetup.h"
#include "collections/RenderResourceCommand.h"
#include "core/i18n.h"
#include "engine/platform/headless.h"
#include "engine/platform/run_options.h"
#include "engine/platform/window.h"
#include "engine/services/audio_engine.h"
#include "engine/services/config.h"
#include "engine/services/file_utils.h"
#include "engine/services/system_locale.h"
#include "engine/services/user_default.h"
#include "host/desktop_host.h"
#include "orvlib/ORV_Bridge.h"
#include "quran/RenderAyahCommand.h"

namespace {

// render-ayah draws an ayah (the reader's) or, with --resource, a collection's line.
int runRenderAyah(const std::vector<std::string>& args) {
    int status = 0;
    const auto request = velmira::readRenderAyahRequest(args, status);
    if (!request) return status;
    return request->resource.empty() ? velmira::runRenderAyahCommand(*request)
                                     : velmira::runRenderResourceCommand(*request);
}

// Commands that need the renderer, the sound device or the session bus run in the
// application's program.
const std::vector<velmira::Command>& applicationCommands() {
    static const std::vector<velmira::Command> table = {
        {"alarms", "alarms [--enable | --disable | --list [--days N] | --test]   the prayer alarm service",
         velmira::runAlarmsCommand},
        {"render-ayah", "render-ayah --surah S --ayah A [--zoom Z] [--set 0|1] [--width W] OUT.png\n"
                        "                 one ayah drawn from the glyph sprites, tinted, with its ornament\n"
                        "                 render-ayah --resource chapsDoa/….res [--zoom Z] [--width W] OUT.png\n"
                        "                 the first line of a collection's glyph resource, as its detail page draws it",
         runRenderAyah},
    };
    return table;
}

void printHelp() {
    std::printf("Velmira %s — prayer times, Qibla, Hijri calendar, Quran and daily practice.\n\n", VELMIRA_VERSION);
    std::printf("Usage:\n  velmira [options]            start the application (a window, or headless)\n");
    for (const auto& c : velmira::commands()) std::printf("  velmira %s\n", c.usage);
    for (const auto& c : applicationCommands()) std::printf("  velmira %s\n", c.usage);
    std::printf("\n  velmira --help               this text\n  velmira --version            the version\n\n");
    std::printf("%s", ve::runOptionsHelp());
    std::printf("\nNamed scenes (--scene NAME):\n");
    for (const auto& s : velmira::namedScenes()) std::printf("  %-24s %s\n", s.name, s.about);
}

// A text of the string tables in the desktop's language ({folder} filled in): the
// running instance owns the store, so its language setting is not read here.
std::string desktopText(const char* key, const std::string& folder) {
    i18n* tables = i18n::getInstance();
    tables->setLanguage(ve::systemLanguageCode() == "id" ? "ina" : "en");
    tables->loadProperty("string");
    std::string text = tables->getString(key);
    if (auto at = text.find("{folder}"); at != std::string::npos) text.replace(at, 8, folder);
    return text;
}

// The signal by which a second start asks the running window to come to the front. It is
// blocked in every thread from the start (so that it never ends a process) and taken by a
// thread of its own in a window run.
constexpr int kToFrontSignal = SIGUSR1;

sigset_t toFrontSignal() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, kToFrontSignal);
    return set;
}

void answerToFrontRequests() {
    std::thread([] {
        const sigset_t set = toFrontSignal();
        for (int signal = 0;;)
            if (sigwait(&set, &signal) == 0 && signal == kToFrontSignal) ve::bringWindowToFront();
    }).detach();
}

// One application per data folder: two would each keep their own copy of the settings
// and undo each other's changes. A second start of the window brings the running one to
// the front (or, when it cannot reach it, says that it runs) and ends; the commands and
// the alarm service, which only read, never take the lock.
// A folder where no lock can be made (a read-only one) is nobody's: nothing there can be
// written to be undone, and the store says it cannot save.
bool lockDataFolder(const ve::RunOptions& o, std::unique_ptr<velmira::alarms::InstanceLock>* lock, int* status) {
    const std::string folder =
        o.dataDir.empty() ? ve::FileUtils::instance().writablePath() : ve::withTrailingSlash(o.dataDir);
    ve::FileUtils::instance().createDirectories(folder);
    const std::string path = folder + "velmira.lock";
    long holder = 0;
    *lock = velmira::alarms::InstanceLock::acquire(path, &holder);
    if (*lock || velmira::alarms::runningService(path) == 0) return true;
    const std::string who = holder > 0 ? " (process " + std::to_string(holder) + ")" : "";
    const bool raised = !o.headless && holder > 0 && ::kill(static_cast<pid_t>(holder), kToFrontSignal) == 0;
    std::fprintf(stderr, "velmira: the data folder %s is in use by another Velmira%s; %s\n", folder.c_str(), who.c_str(),
                 o.headless ? "a headless run needs a folder of its own (--data-dir)"
                 : raised   ? "its window was brought to the front"
                            : "switch to its window");
    if (!o.headless && !raised) {
        const std::string text = desktopText("already_running", folder);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Velmira", text.c_str(), nullptr);
    }
    *status = o.headless ? 1 : 0;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const sigset_t toFront = toFrontSignal();
    pthread_sigmask(SIG_BLOCK, &toFront, nullptr);  // before any thread starts
    std::vector<std::string> args(argv + 1, argv + argc);
    velmira::defineSettings();
    // Resources and the platform side serve the sub-commands as they serve the
    // application: the desktop host answers the bridge, whose native methods take its
    // answers back.
    velmira::setResourcePaths();
    ORV_Bridge::getInstance();
    host::DesktopHost desktopHost;
    desktopHost.install();
    if (!args.empty()) {
        if (args[0] == "--help" || args[0] == "-h") { printHelp(); return 0; }
        if (args[0] == "--version") { std::printf("velmira %s\n", VELMIRA_VERSION); return 0; }
        std::vector<velmira::Command> all = velmira::commands();
        all.insert(all.end(), applicationCommands().begin(), applicationCommands().end());
        for (const auto& c : all) {
            if (args[0] != c.name) continue;
            // The commands read the application's settings but never change them, and
            // never wait while the running application holds its store.
            ve::UserDefault::useReadOnly();
            return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
        }
    }
    // The application says once at start what in its settings it cannot use (the
    // commands keep their output clean; "velmira settings" marks the same).
    ve::Config::instance().reportProblems();
    std::string error;
    auto options = ve::parseRunOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "velmira: %s (see velmira --help)\n", error.c_str());
        return 2;
    }
    int inUse = 0;
    std::unique_ptr<velmira::alarms::InstanceLock> folderLock;
    if (!lockDataFolder(*options, &folderLock, &inUse)) return inUse;
    // A headless run is silent, with simulated playback time.
    if (options->headless) ve::AudioEngine::getInstance().useNullBackend();
    AppDelegate app;
    app.startScene = options->scene;
    if (options->headless) return ve::runHeadless(app, *options);
    // In the user's own window the notification switches turn the alarm service on
    // and off (scripted headless runs and tests leave the user's session alone).
    velmira::alarms::letSwitchesManageAutostart();
    answerToFrontRequests();
    // The window follows the desktop's light or dark scheme; headless runs take the look
    // from the store alone.
    desktopHost.followDesktopAppearance();
    return ve::runWindow(app, *options);
}
