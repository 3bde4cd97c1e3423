#include "engine/platform/run_options.h"

#include <cmath>
#include <cstdlib>

#include "engine/services/time_zone.h"

namespace ve {

namespace {
bool toLong(const std::string& s, long& out) {
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    return !s.empty() && end && *end == 0;
}
bool toDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == 0 && std::isfinite(out);
}
// The longest run there is a reason for: a simulated year, a billion frames.
constexpr double kMostSeconds = 366.0 * 86400;
constexpr long kMostFrames = 1000000000;
}  // namespace

const char* runOptionsHelp() {
    return "Application options:\n"
           "  --headless                 run without a window (software drawing into memory)\n"
           "  --frames N                 run N frames (headless: after the script, if any), then end\n"
           "  --seconds S                run S seconds (headless: simulated, after the script), then end\n"
           "  --dt S                     headless: seconds per frame (default 1/60)\n"
           "  --now YYYY-MM-DDTHH:MM:SS  pin the clock at this local time; it then moves only with the frames\n"
           "  --tz ZONE                  use this IANA time zone (for example Asia/Jakarta)\n"
           "  --data-dir DIR             keep the store and downloads in DIR\n"
           "  --script FILE              headless: follow a script of inputs (docs/headless-script.md)\n"
           "  --screenshot-at-end FILE   write a PNG of the last frame (a window run needs --frames or --seconds)\n"
           "  --dump-at-end FILE         headless: write the scene tree as JSON after the last frame\n"
           "  --size WxH                 picture (headless) or window size in pixels\n"
           "  --scene NAME               start on the named scene instead of the first screen\n";
}

std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string* error) {
    RunOptions o;
    auto fail = [&](const std::string& why) -> std::optional<RunOptions> {
        if (error) *error = why;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") { o.headless = true; continue; }
        if (a == "--frames" || a == "--seconds" || a == "--dt" || a == "--now" || a == "--tz" ||
            a == "--data-dir" || a == "--script" || a == "--screenshot-at-end" || a == "--dump-at-end" ||
            a == "--size" || a == "--scene") {
            if (!value(v)) return fail(a + " needs a value");
        } else {
            return fail("unknown option " + a);
        }
        if (a == "--frames") {
            long n;
            if (!toLong(v, n) || n < 0 || n > kMostFrames)
                return fail("--frames needs a whole number of frames (0 to 1000000000), not '" + v + "'");
            o.frames = n;
        } else if (a == "--seconds") {
            double s;
            if (!toDouble(v, s) || s < 0 || s > kMostSeconds)
                return fail("--seconds needs a number of seconds (0 to a year, 31622400), not '" + v + "'");
            o.seconds = s;
        } else if (a == "--dt") {
            double s;
            if (!toDouble(v, s) || s < 0.0001 || s > 10)
                return fail("--dt needs seconds per frame from 0.0001 to 10, not '" + v + "'");
            o.dt = s;
        } else if (a == "--now") {
            // The calendars count from the Hijra: nothing before 622 has a Hijri date.
            long year = 0;
            if (v.size() >= 4 && toLong(v.substr(0, 4), year) && year < 622)
                return fail("--now " + v + " lies before the year 622");
            o.now = v;
        }
        else if (a == "--tz") {
            if (!TimeZone::find(v)) return fail("--tz '" + v + "' is not a time zone of the system");
            o.timeZone = v;
        }
        else if (a == "--data-dir") o.dataDir = v;
        else if (a == "--script") o.script = v;
        else if (a == "--screenshot-at-end") o.screenshotAtEnd = v;
        else if (a == "--dump-at-end") o.dumpAtEnd = v;
        else if (a == "--scene") o.scene = v;
        else if (a == "--size") {
            auto x = v.find('x');
            long w = 0, h = 0;
            if (x == std::string::npos || !toLong(v.substr(0, x), w) || !toLong(v.substr(x + 1), h) || w < 16 ||
                h < 16 || w > 8192 || h > 8192)
                return fail("--size needs WIDTHxHEIGHT in pixels (16 to 8192), not '" + v + "'");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        }
    }
    if (o.seconds && o.dt && *o.seconds / *o.dt > kMostFrames)
        return fail("--seconds with that --dt would run more than 1000000000 frames");
    return o;
}

}  // namespace ve
