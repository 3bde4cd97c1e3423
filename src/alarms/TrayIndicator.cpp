#include "alarms/TrayIndicator.h"

#include <dbus/dbus.h>
#include <unistd.h>

#include <optional>

#include "alarms/DbusSupport.h"
#include "engine/base/log.h"

namespace velmira::alarms {

namespace {

const char* const kItemInterface = "org.kde.StatusNotifierItem";
const char* const kWatcherName = "org.kde.StatusNotifierWatcher";
const char* const kWatcherPath = "/StatusNotifierWatcher";
const char* const kMenuInterface = "com.canonical.dbusmenu";
const char* const kProperties = "org.freedesktop.DBus.Properties";
const char* const kIntrospectable = "org.freedesktop.DBus.Introspectable";
const int kCallTimeoutMs = 2000;

// Menu rows' ids: the informational rows count from 1.
enum RowId { FirstTime = 1, SeparatorAnswers = 20, SilenceRow, SnoozeRow, OpenRow, TodayRow, SeparatorStop, StopRow };

const char* const kItemXml =
    "<node><interface name='org.kde.StatusNotifierItem'>"
    "<property name='Category' type='s' access='read'/><property name='Id' type='s' access='read'/>"
    "<property name='Title' type='s' access='read'/><property name='Status' type='s' access='read'/>"
    "<property name='WindowId' type='i' access='read'/><property name='IconName' type='s' access='read'/>"
    "<property name='IconPixmap' type='a(iiay)' access='read'/>"
    "<property name='AttentionIconName' type='s' access='read'/>"
    "<property name='OverlayIconName' type='s' access='read'/>"
    "<property name='ToolTip' type='(sa(iiay)ss)' access='read'/>"
    "<property name='ItemIsMenu' type='b' access='read'/><property name='Menu' type='o' access='read'/>"
    "<method name='ContextMenu'><arg type='i' direction='in'/><arg type='i' direction='in'/></method>"
    "<method name='Activate'><arg type='i' direction='in'/><arg type='i' direction='in'/></method>"
    "<method name='SecondaryActivate'><arg type='i' direction='in'/><arg type='i' direction='in'/></method>"
    "<method name='Scroll'><arg type='i' direction='in'/><arg type='s' direction='in'/></method>"
    "<signal name='NewTitle'/><signal name='NewIcon'/><signal name='NewToolTip'/>"
    "<signal name='NewStatus'><arg type='s'/></signal></interface></node>";

const char* const kMenuXml =
    "<node><interface name='com.canonical.dbusmenu'>"
    "<property name='Version' type='u' access='read'/><property name='TextDirection' type='s' access='read'/>"
    "<property name='Status' type='s' access='read'/><property name='IconThemePath' type='as' access='read'/>"
    "<method name='GetLayout'><arg type='i' direction='in'/><arg type='i' direction='in'/>"
    "<arg type='as' direction='in'/><arg type='u' direction='out'/><arg type='(ia{sv}av)' direction='out'/></method>"
    "<method name='GetGroupProperties'><arg type='ai' direction='in'/><arg type='as' direction='in'/>"
    "<arg type='a(ia{sv})' direction='out'/></method>"
    "<method name='GetProperty'><arg type='i' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='v' direction='out'/></method>"
    "<method name='Event'><arg type='i' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='v' direction='in'/><arg type='u' direction='in'/></method>"
    "<method name='EventGroup'><arg type='a(isvu)' direction='in'/><arg type='ai' direction='out'/></method>"
    "<method name='AboutToShow'><arg type='i' direction='in'/><arg type='b' direction='out'/></method>"
    "<method name='AboutToShowGroup'><arg type='ai' direction='in'/><arg type='ai' direction='out'/>"
    "<arg type='ai' direction='out'/></method>"
    "<signal name='ItemsPropertiesUpdated'><arg type='a(ia{sv})'/><arg type='a(ia{sv})'/></signal>"
    "<signal name='LayoutUpdated'><arg type='u'/><arg type='i'/></signal></interface></node>";

void appendBasicVariant(DBusMessageIter* iter, int type, const void* value) {
    const char signature[2] = {static_cast<char>(type), 0};
    DBusMessageIter variant;
    dbus_message_iter_open_container(iter, DBUS_TYPE_VARIANT, signature, &variant);
    if (type == DBUS_TYPE_STRING) appendText(&variant, *static_cast<const std::string*>(value));
    else dbus_message_iter_append_basic(&variant, type, value);
    dbus_message_iter_close_container(iter, &variant);
}

void appendStringVariant(DBusMessageIter* iter, const std::string& value) {
    appendBasicVariant(iter, DBUS_TYPE_STRING, &value);
}

}  // namespace

struct TrayRow {
    int id;
    std::string label;
    bool separator = false, enabled = true, visible = true;
    std::optional<TrayAction> action;
};

TrayIndicator::TrayIndicator(StateSource state, ActionHandler act, const std::string& address)
    : state_(std::move(state)), act_(std::move(act)) {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* c = openSessionBus(address, &error);
    if (!c) {
        ve::log("Alarms: no session bus for the tray indicator (%s)", error.message ? error.message : "");
        dbus_error_free(&error);
        return;
    }
    dbus_connection_set_exit_on_disconnect(c, FALSE);
    connection_ = c;
    name_ = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1";
    dbus_bus_request_name(c, name_.c_str(), DBUS_NAME_FLAG_DO_NOT_QUEUE, &error);
    if (dbus_error_is_set(&error)) {
        ve::log("Alarms: the tray name %s is not ours (%s)", name_.c_str(), error.message);
        dbus_error_free(&error);
        name_ = dbus_bus_get_unique_name(c);
    }
    // A tray host that starts later announces itself by taking the watcher's name.
    dbus_bus_add_match(c,
                       "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                       "member='NameOwnerChanged',arg0='org.kde.StatusNotifierWatcher'",
                       nullptr);
    const TrayState now = state_();
    shownTooltip_ = now.title + "\n" + now.tooltip;
    registerWithHost();
}

TrayIndicator::~TrayIndicator() {
    if (!connection_) return;
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
}

int TrayIndicator::descriptor() const {
    int fd = -1;
    if (connection_ && !dbus_connection_get_unix_fd(connection_, &fd)) fd = -1;
    return fd;
}

void TrayIndicator::registerWithHost() {
    DBusMessage* call =
        dbus_message_new_method_call(kWatcherName, kWatcherPath, kWatcherName, "RegisterStatusNotifierItem");
    if (!call) return;
    DBusMessageIter args;
    dbus_message_iter_init_append(call, &args);
    appendText(&args, name_);
    dbus_message_set_auto_start(call, FALSE);
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection_, call, kCallTimeoutMs, &error);
    dbus_message_unref(call);
    registered_ = reply != nullptr;
    if (reply) {
        dbus_message_unref(reply);
        ve::log("Alarms: the tray indicator is shown");
    } else {
        ve::log("Alarms: no tray host on this desktop; the tray indicator waits for one (%s)",
                error.message ? error.message : "");
        dbus_error_free(&error);
    }
}

std::vector<TrayRow> TrayIndicator::rows(const TrayState& s) const {
    std::vector<TrayRow> out;
    int id = FirstTime;
    for (const auto& t : s.times) out.push_back({id++, t, false, false, true, std::nullopt});
    out.push_back({SeparatorAnswers, "", true, true, true, std::nullopt});
    out.push_back({SilenceRow, s.silence, false, true, s.canSilence, TrayAction::Silence});
    out.push_back({SnoozeRow, s.snooze, false, true, s.canSnooze, TrayAction::Snooze});
    out.push_back({OpenRow, s.open, false, true, true, TrayAction::Open});
    out.push_back({TodayRow, s.silencedToday ? s.resume : s.silenceToday, false, true, true,
                   s.silencedToday ? TrayAction::Resume : TrayAction::SilenceToday});
    out.push_back({SeparatorStop, "", true, true, true, std::nullopt});
    out.push_back({StopRow, s.stop, false, true, true, TrayAction::Stop});
    return out;
}

bool TrayIndicator::dispatch() {
    if (!connection_) return true;
    if (!dbus_connection_read_write(connection_, 0)) return false;
    while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
        handle(message);
        dbus_message_unref(message);
    }
    return dbus_connection_get_is_connected(connection_);
}

void TrayIndicator::refresh() {
    if (!connection_) return;
    const TrayState s = state_();
    const std::string tooltip = s.title + "\n" + s.tooltip;
    if (tooltip != shownTooltip_) {
        shownTooltip_ = tooltip;
        emit(kItemPath, kItemInterface, "NewToolTip");
    }
    std::string menu;
    for (const auto& r : rows(s)) menu += r.label + (r.visible ? "+" : "-") + "\n";
    if (menu != shownMenu_) {
        if (!shownMenu_.empty()) {
            ++revision_;
            DBusMessage* signal = dbus_message_new_signal(kMenuPath, kMenuInterface, "LayoutUpdated");
            dbus_uint32_t revision = revision_;
            dbus_int32_t parent = 0;
            dbus_message_append_args(signal, DBUS_TYPE_UINT32, &revision, DBUS_TYPE_INT32, &parent, DBUS_TYPE_INVALID);
            dbus_connection_send(connection_, signal, nullptr);
            dbus_message_unref(signal);
        }
        shownMenu_ = menu;
    }
    dbus_connection_flush(connection_);
}

void TrayIndicator::emit(const char* path, const char* interface, const char* name) {
    DBusMessage* signal = dbus_message_new_signal(path, interface, name);
    if (!signal) return;
    dbus_connection_send(connection_, signal, nullptr);
    dbus_message_unref(signal);
}

void TrayIndicator::handle(DBusMessage* message) {
    if (dbus_message_is_signal(message, "org.freedesktop.DBus", "NameOwnerChanged")) {
        const char *name = "", *from = "", *to = "";
        if (dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &from,
                                  DBUS_TYPE_STRING, &to, DBUS_TYPE_INVALID) &&
            std::string(name) == kWatcherName) {
            if (*to) registerWithHost();
            else registered_ = false;
        }
        return;
    }
    if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL) return;
    const char* path = dbus_message_get_path(message);
    DBusMessage* reply = nullptr;
    if (path && std::string(path) == kItemPath) handleItem(message, &reply);
    else if (path && std::string(path) == kMenuPath) handleMenu(message, &reply);
    if (!reply) reply = dbus_message_new_error(message, DBUS_ERROR_UNKNOWN_METHOD, "no such method here");
    if (!dbus_message_get_no_reply(message)) dbus_connection_send(connection_, reply, nullptr);
    dbus_message_unref(reply);
    dbus_connection_flush(connection_);
}

// Properties.Get / GetAll for an object whose properties `one` appends by name.
static DBusMessage* propertiesReply(DBusMessage* message, const char* interface,
                                    const std::vector<const char*>& names,
                                    const std::function<bool(DBusMessageIter*, const std::string&)>& one) {
    if (dbus_message_is_method_call(message, kProperties, "Get")) {
        const char *iface = "", *name = "";
        if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &iface, DBUS_TYPE_STRING, &name,
                                   DBUS_TYPE_INVALID))
            return dbus_message_new_error(message, DBUS_ERROR_INVALID_ARGS, "Get takes (ss)");
        DBusMessage* reply = dbus_message_new_method_return(message);
        DBusMessageIter args;
        dbus_message_iter_init_append(reply, &args);
        if (std::string(iface) == interface && one(&args, name)) return reply;
        dbus_message_unref(reply);
        return dbus_message_new_error(message, DBUS_ERROR_UNKNOWN_PROPERTY, name);
    }
    if (dbus_message_is_method_call(message, kProperties, "GetAll")) {
        DBusMessage* reply = dbus_message_new_method_return(message);
        DBusMessageIter args, dict, entry;
        dbus_message_iter_init_append(reply, &args);
        dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &dict);
        for (const char* n : names) {
            dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
            dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &n);
            one(&entry, n);
            dbus_message_iter_close_container(&dict, &entry);
        }
        dbus_message_iter_close_container(&args, &dict);
        return reply;
    }
    return nullptr;
}

static DBusMessage* introspection(DBusMessage* message, const char* xml) {
    DBusMessage* reply = dbus_message_new_method_return(message);
    dbus_message_append_args(reply, DBUS_TYPE_STRING, &xml, DBUS_TYPE_INVALID);
    return reply;
}

bool TrayIndicator::itemProperty(DBusMessageIter* iter, const std::string& name) {
    const TrayState s = state_();
    if (name == "Category") appendStringVariant(iter, "ApplicationStatus");
    else if (name == "Id") appendStringVariant(iter, "velmira");
    else if (name == "Title") appendStringVariant(iter, s.title);
    else if (name == "Status") appendStringVariant(iter, "Active");
    else if (name == "IconName") appendStringVariant(iter, "velmira");
    else if (name == "AttentionIconName" || name == "OverlayIconName") appendStringVariant(iter, "");
    else if (name == "WindowId") {
        dbus_int32_t none = 0;
        appendBasicVariant(iter, DBUS_TYPE_INT32, &none);
    } else if (name == "ItemIsMenu") {
        dbus_bool_t no = FALSE;  // a click opens the window; the menu is on the other button
        appendBasicVariant(iter, DBUS_TYPE_BOOLEAN, &no);
    } else if (name == "Menu") {
        const char* path = kMenuPath;
        appendBasicVariant(iter, DBUS_TYPE_OBJECT_PATH, &path);
    } else if (name == "IconPixmap") {
        DBusMessageIter variant, pixmaps;
        dbus_message_iter_open_container(iter, DBUS_TYPE_VARIANT, "a(iiay)", &variant);
        dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "(iiay)", &pixmaps);
        dbus_message_iter_close_container(&variant, &pixmaps);
        dbus_message_iter_close_container(iter, &variant);
    } else if (name == "ToolTip") {
        DBusMessageIter variant, tip, pixmaps;
        dbus_message_iter_open_container(iter, DBUS_TYPE_VARIANT, "(sa(iiay)ss)", &variant);
        dbus_message_iter_open_container(&variant, DBUS_TYPE_STRUCT, nullptr, &tip);
        appendText(&tip, "velmira");
        dbus_message_iter_open_container(&tip, DBUS_TYPE_ARRAY, "(iiay)", &pixmaps);
        dbus_message_iter_close_container(&tip, &pixmaps);
        appendText(&tip, s.title);
        appendText(&tip, s.tooltip);
        dbus_message_iter_close_container(&variant, &tip);
        dbus_message_iter_close_container(iter, &variant);
    } else {
        return false;
    }
    return true;
}

void TrayIndicator::handleItem(DBusMessage* message, DBusMessage** reply) {
    if (dbus_message_is_method_call(message, kIntrospectable, "Introspect")) {
        *reply = introspection(message, kItemXml);
    } else if (dbus_message_is_method_call(message, kItemInterface, "Activate")) {
        if (act_) act_(TrayAction::Open);
        *reply = dbus_message_new_method_return(message);
    } else if (dbus_message_is_method_call(message, kItemInterface, "ContextMenu") ||
               dbus_message_is_method_call(message, kItemInterface, "SecondaryActivate") ||
               dbus_message_is_method_call(message, kItemInterface, "Scroll")) {
        *reply = dbus_message_new_method_return(message);
    } else {
        *reply = propertiesReply(message, kItemInterface,
                                 {"Category", "Id", "Title", "Status", "WindowId", "IconName", "IconPixmap",
                                  "AttentionIconName", "OverlayIconName", "ToolTip", "ItemIsMenu", "Menu"},
                                 [this](DBusMessageIter* i, const std::string& n) { return itemProperty(i, n); });
    }
}

bool TrayIndicator::menuProperty(DBusMessageIter* iter, const std::string& name) {
    if (name == "Version") {
        dbus_uint32_t version = 3;
        appendBasicVariant(iter, DBUS_TYPE_UINT32, &version);
    } else if (name == "TextDirection") {
        appendStringVariant(iter, "ltr");
    } else if (name == "Status") {
        appendStringVariant(iter, "normal");
    } else if (name == "IconThemePath") {
        DBusMessageIter variant, list;
        dbus_message_iter_open_container(iter, DBUS_TYPE_VARIANT, "as", &variant);
        dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "s", &list);
        dbus_message_iter_close_container(&variant, &list);
        dbus_message_iter_close_container(iter, &variant);
    } else {
        return false;
    }
    return true;
}

namespace {

void appendProperty(DBusMessageIter* dict, const char* key, const std::string* text, const dbus_bool_t* flag) {
    DBusMessageIter entry;
    dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
    if (text) appendStringVariant(&entry, *text);
    else appendBasicVariant(&entry, DBUS_TYPE_BOOLEAN, flag);
    dbus_message_iter_close_container(dict, &entry);
}

// A row's properties: its label (or separator type), enabled, visible.
void appendRowProperties(DBusMessageIter* item, const TrayRow& r) {
    DBusMessageIter props;
    dbus_message_iter_open_container(item, DBUS_TYPE_ARRAY, "{sv}", &props);
    const dbus_bool_t enabled = r.enabled, visible = r.visible;
    if (r.separator) {
        const std::string type = "separator";
        appendProperty(&props, "type", &type, nullptr);
    } else {
        appendProperty(&props, "label", &r.label, nullptr);
    }
    appendProperty(&props, "enabled", nullptr, &enabled);
    appendProperty(&props, "visible", nullptr, &visible);
    dbus_message_iter_close_container(item, &props);
}

}  // namespace

void TrayIndicator::appendLayout(DBusMessageIter* iter, int parent) {
    // (ia{sv}av): the root with every row as its child, or one row alone.
    const std::vector<TrayRow> all = rows(state_());
    auto appendRow = [](DBusMessageIter* into, const TrayRow& r) {
        DBusMessageIter item, children;
        dbus_int32_t id = r.id;
        dbus_message_iter_open_container(into, DBUS_TYPE_STRUCT, nullptr, &item);
        dbus_message_iter_append_basic(&item, DBUS_TYPE_INT32, &id);
        appendRowProperties(&item, r);
        dbus_message_iter_open_container(&item, DBUS_TYPE_ARRAY, "v", &children);
        dbus_message_iter_close_container(&item, &children);
        dbus_message_iter_close_container(into, &item);
    };
    for (const auto& r : all)
        if (r.id == parent) return appendRow(iter, r);
    DBusMessageIter root, props, children, variant;
    dbus_int32_t id = 0;
    dbus_message_iter_open_container(iter, DBUS_TYPE_STRUCT, nullptr, &root);
    dbus_message_iter_append_basic(&root, DBUS_TYPE_INT32, &id);
    dbus_message_iter_open_container(&root, DBUS_TYPE_ARRAY, "{sv}", &props);
    const std::string submenu = "submenu";
    appendProperty(&props, "children-display", &submenu, nullptr);
    dbus_message_iter_close_container(&root, &props);
    dbus_message_iter_open_container(&root, DBUS_TYPE_ARRAY, "v", &children);
    for (const auto& r : all) {
        dbus_message_iter_open_container(&children, DBUS_TYPE_VARIANT, "(ia{sv}av)", &variant);
        appendRow(&variant, r);
        dbus_message_iter_close_container(&children, &variant);
    }
    dbus_message_iter_close_container(&root, &children);
    dbus_message_iter_close_container(iter, &root);
}

void TrayIndicator::clicked(int id) {
    for (const auto& r : rows(state_()))
        if (r.id == id && r.action && r.visible && act_) act_(*r.action);
}

void TrayIndicator::handleMenu(DBusMessage* message, DBusMessage** reply) {
    if (dbus_message_is_method_call(message, kIntrospectable, "Introspect")) {
        *reply = introspection(message, kMenuXml);
    } else if (dbus_message_is_method_call(message, kMenuInterface, "GetLayout")) {
        DBusMessageIter args;
        dbus_int32_t parent = 0;
        if (dbus_message_iter_init(message, &args) && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_INT32)
            dbus_message_iter_get_basic(&args, &parent);
        *reply = dbus_message_new_method_return(message);
        DBusMessageIter out;
        dbus_message_iter_init_append(*reply, &out);
        dbus_uint32_t revision = revision_;
        dbus_message_iter_append_basic(&out, DBUS_TYPE_UINT32, &revision);
        appendLayout(&out, parent);
    } else if (dbus_message_is_method_call(message, kMenuInterface, "Event")) {
        DBusMessageIter args;
        dbus_int32_t id = 0;
        const char* event = "";
        if (dbus_message_iter_init(message, &args) && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_INT32) {
            dbus_message_iter_get_basic(&args, &id);
            if (dbus_message_iter_next(&args) && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRING)
                dbus_message_iter_get_basic(&args, &event);
        }
        *reply = dbus_message_new_method_return(message);
        if (std::string(event) == "clicked") clicked(id);
    } else if (dbus_message_is_method_call(message, kMenuInterface, "EventGroup")) {
        DBusMessageIter args, list, event;
        if (dbus_message_iter_init(message, &args) && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_ARRAY) {
            dbus_message_iter_recurse(&args, &list);
            while (dbus_message_iter_get_arg_type(&list) == DBUS_TYPE_STRUCT) {
                dbus_message_iter_recurse(&list, &event);
                dbus_int32_t id = 0;
                const char* name = "";
                dbus_message_iter_get_basic(&event, &id);
                if (dbus_message_iter_next(&event) && dbus_message_iter_get_arg_type(&event) == DBUS_TYPE_STRING)
                    dbus_message_iter_get_basic(&event, &name);
                if (std::string(name) == "clicked") clicked(id);
                dbus_message_iter_next(&list);
            }
        }
        *reply = dbus_message_new_method_return(message);
        DBusMessageIter out, errors;
        dbus_message_iter_init_append(*reply, &out);
        dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY, "i", &errors);
        dbus_message_iter_close_container(&out, &errors);
    } else if (dbus_message_is_method_call(message, kMenuInterface, "AboutToShow")) {
        *reply = dbus_message_new_method_return(message);
        dbus_bool_t update = FALSE;
        dbus_message_append_args(*reply, DBUS_TYPE_BOOLEAN, &update, DBUS_TYPE_INVALID);
    } else if (dbus_message_is_method_call(message, kMenuInterface, "AboutToShowGroup")) {
        *reply = dbus_message_new_method_return(message);
        DBusMessageIter out, a, b;
        dbus_message_iter_init_append(*reply, &out);
        dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY, "i", &a);
        dbus_message_iter_close_container(&out, &a);
        dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY, "i", &b);
        dbus_message_iter_close_container(&out, &b);
    } else if (dbus_message_is_method_call(message, kMenuInterface, "GetGroupProperties")) {
        // The properties of the rows asked for (all of them; hosts filter by name).
        std::vector<int> ids;
        DBusMessageIter args, list;
        if (dbus_message_iter_init(message, &args) && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_ARRAY) {
            dbus_message_iter_recurse(&args, &list);
            while (dbus_message_iter_get_arg_type(&list) == DBUS_TYPE_INT32) {
                dbus_int32_t id = 0;
                dbus_message_iter_get_basic(&list, &id);
                ids.push_back(id);
                dbus_message_iter_next(&list);
            }
        }
        *reply = dbus_message_new_method_return(message);
        DBusMessageIter out, items, item;
        dbus_message_iter_init_append(*reply, &out);
        dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY, "(ia{sv})", &items);
        for (const auto& r : rows(state_())) {
            bool wanted = ids.empty();
            for (int id : ids) wanted = wanted || id == r.id;
            if (!wanted) continue;
            dbus_int32_t id = r.id;
            dbus_message_iter_open_container(&items, DBUS_TYPE_STRUCT, nullptr, &item);
            dbus_message_iter_append_basic(&item, DBUS_TYPE_INT32, &id);
            appendRowProperties(&item, r);
            dbus_message_iter_close_container(&items, &item);
        }
        dbus_message_iter_close_container(&out, &items);
    } else {
        *reply = propertiesReply(message, kMenuInterface, {"Version", "TextDirection", "Status", "IconThemePath"},
                                 [this](DBusMessageIter* i, const std::string& n) { return menuProperty(i, n); });
    }
}

}  // namespace velmira::alarms
