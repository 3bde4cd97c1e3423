#pragma once
// The program's calculator sub-commands ("velmira times", "velmira hijri", ...), run by
// the small `velmira` program without the window, audio or network libraries. Each
// feature folder provides the function of its own commands; the table lives in
// Commands.cpp (commands that draw, sound or use the session bus, such as render-ayah
// and alarms, are the application's, in AppMain.cpp).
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
