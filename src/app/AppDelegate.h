#pragma once
// The application object: the launch steps of the program.
#include "engine/platform/application.h"

class AppDelegate : public ve::Application {
public:
    bool applicationDidFinishLaunching() override;
};
