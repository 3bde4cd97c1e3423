#pragma once
// The alarm tests' settings: a sandboxed store holding a place, with the resources'
// string tables, and a sound that records what it was asked to play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alarms/AlarmService.h"
#include "alarms/AlarmSettings.h"
#include "core/GlobalVariables.h"
#include "engine/services/file_utils.h"
#include "support/settings_sandbox.h"

namespace alarms_test {

using namespace velmira::alarms;

class RecordingSound : public AlarmSound {
public:
    double play(const std::string& path) override {
        played.push_back(path);
        playing_ = !path.empty();
        return playing_ ? 60 : 0;
    }
    void stop() override {
        if (playing_) ++stopped;
        playing_ = false;
    }
    bool playing() const override { return playing_; }
    std::vector<std::string> played;
    int stopped = 0;

private:
    bool playing_ = false;
};

class AlarmsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedPaths_ = ve::FileUtils::instance().searchPaths();
        ve::FileUtils::instance().setSearchPaths({VELMIRA_GENERATED_RESOURCES, VELMIRA_SOURCE_RESOURCES});
    }
    void TearDown() override {
        ve::FileUtils::instance().setSearchPaths(savedPaths_);
        // The process-wide settings go back to what an empty store gives.
        GlobalVariables::getInstance()->loadSetting();
    }
    // Stores a place as the application keeps it.
    void storePlace(float latitude, float longitude, const std::string& zoneId, int wholeHours, const char* name) {
        auto& store = sandbox.store();
        store.setFloat("latitude", latitude);
        store.setFloat("longitude", longitude);
        store.setString("timeZoneId", zoneId);
        store.setInteger("timeZone", wholeHours);
        store.setString("location_name", name);
        store.flush();
    }
    // Unix seconds of a local wall time in a zone.
    static int64_t at(const std::string& zone, const std::string& when) {
        testing_support::SettingsSandbox::pinLocalIn(zone, when);
        int64_t t = ve::Clock::instance().nowSeconds();
        ve::Clock::instance().unpin();
        return t;
    }

    testing_support::SettingsSandbox sandbox;

private:
    std::vector<std::string> savedPaths_;
};

// A day of alarms at Jakarta (2026-12-24, its five prayers) with a service that records
// what it announces and plays, in English.
class JakartaDayTest : public AlarmsTest {
protected:
    void SetUp() override {
        AlarmsTest::SetUp();
        storePlace(-6.175392f, 106.827153f, "Asia/Jakarta", 7, "Jakarta");
        sandbox.store().setInteger("language", 1);
        sandbox.store().flush();
        settings = readAlarmSettings();
        dayStart = at("Asia/Jakarta", "2026-12-24T00:00:00");
        day = alarmEvents(settings, dayStart, dayStart + 86400);
        ASSERT_EQ(day.size(), 5u);
    }
    RecordingNotifier notifier;
    RecordingSound sound;
    AlarmService service{notifier, sound};
    AlarmSettings settings;
    int64_t dayStart = 0;
    std::vector<AlarmEvent> day;
};

}  // namespace alarms_test
