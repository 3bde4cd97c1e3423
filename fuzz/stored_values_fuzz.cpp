// The stored values' loader: any text stored under the settings' names (lines of
// "name=value", a store written by another version or program) read back by the
// settings object and the reader's settings.
#include <string>

#include "core/GlobalVariables.h"
#include "engine/services/file_utils.h"
#include "engine/services/user_default.h"
#include "fuzz_support.h"
#include "quran/QuranVariable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::quiet();
    static const bool ready = [] {
        ve::FileUtils::instance().setWritablePath(fuzzing::scratchDir());
        return true;
    }();
    (void)ready;
    ve::UserDefault& store = ve::UserDefault::instance();  // writes stay in its open transaction
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) store.setString(line.substr(0, eq), line.substr(eq + 1));
        start = end + 1;
    }
    GlobalVariables::getInstance()->loadSetting();
    QuranVariable::getInstance()->loadAllSetting();
    return 0;
}
