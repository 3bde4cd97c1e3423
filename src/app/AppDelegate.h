#pragma once
// The application object: the launch steps of the program.
#include "engine/platform/application.h"

#include <string>

class AppDelegate : public ve::Application {
public:
    bool applicationDidFinishLaunching() override;

    // A scene of app/NamedScenes.h to start on instead of the first screen (--scene).
    std::string startScene;
};
