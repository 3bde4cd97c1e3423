#pragma once
// The printf-style log: one line per call. Output goes to standard error unless a
// sink is installed (tests install one to read the lines back).
#include <functional>
#include <string>
#include <vector>

namespace ve {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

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
