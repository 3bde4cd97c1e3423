#include "host/appearance.h"

#include <gio/gio.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/log.h"
#include "engine/base/main_thread.h"
#include "host/bus_connection.h"

namespace host {

namespace {

constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kNamespace = "org.freedesktop.appearance";
constexpr const char* kKey = "color-scheme";
constexpr int kCallTimeoutMs = 2000;

// The scheme in a setting's value: a uint32 (ReadOne, the signal), or a variant holding
// one (Read of older portals). Out-of-range and other types: no preference.
int schemeOf(GVariant* value) {
    while (value && g_variant_is_of_type(value, G_VARIANT_TYPE_VARIANT)) {
        GVariant* inner = g_variant_get_variant(value);
        g_variant_unref(value);
        value = inner;
    }
    int scheme = 0;
    if (value && g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)) {
        guint32 v = g_variant_get_uint32(value);
        scheme = v <= 2 ? static_cast<int>(v) : 0;
    }
    if (value) g_variant_unref(value);
    return scheme;
}

// The current value: ReadOne, else the older Read; nothing when the portal does not answer.
bool readScheme(GDBusConnection* bus, int& scheme) {
    for (const char* method : {"ReadOne", "Read"}) {
        GError* error = nullptr;
        GVariant* r = g_dbus_connection_call_sync(bus, kDesktopPortal, kDesktopPortalPath, kSettings, method,
                                                  g_variant_new("(ss)", kNamespace, kKey), G_VARIANT_TYPE("(v)"),
                                                  G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
        if (r) {
            GVariant* value = nullptr;
            g_variant_get(r, "(v)", &value);
            g_variant_unref(r);
            scheme = schemeOf(value);
            return true;
        }
        const bool unknownMethod = g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD);
        g_clear_error(&error);
        if (!unknownMethod) break;
    }
    return false;
}

}  // namespace

struct DesktopAppearance::Worker {
    Listener listener;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable ready;
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    bool running = false;

    void report(int scheme) {
        ve::main_thread::post([l = listener, scheme] { l(scheme); });
    }

    static void changed(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                        gpointer data) {
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
        const gchar* ns = nullptr;
        const gchar* key = nullptr;
        GVariant* value = nullptr;
        g_variant_get(parameters, "(&s&sv)", &ns, &key, &value);
        if (std::string(ns) == kNamespace && std::string(key) == kKey) static_cast<Worker*>(data)->report(schemeOf(value));
        else g_variant_unref(value);
    }

    void run() {
        GMainContext* ctx = g_main_context_new();
        g_main_context_push_thread_default(ctx);
        GMainLoop* mainLoop = g_main_loop_new(ctx, FALSE);
        GError* error = nullptr;
        GDBusConnection* bus = openBusConnection(G_BUS_TYPE_SESSION, &error);
        int scheme = 0;
        guint subscription = 0;
        if (!bus) {
            ve::log("Appearance: no session bus (%s); the light look", error ? error->message : "unknown");
            g_clear_error(&error);
        } else {
            // Subscribed before the first read, so that no change between the two is missed.
            subscription = g_dbus_connection_signal_subscribe(bus, nullptr, kSettings, "SettingChanged",
                                                              kDesktopPortalPath, kNamespace, G_DBUS_SIGNAL_FLAGS_NONE,
                                                              &Worker::changed, this, nullptr);
            if (!readScheme(bus, scheme)) ve::log("Appearance: no desktop portal answers; the light look");
        }
        report(scheme);
        {
            std::lock_guard<std::mutex> lock(mutex);
            context = ctx;
            loop = mainLoop;
            running = true;
        }
        ready.notify_all();
        g_main_loop_run(mainLoop);  // until stop(), with or without a bus
        if (subscription) g_dbus_connection_signal_unsubscribe(bus, subscription);
        if (bus) {
            g_dbus_connection_close_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
        }
        g_main_loop_unref(mainLoop);
        g_main_context_pop_thread_default(ctx);
        g_main_context_unref(ctx);
    }
};

DesktopAppearance::DesktopAppearance() = default;
DesktopAppearance::~DesktopAppearance() { stop(); }

void DesktopAppearance::start(Listener listener) {
    if (worker_) return;
    worker_ = std::make_unique<Worker>();
    worker_->listener = std::move(listener);
    worker_->thread = std::thread([w = worker_.get()] { w->run(); });
}

void DesktopAppearance::stop() {
    if (!worker_) return;
    {
        std::unique_lock<std::mutex> lock(worker_->mutex);
        worker_->ready.wait(lock, [&] { return worker_->running; });
        g_main_context_invoke(worker_->context, [](gpointer l) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(l));
            return G_SOURCE_REMOVE;
        }, worker_->loop);
    }
    worker_->thread.join();
    worker_.reset();
}

}  // namespace host
