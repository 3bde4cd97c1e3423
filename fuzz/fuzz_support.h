#pragma once
// Shared pieces of the fuzz harnesses: a scratch file for parsers that read files, in
// a folder of the process's own that goes with it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/log.h"

namespace fuzzing {

// The parsers' log lines are not the harness's output.
inline void quiet() {
    static bool done = [] {
        ve::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)done;
}

// In memory (/dev/shm) where the system has it: millions of inputs are written there.
inline const std::string& scratchDir() {
    static const std::string dir = [] {
        char shm[] = "/dev/shm/velmira-fuzz-XXXXXX";
        if (const char* made = ::mkdtemp(shm)) return std::string(made) + "/";
        char name[] = "/tmp/velmira-fuzz-XXXXXX";
        const char* made = ::mkdtemp(name);
        return std::string(made ? made : "/tmp") + "/";
    }();
    return dir;
}

// Writes the input to a file of that name in the scratch folder; its full path.
inline std::string writeScratch(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = scratchDir() + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

}  // namespace fuzzing
