#pragma once
// A clean Quran environment for one test: its own store, external storage folder and
// resource tree (the fixture tree, behind a writable one for streams a test makes),
// with the desktop host answering the bridge as in the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/file_utils.h"
#include "engine/services/user_default.h"
#include "host/desktop_host.h"
#include "quran/QuranVariable.h"
#include "support/temp_dir.h"

class QuranEnv : public ::testing::Test {
protected:
    void SetUp() override {
        auto& files = ve::FileUtils::instance();
        files.setWritablePath(dir.path() + "data/");
        files.setExternalPath(dir.path() + "external/");
        files.setSearchPaths({dir.path() + "res/", std::string(VELMIRA_TEST_FIXTURES) + "/quran/"});
        ve::UserDefault::resetInstance();
        host.install();
        qv = QuranVariable::getInstance();
        qv->loadAllSetting();  // the process-wide object reads this test's empty store
    }
    void TearDown() override { ve::UserDefault::resetInstance(); }

    // Writes a resource into this test's own resource folder (searched first).
    void writeResource(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(ve::FileUtils::instance().writeFile(dir.path() + "res/" + name, bytes));
    }
    void writeResource(const std::string& name, const std::vector<int>& bytes) {
        writeResource(name, std::string(bytes.begin(), bytes.end()));
    }
    std::string external(const std::string& name) const { return dir.path() + "external/" + name; }

    testing_support::TempDir dir;
    host::DesktopHost host;
    QuranVariable* qv = nullptr;
};
