#pragma once
// Notifications through the freedesktop notification service on the session bus
// (org.freedesktop.Notifications.Notify), with a "silence" action; its ActionInvoked
// and NotificationClosed signals come back as replies.
#include <string>

#include "alarms/Notifier.h"

struct DBusConnection;

namespace velmira::alarms {

class DbusNotifier : public Notifier {
public:
    // Connects to the session bus ($DBUS_SESSION_BUS_ADDRESS), or to the bus at
    // `address`; a notifier without a bus shows nothing and says so once in the log.
    explicit DbusNotifier(const std::string& address = {});
    ~DbusNotifier() override;
    DbusNotifier(const DbusNotifier&) = delete;
    DbusNotifier& operator=(const DbusNotifier&) = delete;

    bool connected() const { return connection_ != nullptr; }
    uint32_t notify(const NotificationText& text) override;
    int descriptor() const override;
    bool dispatch(const ReplyHandler& handler) override;

private:
    bool connect();
    std::string address_;
    DBusConnection* connection_ = nullptr;
    bool reported_ = false;
};

}  // namespace velmira::alarms
