#pragma once
// Notifications through the freedesktop notification service on the session bus
// (org.freedesktop.Notifications.Notify), shaped by what the service says it can do
// (GetCapabilities): buttons to silence and snooze and a default action that opens the
// window where it shows actions, else a second notification whose dismissal snoozes;
// the body as escaped markup or plain text; the service's own sound suppressed while
// ours plays. Every text handed to the bus is well-formed UTF-8. ActionInvoked and
// NotificationClosed come back as replies.
#include <map>
#include <string>
#include <vector>

#include "alarms/Notifier.h"

struct DBusConnection;

namespace velmira::alarms {

// What a notification service says it can do, from its capability names.
struct ServerCapabilities {
    bool actions = false, body = false, bodyMarkup = false, sound = false;
    static ServerCapabilities from(const std::vector<std::string>& names);
};

// The summary and body for a service with those capabilities: the body's & < >
// escaped where the service reads markup; without body support the body joined to the summary; without actions
// the line that says dismissing silences.
struct SentText {
    std::string summary, body;
};
SentText textForServer(const NotificationText& text, const ServerCapabilities& server);

class DbusNotifier : public Notifier {
public:
    // Connects to the session bus ($DBUS_SESSION_BUS_ADDRESS), or to the bus at
    // `address`; a notifier without a bus shows nothing and says so once in the log.
    explicit DbusNotifier(const std::string& address = {});
    ~DbusNotifier() override;
    DbusNotifier(const DbusNotifier&) = delete;
    DbusNotifier& operator=(const DbusNotifier&) = delete;

    bool connected() const { return connection_ != nullptr; }
    // The capabilities of the service, asked once per connection.
    const ServerCapabilities& capabilities();
    uint32_t notify(const NotificationText& text) override;
    int descriptor() const override;
    bool dispatch(const ReplyHandler& handler) override;

private:
    bool connect();
    void dropConnection();
    uint32_t send(const std::string& summary, const std::string& body, const std::vector<std::string>& actions,
                  bool suppressSound);
    void close(uint32_t id);

    std::string address_;
    DBusConnection* connection_ = nullptr;
    bool reported_ = false;
    bool haveCapabilities_ = false;
    ServerCapabilities capabilities_;
    std::map<uint32_t, uint32_t> snoozePrompts_;  // second notification -> its announcement
};

}  // namespace velmira::alarms
