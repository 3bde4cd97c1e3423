// The desktop's colour scheme: read from a desktop portal on a private session bus, then
// followed through the changes the portal announces (a recorded GNOME session's
// sequence: the appearance key among the desktop's own keys), and the light look
// without a portal.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/main_thread.h"
#include "host/appearance.h"
#include "private_bus.h"

namespace {

const char* const kIntrospection = R"(<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
    <method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
    <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
  </interface>
</node>)";

// A portal that answers the appearance key with `scheme` (older portals have Read only,
// which wraps the value in one more variant) and announces changes when told.
class FakePortal {
public:
    FakePortal(unsigned scheme, bool hasReadOne) : scheme_(scheme), hasReadOne_(hasReadOne) {
        if (bus_.address().empty()) return;
        thread_ = std::thread([this] { serve(); });
        std::unique_lock<std::mutex> lock(mutex_);
        while (!started_ && !failed_) {
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            lock.lock();
        }
    }
    ~FakePortal() {
        if (!thread_.joinable()) return;
        if (loop_) g_main_context_invoke(context_, [](gpointer l) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(l));
            return G_SOURCE_REMOVE;
        }, loop_);
        thread_.join();
    }
    bool ready() const { return started_; }
    const std::string& address() const { return bus_.address(); }

    // Announces a setting's new value, as the portal does.
    void announce(const char* ns, const char* key, GVariant* value) {
        struct Change {
            FakePortal* portal;
            std::string ns, key;
            GVariant* value;
        };
        auto* c = new Change{this, ns, key, g_variant_ref_sink(value)};
        g_main_context_invoke(context_, [](gpointer data) -> gboolean {
            auto* c = static_cast<Change*>(data);
            g_dbus_connection_emit_signal(c->portal->connection_, nullptr, "/org/freedesktop/portal/desktop",
                                          "org.freedesktop.portal.Settings", "SettingChanged",
                                          g_variant_new("(ssv)", c->ns.c_str(), c->key.c_str(), c->value), nullptr);
            g_variant_unref(c->value);
            delete c;
            return G_SOURCE_REMOVE;
        }, c);
    }

private:
    static void call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<FakePortal*>(data);
        const gchar* ns = nullptr;
        const gchar* key = nullptr;
        g_variant_get(parameters, "(&s&s)", &ns, &key);
        const bool known = std::string(ns) == "org.freedesktop.appearance" && std::string(key) == "color-scheme";
        if (std::string(method) == "ReadOne" && !self->hasReadOne_) {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", method);
        } else if (!known) {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.portal.Error.NotFound", key);
        } else if (std::string(method) == "ReadOne") {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", g_variant_new_uint32(self->scheme_)));
        } else {
            g_dbus_method_invocation_return_value(
                invocation, g_variant_new("(v)", g_variant_new_variant(g_variant_new_uint32(self->scheme_))));
        }
    }

    void serve() {
        context_ = g_main_context_new();
        g_main_context_push_thread_default(context_);
        connection_ = g_dbus_connection_new_for_address_sync(
            bus_.address().c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
        static const GDBusInterfaceVTable vtable = {&FakePortal::call, nullptr, nullptr, {}};
        bool ok = connection_ && info &&
                  g_dbus_connection_register_object(connection_, "/org/freedesktop/portal/desktop", info->interfaces[0],
                                                    &vtable, this, nullptr, nullptr) != 0;
        if (ok) {
            GVariant* r = g_dbus_connection_call_sync(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "RequestName",
                                                      g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u),
                                                      nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
            ok = r != nullptr;
            if (r) g_variant_unref(r);
        }
        GMainLoop* loop = g_main_loop_new(context_, FALSE);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            loop_ = ok ? loop : nullptr;
            (ok ? started_ : failed_) = true;
        }
        if (ok) g_main_loop_run(loop);
        g_main_loop_unref(loop);
        if (info) g_dbus_node_info_unref(info);
        if (connection_) {
            g_dbus_connection_close_sync(connection_, nullptr, nullptr);
            g_object_unref(connection_);
        }
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }

    testing_support::PrivateBus bus_;
    unsigned scheme_;
    bool hasReadOne_;
    std::thread thread_;
    std::mutex mutex_;
    bool started_ = false, failed_ = false;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    GDBusConnection* connection_ = nullptr;
};

class AppearanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        previous_ = old ? old : "";
        hadPrevious_ = old != nullptr;
    }
    void TearDown() override {
        if (hadPrevious_) ::setenv("DBUS_SESSION_BUS_ADDRESS", previous_.c_str(), 1);
        else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    // Runs the main thread's queue until `count` values have come (or two seconds passed).
    bool await(size_t count) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (seen.size() < count && std::chrono::steady_clock::now() < end) {
            ve::main_thread::runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return seen.size() >= count;
    }
    // Follows the portal's bus until `appearance` stops or goes; false without a daemon.
    bool follow(const FakePortal& portal, host::DesktopAppearance& appearance) {
        if (!portal.ready()) return false;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", portal.address().c_str(), 1);
        appearance.start(record());
        return true;
    }
    host::DesktopAppearance::Listener record() {
        return [this](int scheme) { seen.push_back(scheme); };
    }
    std::vector<int> seen;
    std::string previous_;
    bool hadPrevious_ = false;
};

TEST_F(AppearanceTest, FollowsTheRecordedChangesOfTheAppearanceKeyOnly) {
    FakePortal portal(1, true);
    host::DesktopAppearance appearance;
    if (!follow(portal, appearance)) GTEST_SKIP() << "no dbus-daemon to run a portal on";
    ASSERT_TRUE(await(1));
    EXPECT_EQ(seen, std::vector<int>({1}));
    // A GNOME session switching to light: its own key first, then the portal's.
    portal.announce("org.gnome.desktop.interface", "color-scheme", g_variant_new_string("default"));
    portal.announce("org.freedesktop.appearance", "accent-color", g_variant_new("(ddd)", 0.2, 0.5, 0.9));
    portal.announce("org.freedesktop.appearance", "color-scheme", g_variant_new_uint32(0));
    portal.announce("org.freedesktop.appearance", "color-scheme", g_variant_new_uint32(2));
    portal.announce("org.freedesktop.appearance", "color-scheme", g_variant_new_uint32(1));
    // A value of another type or out of range counts as no preference.
    portal.announce("org.freedesktop.appearance", "color-scheme", g_variant_new_string("dark"));
    portal.announce("org.freedesktop.appearance", "color-scheme", g_variant_new_uint32(9));
    ASSERT_TRUE(await(6));
    EXPECT_EQ(seen, std::vector<int>({1, 0, 2, 1, 0, 0}));
    appearance.stop();
    portal.announce("org.freedesktop.appearance", "color-scheme", g_variant_new_uint32(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ve::main_thread::runPending();
    EXPECT_EQ(seen.size(), 6u) << "nothing is followed once stopped";
}

TEST_F(AppearanceTest, AnOlderPortalAnswersThroughRead) {
    FakePortal portal(1, false);
    host::DesktopAppearance appearance;
    if (!follow(portal, appearance)) GTEST_SKIP() << "no dbus-daemon to run a portal on";
    ASSERT_TRUE(await(1));
    EXPECT_EQ(seen, std::vector<int>({1}));
}

TEST_F(AppearanceTest, WithoutAPortalOrABusTheAnswerIsNoPreference) {
    testing_support::PrivateBus empty;  // a bus where no portal runs
    if (empty.address().empty()) GTEST_SKIP() << "no dbus-daemon";
    for (const std::string& address : {empty.address(), std::string("unix:path=/nonexistent/velmira-bus")}) {
        seen.clear();
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        host::DesktopAppearance appearance;
        appearance.start(record());
        ASSERT_TRUE(await(1)) << address;
        EXPECT_EQ(seen, std::vector<int>({0})) << address;
    }
}

}  // namespace
