#include "host/bus_connection.h"

namespace host {

GDBusConnection* openBusConnection(GBusType type, GError** error) {
    gchar* address = g_dbus_address_get_for_bus_sync(type, nullptr, error);
    if (!address) return nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, error);
    g_free(address);
    return bus;
}

}  // namespace host
