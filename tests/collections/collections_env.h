#pragma once
// The program's resource tree (generated, then authored), this test's own store and
// external storage folder, the desktop host answering the bridge, and the reading
// language of the test.
#include <gtest/gtest.h>

#include <string>

#include "collections/KD_GlobalVariables.h"
#include "core/GlobalVariables.h"
#include "core/i18n.h"
#include "engine/services/file_utils.h"
#include "host/desktop_host.h"
#include "support/settings_sandbox.h"

class CollectionsEnv : public ::testing::Test {
protected:
    void SetUp() override {
        auto& files = ve::FileUtils::instance();
        files.setExternalPath(sandbox.dir().path() + "external/");
        files.setSearchPaths({std::string(VELMIRA_GENERATED_RESOURCES) + "/", std::string(VELMIRA_SOURCE_RESOURCES) + "/"});
        host.install();
        catalog = KD_GlobalVariables::getInstance();
        useLanguage(0, 0);
    }

    // The reading language and the active collection, with the string tables to match.
    void useLanguage(int language, int kind) {
        GlobalVariables* g = GlobalVariables::getInstance();
        g->language = language;
        g->contentKind = kind;
        KD_GlobalVariables::loadStringData();
    }

    std::string external(const std::string& name) const { return sandbox.dir().path() + "external/" + name; }

    testing_support::SettingsSandbox sandbox;
    host::DesktopHost host;
    KD_GlobalVariables* catalog = nullptr;
};
