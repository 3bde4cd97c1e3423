#include "engine/base/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace ve {

namespace {
std::mutex& sinkMutex() { static std::mutex m; return m; }
LogSink& sink() { static LogSink s; return s; }
std::atomic<int> terminalLevel{static_cast<int>(LogLevel::Warning)};
std::atomic<bool> hasSinkOrFile{false};

struct LogFile {
    std::FILE* file = nullptr;
    std::string path;
    size_t maxBytes = 0, written = 0;
};
LogFile& logFile() { static LogFile f; return f; }

void updateReceivers() { hasSinkOrFile = static_cast<bool>(sink()) || logFile().file != nullptr; }

const char* levelTag(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "";
}

void writeToFile(LogFile& f, LogLevel level, const std::string& line) {
    if (!f.file) return;
    const int n = std::fprintf(f.file, "%s %s\n", levelTag(level), line.c_str());
    std::fflush(f.file);
    if (n > 0) f.written += static_cast<size_t>(n);
    if (f.written < f.maxBytes) return;
    std::fclose(f.file);
    std::rename(f.path.c_str(), (f.path + ".1").c_str());
    f.file = std::fopen(f.path.c_str(), "w");
    f.written = 0;
}

void emit(LogLevel level, const char* format, va_list args) {
    // Nobody receives it: not formatted at all (benchmarks and quiet runs cost nothing).
    if (!hasSinkOrFile && static_cast<int>(level) < terminalLevel) return;
    char stackBuf[1024];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(stackBuf, sizeof stackBuf, format, args);
    std::string line;
    if (n < 0) {
        line = format;
    } else if (static_cast<size_t>(n) < sizeof stackBuf) {
        line.assign(stackBuf, static_cast<size_t>(n));
    } else {
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), format, copy);
        line.resize(static_cast<size_t>(n));
    }
    va_end(copy);
    while (!line.empty() && line.back() == '\n') line.pop_back();

    std::lock_guard<std::mutex> lock(sinkMutex());
    writeToFile(logFile(), level, line);
    if (sink()) sink()(line);
    else if (static_cast<int>(level) >= terminalLevel) std::fprintf(stderr, "%s\n", line.c_str());
}
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(LogLevel::Debug, format, args);
    va_end(args);
}

void logWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(LogLevel::Warning, format, args);
    va_end(args);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(LogLevel::Error, format, args);
    va_end(args);
}

void setTerminalLogLevel(LogLevel level) { terminalLevel = static_cast<int>(level); }
LogLevel terminalLogLevel() { return static_cast<LogLevel>(terminalLevel.load()); }

bool setLogFile(const std::string& path, size_t maxBytes) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogFile& f = logFile();
    if (f.file) std::fclose(f.file);
    f = LogFile{};
    if (!path.empty()) {
        f.file = std::fopen(path.c_str(), "a");
        f.path = path;
        f.maxBytes = maxBytes;
        if (f.file) {
            std::fseek(f.file, 0, SEEK_END);
            const long at = std::ftell(f.file);
            f.written = at > 0 ? static_cast<size_t>(at) : 0;
        }
    }
    updateReceivers();
    return path.empty() || f.file != nullptr;
}

LogSink setLogSink(LogSink s) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink previous = std::move(sink());
    sink() = std::move(s);
    updateReceivers();
    return previous;
}

LogCapture::LogCapture() {
    previous_ = setLogSink([this](const std::string& l) { lines_.push_back(l); });
}

LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

bool LogCapture::contains(const std::string& fragment) const {
    for (auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace ve
