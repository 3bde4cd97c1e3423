#pragma once
// The system location service of Linux desktops (GeoClue 2, on the system D-Bus; the
// bus address may be set by DBUS_SYSTEM_BUS_ADDRESS). Blocking: call it off the main
// thread.
#include <optional>

namespace host {

struct GeoPosition {
    double latitude;
    double longitude;
};

// A position from the service within timeoutSeconds, or nothing when there is no bus,
// no service, no permission or no fix in time.
std::optional<GeoPosition> geoclueFix(double timeoutSeconds);

}  // namespace host
