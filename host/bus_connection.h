#pragma once
// A private connection to a D-Bus message bus (the system or the session bus, at the
// address the environment gives), so that a worker thread owns what it uses.
#include <gio/gio.h>

namespace host {

// The desktop portal's name and object on the session bus (settings, file chooser).
inline constexpr const char* kDesktopPortal = "org.freedesktop.portal.Desktop";
inline constexpr const char* kDesktopPortalPath = "/org/freedesktop/portal/desktop";

// Null (with the error set) when there is no such bus or it cannot be reached.
GDBusConnection* openBusConnection(GBusType type, GError** error);

}  // namespace host
