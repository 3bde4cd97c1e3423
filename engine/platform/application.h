#pragma once
// The application object the platform starts: the program subclasses it and does its
// launch steps in applicationDidFinishLaunching.
namespace ve {

class Application {
public:
    Application();
    virtual ~Application();
    // The launch steps; false ends the program with a failure status.
    virtual bool applicationDidFinishLaunching() = 0;
    // Leaving for the background stops the frame loop; coming back restarts it.
    virtual void applicationDidEnterBackground();
    virtual void applicationWillEnterForeground();
    // The program is ending (its window closed, the program closed itself, or a
    // headless run is done), before the scenes are torn down: the last chance to keep
    // what the user chose.
    virtual void applicationWillTerminate() {}
    static Application* current();
};

}  // namespace ve
