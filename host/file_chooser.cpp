#include "host/file_chooser.h"

#include <gio/gio.h>

#include <algorithm>
#include <memory>

#include "engine/base/log.h"
#include "host/bus_connection.h"

namespace host {

namespace {

constexpr guint kLongestWaitSeconds = 30 * 60;  // a chooser left open this long counts as cancelled

struct Wait {
    GMainLoop* loop = nullptr;
    bool answered = false;
    guint32 response = 2;
    std::string uri;
};

void onResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                gpointer data) {
    auto* wait = static_cast<Wait*>(data);
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &wait->response, &results);
    if (GVariant* uris = g_variant_lookup_value(results, "uris", G_VARIANT_TYPE_STRING_ARRAY)) {
        gsize n = 0;
        const gchar** list = g_variant_get_strv(uris, &n);
        if (n > 0) wait->uri = list[0];
        g_free(list);
        g_variant_unref(uris);
    }
    g_variant_unref(results);
    wait->answered = true;
    g_main_loop_quit(wait->loop);
}

// The request object the portal answers on: .../request/SENDER/TOKEN, the sender's
// unique name without its ':' and with '_' for '.'.
std::string requestPath(GDBusConnection* bus, const std::string& token) {
    std::string sender = g_dbus_connection_get_unique_name(bus);
    if (!sender.empty() && sender[0] == ':') sender.erase(0, 1);
    std::replace(sender.begin(), sender.end(), '.', '_');
    return std::string(kDesktopPortalPath) + "/request/" + sender + "/" + token;
}

// A program's standard output when it ends with status 0; nothing when it is not
// installed, failed or was cancelled (status 1).
bool runChooser(const std::vector<std::string>& command, std::string* out, bool* installed) {
    gchar* program = g_find_program_in_path(command[0].c_str());
    *installed = program != nullptr;
    if (!program) return false;
    std::vector<gchar*> argv;
    argv.push_back(program);
    for (size_t i = 1; i < command.size(); ++i) argv.push_back(const_cast<gchar*>(command[i].c_str()));
    argv.push_back(nullptr);
    gchar* output = nullptr;
    gint status = 0;
    GError* error = nullptr;
    const bool ran = g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_STDERR_TO_DEV_NULL, nullptr, nullptr, &output,
                                  nullptr, &status, &error);
    g_free(program);
    if (!ran) {
        ve::log("Host: %s could not be started: %s", command[0].c_str(), error ? error->message : "");
        g_clear_error(&error);
        return false;
    }
    std::string text = output ? output : "";
    g_free(output);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    *out = text;
    return g_spawn_check_wait_status(status, nullptr) && !text.empty();
}

}  // namespace

bool chooseWithPortal(const std::string& title, const FileFilter& filter, FileChoice* choice) {
    GError* error = nullptr;
    GDBusConnection* bus = openBusConnection(G_BUS_TYPE_SESSION, &error);
    if (!bus) {
        g_clear_error(&error);
        return false;
    }
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    Wait wait;
    wait.loop = g_main_loop_new(context, FALSE);

    static std::atomic<unsigned> serial{0};
    const std::string token = "velmira" + std::to_string(++serial);
    std::string path = requestPath(bus, token);
    // Subscribed before the call, so that an answer that comes at once is not missed.
    guint subscription = g_dbus_connection_signal_subscribe(bus, nullptr, "org.freedesktop.portal.Request", "Response",
                                                            path.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                            onResponse, &wait, nullptr);
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
    GVariantBuilder patterns;
    g_variant_builder_init(&patterns, G_VARIANT_TYPE("a(us)"));
    for (const auto& p : filter.patterns) g_variant_builder_add(&patterns, "(us)", 0u, p.c_str());
    GVariantBuilder filters;
    g_variant_builder_init(&filters, G_VARIANT_TYPE("a(sa(us))"));
    g_variant_builder_add(&filters, "(s@a(us))", filter.name.c_str(), g_variant_builder_end(&patterns));
    GVariant* filterList = g_variant_builder_end(&filters);
    g_variant_builder_add(&options, "{sv}", "filters", filterList);
    GVariant* reply = g_dbus_connection_call_sync(
        bus, kDesktopPortal, kDesktopPortalPath, "org.freedesktop.portal.FileChooser", "OpenFile",
        g_variant_new("(ssa{sv})", "", title.c_str(), &options), G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, -1,
        nullptr, &error);
    bool asked = reply != nullptr;
    if (reply) {
        const gchar* handle = nullptr;
        g_variant_get(reply, "(&o)", &handle);
        if (handle && path != handle) {  // an older portal names its own request object
            g_dbus_connection_signal_unsubscribe(bus, subscription);
            path = handle;
            subscription = g_dbus_connection_signal_subscribe(bus, nullptr, "org.freedesktop.portal.Request",
                                                              "Response", path.c_str(), nullptr,
                                                              G_DBUS_SIGNAL_FLAGS_NONE, onResponse, &wait, nullptr);
        }
        g_variant_unref(reply);
        GSource* timeout = g_timeout_source_new_seconds(kLongestWaitSeconds);
        g_source_set_callback(
            timeout, [](gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); return G_SOURCE_REMOVE; },
            wait.loop, nullptr);
        g_source_attach(timeout, context);
        if (!wait.answered) g_main_loop_run(wait.loop);
        g_source_destroy(timeout);
        g_source_unref(timeout);
    } else {
        ve::log("Host: no file chooser portal (%s)", error ? error->message : "");
        g_clear_error(&error);
    }
    g_dbus_connection_signal_unsubscribe(bus, subscription);
    g_main_loop_unref(wait.loop);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    if (!asked) return false;
    choice->chooser = "portal";
    choice->outcome = FileChoice::Cancelled;
    if (wait.answered && wait.response == 0 && !wait.uri.empty()) {
        if (gchar* file = g_filename_from_uri(wait.uri.c_str(), nullptr, nullptr)) {
            choice->outcome = FileChoice::Chosen;
            choice->path = file;
            g_free(file);
        } else {
            ve::log("Host: the chooser's answer is no local file: %s", wait.uri.c_str());
        }
    }
    return true;
}

FileChoice chooseFile(const std::string& title, const FileFilter& filter) {
    FileChoice choice;
    if (chooseWithPortal(title, filter, &choice)) return choice;
    std::string globs;
    for (const auto& p : filter.patterns) globs += (globs.empty() ? "" : " ") + p;
    const std::vector<std::vector<std::string>> programs = {
        {"zenity", "--file-selection", "--title=" + title, "--file-filter=" + filter.name + " | " + globs},
        {"kdialog", "--title", title, "--getopenfilename", g_get_home_dir(), globs + "|" + filter.name},
    };
    for (const auto& command : programs) {
        bool installed = false;
        std::string path;
        const bool chosen = runChooser(command, &path, &installed);
        if (!installed) continue;
        choice.chooser = command[0];
        choice.outcome = chosen ? FileChoice::Chosen : FileChoice::Cancelled;
        if (chosen) choice.path = path;
        return choice;
    }
    choice.outcome = FileChoice::NoChooser;
    return choice;
}

FileChooser::~FileChooser() {
    if (worker_.joinable()) worker_.detach();  // a chooser still open belongs to the user; its answer is dropped
}

bool FileChooser::start(const std::string& title, const FileFilter& filter) {
    if (running_) return false;
    if (worker_.joinable()) worker_.join();
    running_ = true;
    answer_ = std::make_shared<Answer>();
    worker_ = std::thread([answer = answer_, title, filter] {
        answer->choice = chooseFile(title, filter);
        answer->done = true;
    });
    return true;
}

bool FileChooser::collect(FileChoice* choice) {
    if (!running_ || !answer_ || !answer_->done) return false;
    worker_.join();
    *choice = answer_->choice;
    running_ = false;
    return true;
}

}  // namespace host
