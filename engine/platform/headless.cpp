#include "engine/platform/headless.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/base/log.h"
#include "engine/platform/script.h"
#include "engine/render/software_renderer.h"
#include "engine/scene/director.h"
#include "engine/services/clock.h"
#include "engine/services/file_utils.h"
#include "engine/services/user_default.h"

namespace ve {

bool applyRunEnvironment(const RunOptions& o, std::string* error) {
    if (!o.timeZone.empty() && !Clock::setTimeZone(o.timeZone)) {
        if (error) *error = "unknown time zone '" + o.timeZone + "'";
        return false;
    }
    if (!o.now.empty()) {
        auto t = Clock::parseLocalDateTime(o.now);
        if (!t) {
            if (error) *error = "--now needs YYYY-MM-DDTHH:MM:SS, not '" + o.now + "'";
            return false;
        }
        Clock::instance().pin({*t, 0});
    }
    if (!o.dataDir.empty()) {
        FileUtils& f = FileUtils::instance();
        std::string dir = withTrailingSlash(o.dataDir);
        if (!f.createDirectories(dir)) {
            if (error) *error = "cannot create the data folder '" + o.dataDir + "'";
            return false;
        }
        f.setWritablePath(dir);
        f.setExternalPath(dir + "external/");
        UserDefault::resetInstance();
    }
    // The terminal shows warnings and errors; every line goes to the data folder's log.
    const char* level = std::getenv("VELMIRA_LOG");
    setTerminalLogLevel(o.verbose || (level && std::string(level) == "debug") ? LogLevel::Debug : LogLevel::Warning);
    const std::string folder = FileUtils::instance().writablePath();
    if (!folder.empty() && FileUtils::instance().createDirectories(folder)) setLogFile(withTrailingSlash(folder) + "velmira.log");
    return true;
}

int runHeadless(Application& app, const RunOptions& o) {
    std::string error;
    if (!applyRunEnvironment(o, &error)) {
        std::fprintf(stderr, "velmira: %s\n", error.c_str());
        return 2;
    }
    std::vector<ScriptCommand> commands;
    if (!o.script.empty()) {
        // A script is the user's own file: a relative name means the working folder,
        // not the resource folders.
        auto text = FileUtils::instance().getString(std::filesystem::absolute(o.script).string());
        if (!text) {
            std::fprintf(stderr, "velmira: cannot read the script '%s'\n", o.script.c_str());
            return 2;
        }
        auto parsed = parseScript(*text, &error);
        if (!parsed) {
            std::fprintf(stderr, "velmira: script '%s', %s\n", o.script.c_str(), error.c_str());
            return 2;
        }
        commands = std::move(*parsed);
    }

    Director& d = Director::instance();
    const int w = o.width > 0 ? o.width : 614, h = o.height > 0 ? o.height : 1024;
    SoftwareRenderer renderer(w, h);
    d.setFrameSize(w, h);
    d.setRenderer(&renderer);

    int status = 0;
    if (!app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "velmira: the application did not launch\n");
        status = 1;
    } else {
        const float dt = static_cast<float>(o.dt ? *o.dt : d.getAnimationInterval());
        ScriptRunner runner(dt);
        if (!commands.empty() && !runner.run(commands, &error)) {
            std::fprintf(stderr, "velmira: script '%s', %s\n", o.script.c_str(), error.c_str());
            status = 2;
        }
        if (status == 0) {
            long frames = 0;
            if (o.frames) frames = *o.frames;
            else if (o.seconds) frames = static_cast<long>(std::ceil(*o.seconds / dt - 1e-6));
            else if (commands.empty()) frames = 1;
            runner.frames(frames);
            if (d.frameCount() == 0) runner.frame();  // always draw at least once
            if (!o.screenshotAtEnd.empty() && !runner.screenshot(o.screenshotAtEnd, &error)) {
                std::fprintf(stderr, "velmira: %s\n", error.c_str());
                status = 3;
            }
            if (!o.dumpAtEnd.empty() && !runner.dump(o.dumpAtEnd, &error)) {
                std::fprintf(stderr, "velmira: %s\n", error.c_str());
                status = 3;
            }
        }
        app.applicationWillTerminate();
    }
    d.reset();
    d.setRenderer(nullptr);
    // Settings that could not be saved fail the run: a script's changes are lost.
    if (!UserDefault::instance().flush() || UserDefault::instance().writeFailure() != UserDefault::WriteFailure::None) {
        const std::string why = UserDefault::instance().writeFailureMessage();
        std::fprintf(stderr, "velmira: %s\n", why.empty() ? "the settings could not be saved" : why.c_str());
        if (status == 0) status = 4;
    }
    return status;
}

}  // namespace ve
