#include "alarms/DbusNotifier.h"

#include <dbus/dbus.h>

#include "alarms/DbusSupport.h"
#include "engine/base/log.h"

namespace velmira::alarms {

namespace {

const char* const kService = "org.freedesktop.Notifications";
const char* const kPath = "/org/freedesktop/Notifications";
const char* const kInterface = "org.freedesktop.Notifications";
const char* const kSilenceAction = "silence";
const char* const kSnoozeAction = "snooze";
const char* const kDefaultAction = "default";  // the notification itself clicked
const dbus_uint32_t kDismissedByUser = 2;
const int kReplyTimeoutMs = 5000;

void appendHint(DBusMessageIter* dict, const char* key, int type, const void* value) {
    DBusMessageIter entry, variant;
    const char signature[2] = {static_cast<char>(type), 0};
    dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, signature, &variant);
    dbus_message_iter_append_basic(&variant, type, value);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(dict, &entry);
}

std::string escapeMarkup(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

ServerCapabilities ServerCapabilities::from(const std::vector<std::string>& names) {
    ServerCapabilities c;
    for (const auto& n : names) {
        if (n == "actions") c.actions = true;
        else if (n == "body") c.body = true;
        else if (n == "body-markup") c.bodyMarkup = true;
        else if (n == "sound") c.sound = true;
    }
    return c;
}

SentText textForServer(const NotificationText& text, const ServerCapabilities& server) {
    std::string body = text.body;
    if (!server.actions && text.sounding && !text.closeToSilence.empty())
        body += (body.empty() ? "" : "\n") + text.closeToSilence;
    if (!server.body) return {body.empty() ? text.summary : text.summary + ": " + body, {}};
    return {text.summary, server.bodyMarkup ? escapeMarkup(body) : body};
}

DbusNotifier::DbusNotifier(const std::string& address) : address_(address) { connect(); }

DbusNotifier::~DbusNotifier() {
    if (!connection_) return;
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
}

bool DbusNotifier::connect() {
    if (connection_) return true;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* c = openSessionBus(address_, &error);
    if (!c) {
        if (!reported_) ve::log("Alarms: no session bus for notifications (%s)", error.message ? error.message : "");
        reported_ = true;
        dbus_error_free(&error);
        return false;
    }
    dbus_connection_set_exit_on_disconnect(c, FALSE);
    dbus_bus_add_match(c, "type='signal',interface='org.freedesktop.Notifications'", &error);
    if (dbus_error_is_set(&error)) {
        ve::log("Alarms: the notification replies cannot be followed (%s)", error.message);
        dbus_error_free(&error);
    }
    connection_ = c;
    reported_ = false;
    haveCapabilities_ = false;
    return true;
}

void DbusNotifier::dropConnection() {
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
    connection_ = nullptr;
    snoozePrompts_.clear();
}

const ServerCapabilities& DbusNotifier::capabilities() {
    if (haveCapabilities_ || !connect()) return capabilities_;
    capabilities_ = {};
    DBusMessage* call = dbus_message_new_method_call(kService, kPath, kInterface, "GetCapabilities");
    if (!call) return capabilities_;
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection_, call, kReplyTimeoutMs, &error);
    dbus_message_unref(call);
    if (!reply) {
        // No service yet (it may start on the first Notify): assume the bare minimum
        // and ask again next time.
        dbus_error_free(&error);
        capabilities_.body = true;
        return capabilities_;
    }
    std::vector<std::string> names;
    DBusMessageIter args, list;
    if (dbus_message_iter_init(reply, &args) && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_ARRAY &&
        dbus_message_iter_get_element_type(&args) == DBUS_TYPE_STRING) {
        dbus_message_iter_recurse(&args, &list);
        while (dbus_message_iter_get_arg_type(&list) == DBUS_TYPE_STRING) {
            const char* name = nullptr;
            dbus_message_iter_get_basic(&list, &name);
            names.emplace_back(name ? name : "");
            dbus_message_iter_next(&list);
        }
    }
    dbus_message_unref(reply);
    capabilities_ = ServerCapabilities::from(names);
    haveCapabilities_ = true;
    return capabilities_;
}

uint32_t DbusNotifier::send(const std::string& summary, const std::string& body,
                            const std::vector<std::string>& actionList, bool suppressSound) {
    DBusMessage* call = dbus_message_new_method_call(kService, kPath, kInterface, "Notify");
    if (!call) return 0;
    dbus_uint32_t replaces = 0;
    dbus_int32_t timeout = -1;  // the service's own choice
    DBusMessageIter args, actions, hints;
    dbus_message_iter_init_append(call, &args);
    appendText(&args, "Velmira");
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces);
    appendText(&args, "velmira");
    appendText(&args, summary);
    appendText(&args, body);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions);
    for (const auto& a : actionList) appendText(&actions, a);
    dbus_message_iter_close_container(&args, &actions);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
    const char* entry = "velmira";
    const unsigned char urgency = 1;  // normal
    const dbus_bool_t yes = TRUE;
    appendHint(&hints, "desktop-entry", DBUS_TYPE_STRING, &entry);
    appendHint(&hints, "urgency", DBUS_TYPE_BYTE, &urgency);
    if (suppressSound) appendHint(&hints, "suppress-sound", DBUS_TYPE_BOOLEAN, &yes);
    dbus_message_iter_close_container(&args, &hints);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);

    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection_, call, kReplyTimeoutMs, &error);
    dbus_message_unref(call);
    dbus_uint32_t id = 0;
    if (!reply) {
        ve::log("Alarms: the notification was not shown (%s)", error.message ? error.message : "");
        dbus_error_free(&error);
        if (!dbus_connection_get_is_connected(connection_)) dropConnection();
        return 0;
    }
    if (!dbus_message_get_args(reply, &error, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
        ve::log("Alarms: the notification service answered oddly (%s)", error.message);
        dbus_error_free(&error);
        id = 0;
    }
    dbus_message_unref(reply);
    return id;
}

uint32_t DbusNotifier::notify(const NotificationText& text) {
    if (!connect()) return 0;
    const ServerCapabilities server = capabilities();
    const SentText sent = textForServer(text, server);
    std::vector<std::string> actions;
    if (server.actions) {
        actions = {kDefaultAction, text.open};
        if (text.sounding) actions.insert(actions.end(), {kSilenceAction, text.silence});
        if (!text.snooze.empty()) actions.insert(actions.end(), {kSnoozeAction, text.snooze});
    }
    // The service's own notification sound would play over ours.
    const uint32_t id = send(sent.summary, sent.body, actions, server.sound && text.sounding);
    if (id != 0 && !server.actions && !text.snooze.empty() && connection_) {
        NotificationText promptText;
        promptText.summary = text.snoozeSummary;
        promptText.body = text.snoozeBody;
        const SentText prompt = textForServer(promptText, server);
        if (const uint32_t second = send(prompt.summary, prompt.body, {}, server.sound && text.sounding))
            snoozePrompts_[second] = id;
    }
    return id;
}

void DbusNotifier::close(uint32_t id) {
    if (!connection_) return;
    DBusMessage* call = dbus_message_new_method_call(kService, kPath, kInterface, "CloseNotification");
    if (!call) return;
    dbus_message_append_args(call, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    dbus_message_set_no_reply(call, TRUE);
    dbus_connection_send(connection_, call, nullptr);
    dbus_message_unref(call);
}

int DbusNotifier::descriptor() const {
    int fd = -1;
    if (connection_ && !dbus_connection_get_unix_fd(connection_, &fd)) fd = -1;
    return fd;
}

bool DbusNotifier::dispatch(const ReplyHandler& handler) {
    if (!connection_) return true;  // nothing to hear; the next notify tries again
    if (!dbus_connection_read_write(connection_, 0)) return false;
    // An answer to an announcement settles its snooze prompt as well.
    auto settle = [&](Reply reply, uint32_t announcement) {
        for (auto it = snoozePrompts_.begin(); it != snoozePrompts_.end();) {
            if (it->second != announcement) {
                ++it;
                continue;
            }
            if (reply != Reply::Snooze) close(it->first);
            it = snoozePrompts_.erase(it);
        }
        if (handler) handler(reply, announcement);
    };
    while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
        dbus_uint32_t id = 0;
        if (dbus_message_is_signal(message, kInterface, "ActionInvoked")) {
            const char* action = "";
            if (dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING, &action,
                                      DBUS_TYPE_INVALID)) {
                const std::string key = action;
                if (key == kSilenceAction) settle(Reply::Silence, id);
                else if (key == kSnoozeAction) settle(Reply::Snooze, id);
                else if (key == kDefaultAction) settle(Reply::Open, id);
            }
        } else if (dbus_message_is_signal(message, kInterface, "NotificationClosed")) {
            // Only the user's dismissal is a reply; an expired bubble is not.
            dbus_uint32_t reason = 0;
            if (dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_UINT32, &reason,
                                      DBUS_TYPE_INVALID) &&
                reason == kDismissedByUser) {
                auto prompt = snoozePrompts_.find(id);
                if (prompt != snoozePrompts_.end()) settle(Reply::Snooze, prompt->second);
                else settle(Reply::Closed, id);
            }
        }
        dbus_message_unref(message);
    }
    return dbus_connection_get_is_connected(connection_);
}

}  // namespace velmira::alarms
