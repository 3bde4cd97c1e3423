#pragma once
// A test's own user-default store (in a temporary folder) and, optionally, a pinned
// clock; both are put back when the sandbox goes.
#include <ctime>
#include <string>

#include "engine/services/clock.h"
#include "engine/services/file_utils.h"
#include "engine/services/time_zone.h"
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
    // Pins the clock at a local "YYYY-MM-DDTHH:MM:SS" of a named zone, whatever the
    // process's zone is.
    static void pinLocalIn(const std::string& zone, const std::string& when) {
        std::tm tm{};
        strptime(when.c_str(), "%Y-%m-%dT%H:%M:%S", &tm);
        ve::Clock::instance().pin({ve::TimeZone::find(zone)->toUtc(static_cast<int64_t>(timegm(&tm))), 0});
    }

private:
    TempDir dir_;
    std::string previousWritable_;
};

}  // namespace testing_support
