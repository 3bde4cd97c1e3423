#include "alarms/DbusNotifier.h"

#include <dbus/dbus.h>

#include "engine/base/log.h"

namespace velmira::alarms {

namespace {

const char* const kService = "org.freedesktop.Notifications";
const char* const kPath = "/org/freedesktop/Notifications";
const char* const kInterface = "org.freedesktop.Notifications";
const char* const kSilenceAction = "silence";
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

}  // namespace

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
    DBusConnection* c = nullptr;
    if (address_.empty()) {
        c = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    } else if ((c = dbus_connection_open_private(address_.c_str(), &error)) && !dbus_bus_register(c, &error)) {
        dbus_connection_close(c);
        dbus_connection_unref(c);
        c = nullptr;
    }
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
    return true;
}

uint32_t DbusNotifier::notify(const NotificationText& text) {
    if (!connect()) return 0;
    DBusMessage* call = dbus_message_new_method_call(kService, kPath, kInterface, "Notify");
    if (!call) return 0;
    const char* app = "Velmira";
    const char* icon = "velmira";
    const char* summary = text.summary.c_str();
    const char* body = text.body.c_str();
    const char* silence = text.silence.c_str();
    dbus_uint32_t replaces = 0;
    dbus_int32_t timeout = -1;  // the service's own choice
    DBusMessageIter args, actions, hints;
    dbus_message_iter_init_append(call, &args);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions);
    dbus_message_iter_append_basic(&actions, DBUS_TYPE_STRING, &kSilenceAction);
    dbus_message_iter_append_basic(&actions, DBUS_TYPE_STRING, &silence);
    dbus_message_iter_close_container(&args, &actions);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
    const char* entry = "velmira";
    const unsigned char urgency = 1;  // normal
    appendHint(&hints, "desktop-entry", DBUS_TYPE_STRING, &entry);
    appendHint(&hints, "urgency", DBUS_TYPE_BYTE, &urgency);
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
        if (!dbus_connection_get_is_connected(connection_)) {
            dbus_connection_unref(connection_);
            connection_ = nullptr;
        }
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

int DbusNotifier::descriptor() const {
    int fd = -1;
    if (connection_ && !dbus_connection_get_unix_fd(connection_, &fd)) fd = -1;
    return fd;
}

bool DbusNotifier::dispatch(const ReplyHandler& handler) {
    if (!connection_) return true;  // nothing to hear; the next notify tries again
    if (!dbus_connection_read_write(connection_, 0)) return false;
    while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
        dbus_uint32_t id = 0;
        if (dbus_message_is_signal(message, kInterface, "ActionInvoked")) {
            const char* action = "";
            if (dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING, &action,
                                      DBUS_TYPE_INVALID) &&
                std::string(action) == kSilenceAction && handler)
                handler(Reply::Silence, id);
        } else if (dbus_message_is_signal(message, kInterface, "NotificationClosed")) {
            // Only the user's dismissal (reason 2) is a reply; an expired bubble is not.
            dbus_uint32_t reason = 0;
            if (dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_UINT32, &reason,
                                      DBUS_TYPE_INVALID) &&
                reason == 2 && handler)
                handler(Reply::Closed, id);
        }
        dbus_message_unref(message);
    }
    return dbus_connection_get_is_connected(connection_);
}

}  // namespace velmira::alarms
