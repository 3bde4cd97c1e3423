#pragma once
// The application object: the launch steps of the program.
#include "engine/platform/application.h"

#include <string>

class AppDelegate : public ve::Application {
public:
    bool applicationDidFinishLaunching() override;
    // Closing the window ends the program as the exit dialog does: the settings and the
    // prayer times handed over to the alarm service.
    void applicationWillTerminate() override;

    // A scene of app/NamedScenes.h to start on instead of the first screen (--scene).
    std::string startScene;
};
