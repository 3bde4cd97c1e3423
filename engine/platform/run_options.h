#pragma once
// Options of a run of the program (window or headless) and their parsing.
#include <optional>
#include <string>
#include <vector>

namespace ve {

struct RunOptions {
    bool headless = false;
    std::optional<long> frames;      // --frames N
    std::optional<double> seconds;   // --seconds S (simulated time)
    std::optional<double> dt;        // --dt S: step of one frame (default: the frame interval)
    std::string now;                 // --now YYYY-MM-DDTHH:MM:SS (local time in --tz)
    std::string timeZone;            // --tz Asia/Jakarta
    std::string dataDir;             // --data-dir DIR: writable folder (store, downloads)
    std::string script;              // --script FILE
    std::string screenshotAtEnd;     // --screenshot-at-end FILE.png
    std::string dumpAtEnd;           // --dump-at-end FILE.json
    int width = 0, height = 0;       // --size WxH: headless picture or window size in pixels
    std::string scene;               // --scene NAME: start on a scene the program names instead of its first screen
    bool verbose = false;            // --verbose: debug lines on the terminal too
};

// Parses the options after the program name. Nothing on error, with `error` set.
std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string* error);
// The lines --help prints about them.
const char* runOptionsHelp();

}  // namespace ve
