#include "app/ProgramSetup.h"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/audio_engine.h"
#include "engine/services/config.h"
#include "engine/services/file_utils.h"
#include "engine/services/http_client.h"
#include "engine/services/native_host.h"
#include "host/desktop_host.h"
#include "orvlib/AppSettings.h"

namespace velmira {

// The settings of the HTTP client, the audio engine and the host are declared in files
// of their own, so that the command line links them without those libraries.
void defineSettings() {
    AppSettings::define();
    ve::defineHostClassSettings();
    host::DesktopHost::defineSettings();
    ve::HttpClient::defineSettings();
    ve::AudioEngine::defineSettings();
    ve::Config::instance().loadDefaultFile();
}

void setResourcePaths() {
    const std::string source = ve::withTrailingSlash(VELMIRA_SOURCE_RESOURCES);
    const std::string installed = ve::withTrailingSlash(VELMIRA_INSTALLED_RESOURCES);
    std::vector<std::string> paths = {VELMIRA_GENERATED_RESOURCES, source, source + "layouts/", installed,
                                      installed + "layouts/"};
    // Beside the program: <prefix>/bin/velmira and <prefix>/libexec/velmira/velmira-app
    // both find <prefix>/share/velmira/resources.
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    auto prefix = program.parent_path().parent_path();
    if (program.parent_path().filename() == "velmira") prefix = prefix.parent_path();
    const std::string beside = (prefix / "share/velmira/resources/").string();
    if (!ec && beside != installed) paths.insert(paths.end(), {beside, beside + "layouts/"});
    ve::FileUtils::instance().setSearchPaths(paths);
}

}  // namespace velmira
