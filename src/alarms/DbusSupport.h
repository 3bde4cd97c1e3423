#pragma once
// What the notifier and the tray indicator share on the session bus (libdbus).
#include <dbus/dbus.h>

#include <string>

namespace velmira::alarms {

// A private connection to the session bus, or to the bus at `address` when one is given
// (tests start their own). Null, with `error` set, when there is none; the caller owns it.
DBusConnection* openSessionBus(const std::string& address, DBusError* error);

// libdbus refuses (and aborts on) strings that are not well-formed UTF-8: every text
// passes through here on its way to the bus.
void appendText(DBusMessageIter* iter, const std::string& text);

}  // namespace velmira::alarms
