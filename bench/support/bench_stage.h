#pragma once
// The stage of the screen benchmarks: the resources, a fresh store of a returning user
// of the interface language (0 Indonesian, 1 English) in a temporary folder with its
// external storage, the clock pinned at a local time of Asia/Jakarta, the recording host,
// and the headless software renderer on the director.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/render/software_renderer.h"
#include "engine/scene/director.h"
#include "engine/services/clock.h"
#include "engine/services/file_utils.h"
#include "engine/services/user_default.h"
#include "host/recording_host.h"
#include "orvlib/ORV_Bridge.h"

namespace bench_support {

struct Stage {
    Stage(const std::string& name, const std::string& localTime, int language = 0)
        : dir(std::filesystem::temp_directory_path() / ("velmira-" + name + "-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir / "external");
        const std::string source = ve::withTrailingSlash(VELMIRA_SOURCE_RESOURCES);
        ve::FileUtils::instance().setSearchPaths({VELMIRA_GENERATED_RESOURCES, source, source + "layouts/"});
        ve::FileUtils::instance().setWritablePath(dir.string() + "/");
        ve::FileUtils::instance().setExternalPath((dir / "external").string() + "/");
        ve::UserDefault::resetInstance();
        ve::UserDefault::instance().setBool("firstRun", false);
        ve::UserDefault::instance().setInteger("language", language);
        ve::UserDefault::instance().flush();
        ve::Clock::setTimeZone("Asia/Jakarta");
        ve::Clock::instance().pin({*ve::Clock::parseLocalDateTime(localTime), 0});
        ORV_Bridge::getInstance();
        ve::Director& d = ve::Director::instance();
        d.reset();
        d.setFrameSize(614, 1024);
        d.setRenderer(&renderer);
    }
    ~Stage() {
        ve::Director::instance().reset();
        ve::Director::instance().setRenderer(nullptr);
        ve::UserDefault::resetInstance();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    ve::SoftwareRenderer renderer{614, 1024};
    host::RecordingHost host;
};

}  // namespace bench_support
