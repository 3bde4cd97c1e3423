#pragma once
// The alarm service's presence on the desktop: a StatusNotifierItem on the session bus
// (org.kde.StatusNotifierItem, registered with the tray host's
// org.kde.StatusNotifierWatcher) with a tooltip, and its menu over
// com.canonical.dbusmenu. It knows nothing of prayers: what it shows comes from a
// state source, what is clicked goes to an action handler. Where no tray host runs it
// waits quietly and registers when one appears.
#include <functional>
#include <string>
#include <vector>

struct DBusConnection;
struct DBusMessage;
struct DBusMessageIter;

namespace velmira::alarms {

struct TrayState {
    std::string title;                // the item's title and the tooltip's heading
    std::string tooltip;              // the tooltip's text
    std::vector<std::string> times;   // informational rows (today's prayer times)
    std::string silence, snooze;      // the answers to a sounding alarm, shown while they apply
    bool canSilence = false, canSnooze = false;
    std::string open;                 // opens the window (also the item's activation)
    std::string silenceToday, resume; // the one shown depends on silencedToday
    bool silencedToday = false;
    std::string stop;                 // ends the service
};

enum class TrayAction { Open, Silence, Snooze, SilenceToday, Resume, Stop };
struct TrayRow;

class TrayIndicator {
public:
    using StateSource = std::function<TrayState()>;
    using ActionHandler = std::function<void(TrayAction)>;

    // Connects to the session bus (or the bus at `address`) and registers with the
    // tray host when there is one.
    TrayIndicator(StateSource state, ActionHandler act, const std::string& address = {});
    ~TrayIndicator();
    TrayIndicator(const TrayIndicator&) = delete;
    TrayIndicator& operator=(const TrayIndicator&) = delete;

    bool connected() const { return connection_ != nullptr; }
    // A tray host has taken the item.
    bool registered() const { return registered_; }
    // Readable when calls arrive; -1 without a bus.
    int descriptor() const;
    // Answers the calls that arrived (and registers when a host appeared); false when
    // the bus is gone.
    bool dispatch();
    // The state may have changed: the host is told when the tooltip or the menu did.
    void refresh();

    static constexpr const char* kItemPath = "/StatusNotifierItem";
    static constexpr const char* kMenuPath = "/MenuBar";

private:
    std::vector<TrayRow> rows(const TrayState& state) const;
    void registerWithHost();
    void handle(DBusMessage* message);
    void handleItem(DBusMessage* message, DBusMessage** reply);
    void handleMenu(DBusMessage* message, DBusMessage** reply);
    bool itemProperty(DBusMessageIter* iter, const std::string& name);
    bool menuProperty(DBusMessageIter* iter, const std::string& name);
    void appendLayout(DBusMessageIter* iter, int parent);
    void clicked(int id);
    void emit(const char* path, const char* interface, const char* name);

    StateSource state_;
    ActionHandler act_;
    DBusConnection* connection_ = nullptr;
    std::string name_;
    bool registered_ = false;
    unsigned revision_ = 1;
    std::string shownMenu_, shownTooltip_;
};

}  // namespace velmira::alarms
