#pragma once
// Where announcements go: the desktop's notification service (DbusNotifier), or a
// recording notifier that keeps them (tests, measurements).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "alarms/AlarmTexts.h"

namespace velmira::alarms {

class Notifier {
public:
    // The answers to an announcement: its silence or snooze button, the notification
    // itself clicked (open the window), or dismissed by the user.
    enum class Reply { Silence, Snooze, Open, Closed };
    using ReplyHandler = std::function<void(Reply, uint32_t id)>;

    virtual ~Notifier() = default;
    // Shows the notification with its buttons; its id, 0 when it could not be shown.
    virtual uint32_t notify(const NotificationText& text) = 0;
    // A descriptor that becomes readable when replies arrive; -1 when there is none.
    virtual int descriptor() const { return -1; }
    // Hands the replies that arrived to the handler; false when the service is gone
    // (the session ended).
    virtual bool dispatch(const ReplyHandler& handler) { return true; }
};

// Keeps every notification; replies are given by the test.
class RecordingNotifier : public Notifier {
public:
    uint32_t notify(const NotificationText& text) override {
        shown.push_back(text);
        return static_cast<uint32_t>(shown.size());
    }
    std::vector<NotificationText> shown;
};

}  // namespace velmira::alarms
