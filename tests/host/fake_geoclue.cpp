#include "fake_geoclue.h"

#include <gio/gio.h>

namespace testing_support {

namespace {

const char* const kIntrospection = R"(<node>
  <interface name="org.freedesktop.GeoClue2.Manager">
    <method name="GetClient"><arg name="client" type="o" direction="out"/></method>
  </interface>
  <interface name="org.freedesktop.GeoClue2.Client">
    <property name="Location" type="o" access="read"/>
    <property name="DesktopId" type="s" access="readwrite"/>
    <property name="RequestedAccuracyLevel" type="u" access="readwrite"/>
    <method name="Start"/>
    <method name="Stop"/>
  </interface>
  <interface name="org.freedesktop.GeoClue2.Location">
    <property name="Latitude" type="d" access="read"/>
    <property name="Longitude" type="d" access="read"/>
  </interface>
</node>)";

const char* const kClient = "/org/freedesktop/GeoClue2/Client/1";
const char* const kLocation = "/org/freedesktop/GeoClue2/Location/1";

}  // namespace

struct FakeGeoClue::State {
    mutable std::mutex mutex;
    std::condition_variable changed;
    bool started = false;  // the loop runs
    bool failed = false;
    std::optional<std::pair<double, double>> position;
    std::string desktopId;
    unsigned accuracy = 0;
    int starts = 0, stops = 0;
    bool active = false;
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
};

namespace {

void methodCall(GDBusConnection*, const gchar*, const gchar*, const gchar* interface, const gchar* method, GVariant*,
                GDBusMethodInvocation* invocation, gpointer data) {
    auto* s = static_cast<FakeGeoClue::State*>(data);
    std::lock_guard<std::mutex> lock(s->mutex);
    std::string m = method;
    if (m == "GetClient") {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", kClient));
    } else if (m == "Start") {
        ++s->starts;
        s->active = true;
        g_dbus_method_invocation_return_value(invocation, nullptr);
    } else if (m == "Stop") {
        ++s->stops;
        s->active = false;
        g_dbus_method_invocation_return_value(invocation, nullptr);
    } else {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", interface);
    }
}

GVariant* getProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GError**,
                      gpointer data) {
    auto* s = static_cast<FakeGeoClue::State*>(data);
    std::lock_guard<std::mutex> lock(s->mutex);
    std::string p = name;
    if (p == "Location") return g_variant_new_object_path(s->active && s->position ? kLocation : "/");
    if (p == "DesktopId") return g_variant_new_string(s->desktopId.c_str());
    if (p == "RequestedAccuracyLevel") return g_variant_new_uint32(s->accuracy);
    if (p == "Latitude") return g_variant_new_double(s->position ? s->position->first : 0);
    if (p == "Longitude") return g_variant_new_double(s->position ? s->position->second : 0);
    return nullptr;
}

gboolean setProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GVariant* value,
                     GError**, gpointer data) {
    auto* s = static_cast<FakeGeoClue::State*>(data);
    std::lock_guard<std::mutex> lock(s->mutex);
    std::string p = name;
    if (p == "DesktopId") s->desktopId = g_variant_get_string(value, nullptr);
    else if (p == "RequestedAccuracyLevel") s->accuracy = g_variant_get_uint32(value);
    else return FALSE;
    return TRUE;
}

}  // namespace

FakeGeoClue::FakeGeoClue(std::optional<std::pair<double, double>> position) : state_(new State) {
    state_->position = position;
    address_ = bus_.address();
    if (address_.empty()) return;
    thread_ = std::thread([this] { serve(); });
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->changed.wait(lock, [&] { return state_->started || state_->failed; });
    ready_ = state_->started;
}

void FakeGeoClue::serve() {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GError* error = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    bool ok = bus && info;
    if (ok) {
        GVariant* r = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "RequestName",
                                                  g_variant_new("(su)", "org.freedesktop.GeoClue2", 4u), nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        ok = r != nullptr;
        if (r) g_variant_unref(r);
    }
    static const GDBusInterfaceVTable vtable = {methodCall, getProperty, setProperty, {}};
    if (ok) {
        g_dbus_connection_register_object(bus, "/org/freedesktop/GeoClue2/Manager", info->interfaces[0], &vtable,
                                          state_, nullptr, nullptr);
        g_dbus_connection_register_object(bus, kClient, info->interfaces[1], &vtable, state_, nullptr, nullptr);
        g_dbus_connection_register_object(bus, kLocation, info->interfaces[2], &vtable, state_, nullptr, nullptr);
    }
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->context = context;
        state_->loop = loop;
        if (ok) state_->started = true;
        else state_->failed = true;
    }
    state_->changed.notify_all();
    if (ok) g_main_loop_run(loop);
    g_main_loop_unref(loop);
    if (info) g_dbus_node_info_unref(info);
    if (bus) {
        g_dbus_connection_close_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
    }
    g_clear_error(&error);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
}

FakeGeoClue::~FakeGeoClue() {
    if (thread_.joinable()) {
        GMainContext* context;
        GMainLoop* loop;
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            context = state_->context;
            loop = state_->loop;
        }
        if (ready_)
            g_main_context_invoke(context, [](gpointer l) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(l));
                return G_SOURCE_REMOVE;
            }, loop);
        thread_.join();
    }
    delete state_;
}

std::string FakeGeoClue::desktopId() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->desktopId;
}

unsigned FakeGeoClue::accuracyLevel() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->accuracy;
}

int FakeGeoClue::starts() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->starts;
}

int FakeGeoClue::stops() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->stops;
}

}  // namespace testing_support
