#pragma once
// The desktop's colour scheme, from the freedesktop appearance setting (the desktop
// portal's Settings interface on the session bus, namespace "org.freedesktop.appearance",
// key "color-scheme": 0 no preference, 1 prefers dark, 2 prefers light). A worker thread
// reads it once and then follows the portal's SettingChanged signal; each value is
// handed to the main thread. With no bus or no portal the answer is 0 (no preference).
#include <functional>
#include <memory>

namespace host {

class DesktopAppearance {
public:
    // Called on the main thread (through the main-thread queue) with each value.
    using Listener = std::function<void(int colorScheme)>;
    DesktopAppearance();
    ~DesktopAppearance();
    DesktopAppearance(const DesktopAppearance&) = delete;
    DesktopAppearance& operator=(const DesktopAppearance&) = delete;

    // Starts following (once); the first value comes as soon as the portal answers.
    void start(Listener listener);
    void stop();

    struct Worker;

private:
    std::unique_ptr<Worker> worker_;
};

}  // namespace host
