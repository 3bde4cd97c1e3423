#include "alarms/DbusSupport.h"

#include "engine/base/utf8_check.h"

namespace velmira::alarms {

DBusConnection* openSessionBus(const std::string& address, DBusError* error) {
    if (address.empty()) return dbus_bus_get_private(DBUS_BUS_SESSION, error);
    DBusConnection* c = dbus_connection_open_private(address.c_str(), error);
    if (c && !dbus_bus_register(c, error)) {
        dbus_connection_close(c);
        dbus_connection_unref(c);
        c = nullptr;
    }
    return c;
}

void appendText(DBusMessageIter* iter, const std::string& text) {
    const std::string checked = ve::validUtf8(text);
    const char* chars = checked.c_str();
    dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &chars);
}

}  // namespace velmira::alarms
