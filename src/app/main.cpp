// Velmira's entry point: a sub-command, or the application (window or headless).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/commands.h"

namespace {

void printHelp() {
    std::printf("Velmira %s — prayer times, Qibla, Hijri calendar, Quran and daily practice.\n\n", VELMIRA_VERSION);
    std::printf("Usage:\n  velmira [options]            start the application\n");
    for (const auto& c : velmira::commands()) std::printf("  velmira %s\n", c.usage);
    std::printf("\n  velmira --help               this text\n  velmira --version            the version\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty()) {
        if (args[0] == "--help" || args[0] == "-h") { printHelp(); return 0; }
        if (args[0] == "--version") { std::printf("velmira %s\n", VELMIRA_VERSION); return 0; }
        for (const auto& c : velmira::commands()) {
            if (args[0] == c.name) return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
        }
    }
    std::fprintf(stderr, "velmira: the application itself is not built yet; see velmira --help\n");
    return 1;
}
