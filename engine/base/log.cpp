#include "engine/base/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace ve {

namespace {
std::mutex& sinkMutex() { static std::mutex m; return m; }
LogSink& sink() { static LogSink s; return s; }
}  // namespace

void log(const char* format, ...) {
    char stackBuf[1024];
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(stackBuf, sizeof stackBuf, format, args);
    va_end(args);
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
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

LogSink setLogSink(LogSink s) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink previous = std::move(sink());
    sink() = std::move(s);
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
