#pragma once
// A private D-Bus daemon with a small GeoClue 2 service on it, for the desktop host's
// location tests: the manager hands out one client, whose Location appears once the
// client is started (or never, to show a service that finds nothing).
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "private_bus.h"

namespace testing_support {

class FakeGeoClue {
public:
    // position: what the service reports; nothing: it never finds a position.
    explicit FakeGeoClue(std::optional<std::pair<double, double>> position);
    ~FakeGeoClue();
    bool ready() const { return ready_; }
    const std::string& busAddress() const { return address_; }

    // What the client was told.
    std::string desktopId() const;
    unsigned accuracyLevel() const;
    int starts() const;
    int stops() const;

    struct State;

private:
    void serve();
    PrivateBus bus_;
    std::string address_;
    bool ready_ = false;
    std::thread thread_;
    State* state_;
};

}  // namespace testing_support
