#pragma once
// A test's own user-default store (in a temporary folder) and, optionally, a pinned
// clock; both are put back when the sandbox goes.
#include <string>

#include "engine/services/clock.h"
#include "engine/services/file_utils.h"
#include "engine/services/user_default.h"
#include "support/temp_dir.h"

namespace testing_support {

class SettingsSandbox {
public:
    SettingsSandbox() : previousWritable_(ve::FileUtils::instance().writablePath()) {
        ve::FileUtils::instance().setWritablePath(dir_.path());
        ve::UserDefault::resetInstance();
    }
    ~SettingsSandbox() {
        ve::UserDefault::resetInstance();
        ve::FileUtils::instance().setWritablePath(previousWritable_);
        ve::Clock::instance().unpin();
    }
    SettingsSandbox(const SettingsSandbox&) = delete;
    SettingsSandbox& operator=(const SettingsSandbox&) = delete;

    ve::UserDefault& store() { return ve::UserDefault::instance(); }
    const TempDir& dir() const { return dir_; }
    // Pins the clock at a local "YYYY-MM-DDTHH:MM:SS" of the process's zone.
    static void pinLocal(const std::string& when) {
        ve::Clock::instance().pin({*ve::Clock::parseLocalDateTime(when), 0});
    }

private:
    TempDir dir_;
    std::string previousWritable_;
};

}  // namespace testing_support
