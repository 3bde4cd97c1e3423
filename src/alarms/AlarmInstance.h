#pragma once
// One alarm service per user: a lock on a file in the user's runtime folder
// ($XDG_RUNTIME_DIR, else the program's writable folder), which holds the running
// service's process id. The lock goes with the process, however it ends.
#include <memory>
#include <string>
#include <vector>

namespace velmira::alarms {

class InstanceLock {
public:
    // The lock, or null when another process holds it (`holder` then gets its id).
    static std::unique_ptr<InstanceLock> acquire(const std::string& path, long* holder = nullptr);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};

// $XDG_RUNTIME_DIR/velmira-alarms.lock, else velmira-alarms.lock in the writable folder.
std::string instanceLockPath();
// The id of the process holding the lock at `path`; 0 when none does.
long runningService(const std::string& path);

// The per-user autostart entry ($XDG_CONFIG_HOME/autostart/velmira-alarms.desktop).
std::string autostartPath();
// The entry's text, starting `program` with "alarms".
std::string autostartEntry(const std::string& program);
// Installs the autostart entry and starts the service unless it runs already;
// `message` says what was done. False when the entry could not be written.
bool enableAlarms(std::string* message);
// Removes the autostart entry and ends the running service.
bool disableAlarms(std::string* message);
// The home screen's notification switches, followed: the service enabled while any
// prayer is announced, disabled when none is. Does nothing until the program itself
// (not a test or another tool linking the library) allows it with
// letSwitchesManageAutostart().
void followNotificationSwitches(bool anyPrayerOn);
void letSwitchesManageAutostart();
// This program's own file.
std::string programPath();
// Starts this program with `args` apart from this process (its own session, no
// terminal); false when it could not be started.
bool startApart(const std::vector<std::string>& args);

}  // namespace velmira::alarms
