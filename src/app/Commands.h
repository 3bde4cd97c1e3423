#pragma once
// The program's sub-commands ("velmira times", "velmira hijri", ...). Each feature
// folder provides the function of its own commands; the table lives in commands.cpp.
#include <string>
#include <vector>

namespace velmira {

struct Command {
    const char* name;     // first argument that selects it
    const char* usage;    // one line for --help
    int (*run)(const std::vector<std::string>& args);  // args after the name; returns the exit status
};

const std::vector<Command>& commands();

}  // namespace velmira
