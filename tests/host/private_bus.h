#pragma once
// A private D-Bus daemon (dbus-daemon --session) for one test, ended with it.
#include <string>
#include <sys/types.h>

namespace testing_support {

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    // Empty when no daemon could be started.
    const std::string& address() const { return address_; }

private:
    pid_t daemon_ = -1;
    std::string address_;
};

}  // namespace testing_support
