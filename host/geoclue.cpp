#include "host/geoclue.h"

#include <gio/gio.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "engine/base/log.h"
#include "host/bus_connection.h"

namespace host {

namespace {

constexpr const char* kService = "org.freedesktop.GeoClue2";
constexpr guint kStreetLevel = 6;  // enough for mosques within a kilometre

// The result of a call, or null (the error is logged once, without detail noise).
GVariant* call(GDBusConnection* bus, const char* path, const char* interface, const char* method,
               GVariant* parameters, const GVariantType* reply, int timeoutMs) {
    GError* error = nullptr;
    GVariant* r = g_dbus_connection_call_sync(bus, kService, path, interface, method, parameters, reply,
                                              G_DBUS_CALL_FLAGS_NONE, timeoutMs, nullptr, &error);
    if (!r) {
        ve::log("Location service: %s.%s failed (%s)", interface, method, error ? error->message : "no answer");
        g_clear_error(&error);
    }
    return r;
}

bool setProperty(GDBusConnection* bus, const char* path, const char* name, GVariant* value, int timeoutMs) {
    GVariant* r = call(bus, path, "org.freedesktop.DBus.Properties", "Set",
                       g_variant_new("(ssv)", "org.freedesktop.GeoClue2.Client", name, value), nullptr, timeoutMs);
    if (r) g_variant_unref(r);
    return r != nullptr;
}

GVariant* getProperty(GDBusConnection* bus, const char* path, const char* interface, const char* name, int timeoutMs) {
    GVariant* r = call(bus, path, "org.freedesktop.DBus.Properties", "Get", g_variant_new("(ss)", interface, name),
                       G_VARIANT_TYPE("(v)"), timeoutMs);
    if (!r) return nullptr;
    GVariant* value = nullptr;
    g_variant_get(r, "(v)", &value);
    g_variant_unref(r);
    return value;
}

}  // namespace

std::optional<GeoPosition> geoclueFix(double timeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    // Each call may take what is left of the time allowed.
    auto left = [&] {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<long long>(1, ms.count()));
    };
    GError* error = nullptr;
    GDBusConnection* bus = openBusConnection(G_BUS_TYPE_SYSTEM, &error);
    if (!bus) {
        ve::log("Location service: no system bus (%s)", error ? error->message : "unknown");
        g_clear_error(&error);
        return std::nullopt;
    }

    std::optional<GeoPosition> fix;
    std::string client;
    if (GVariant* r = call(bus, "/org/freedesktop/GeoClue2/Manager", "org.freedesktop.GeoClue2.Manager", "GetClient",
                           nullptr, G_VARIANT_TYPE("(o)"), left())) {
        const gchar* path = nullptr;
        g_variant_get(r, "(&o)", &path);
        client = path;
        g_variant_unref(r);
    }
    bool started = !client.empty() &&
                   setProperty(bus, client.c_str(), "DesktopId", g_variant_new_string("velmira"), left()) &&
                   setProperty(bus, client.c_str(), "RequestedAccuracyLevel", g_variant_new_uint32(kStreetLevel),
                               left());
    bool askedToStart = started;
    if (started) {
        GVariant* r = call(bus, client.c_str(), "org.freedesktop.GeoClue2.Client", "Start", nullptr, nullptr, left());
        started = r != nullptr;
        if (r) g_variant_unref(r);
    }
    while (started && !fix && std::chrono::steady_clock::now() < deadline) {
        GVariant* location = getProperty(bus, client.c_str(), "org.freedesktop.GeoClue2.Client", "Location", left());
        if (!location) break;
        std::string path = g_variant_get_string(location, nullptr);
        g_variant_unref(location);
        if (path != "/") {
            GVariant* lat = getProperty(bus, path.c_str(), "org.freedesktop.GeoClue2.Location", "Latitude", left());
            GVariant* lon = getProperty(bus, path.c_str(), "org.freedesktop.GeoClue2.Location", "Longitude", left());
            if (lat && lon && g_variant_is_of_type(lat, G_VARIANT_TYPE_DOUBLE) &&
                g_variant_is_of_type(lon, G_VARIANT_TYPE_DOUBLE))
                fix = GeoPosition{g_variant_get_double(lat), g_variant_get_double(lon)};
            if (lat) g_variant_unref(lat);
            if (lon) g_variant_unref(lon);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // A client asked to start is stopped, even when its start or the wait ran out of
    // time; the stop has its own short allowance.
    if (askedToStart) {
        if (GVariant* r = call(bus, client.c_str(), "org.freedesktop.GeoClue2.Client", "Stop", nullptr, nullptr, 1000))
            g_variant_unref(r);
    }
    g_object_unref(bus);
    return fix;
}

}  // namespace host
