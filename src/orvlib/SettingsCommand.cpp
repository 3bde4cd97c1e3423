#include "orvlib/SettingsCommand.h"

#include <cstdio>
#include <filesystem>

#include "engine/services/config.h"
#include "orvlib/AppSettings.h"

int runSettingsCommand(const std::vector<std::string>& args) {
    AppSettings::define();
    auto& config = ve::Config::instance();
    if (args.size() == 1 && args[0] == "--sample") {
        std::printf("%s", config.sampleFile().c_str());
        return 0;
    }
    if (!args.empty()) {
        std::fprintf(stderr, "velmira settings: unknown option %s (only --sample)\n", args[0].c_str());
        return 2;
    }
    std::string file = ve::Config::defaultFilePath();
    std::error_code ec;
    std::printf("# configuration file: %s (%s)\n", file.c_str(),
                std::filesystem::exists(file, ec) ? "read" : "not present: defaults and environment only");
    std::printf("%s", config.describe().c_str());
    return 0;
}
