#pragma once
// The printf-style log: one line per call, at a level. Every line goes to the log file
// when one is set (setLogFile, rotated) and to an installed sink (tests install one to
// read the lines back); standard error shows the lines at or above the terminal level
// (warnings unless --verbose or VELMIRA_LOG=debug), and only while no sink is installed.
// A line nobody would receive is not even formatted.
#include <functional>
#include <string>
#include <vector>

namespace ve {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// Debug lines: what the program is doing.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Problems the program met and handled (a refused stored value, a missing file).
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Failures the user may notice.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The lowest level standard error shows (default Warning).
void setTerminalLogLevel(LogLevel level);
LogLevel terminalLogLevel();
// Every line is appended to `path` as well ("" ends it); beyond maxBytes the file
// becomes path + ".1" (replacing the older one) and a new file starts. False when the
// file cannot be opened.
bool setLogFile(const std::string& path, size_t maxBytes = 2 * 1024 * 1024);

using LogSink = std::function<void(const std::string& line)>;
// Installs a sink and returns the previous one; an empty sink restores standard error.
LogSink setLogSink(LogSink sink);

// Collects log lines while alive (for tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& fragment) const;
private:
    std::vector<std::string> lines_;
    LogSink previous_;
};

}  // namespace ve
