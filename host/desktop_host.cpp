#include "host/desktop_host.h"

#include <SDL.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/base/log.h"
#include "engine/scene/director.h"
#include "engine/services/clock.h"
#include "engine/services/config.h"
#include "engine/services/file_utils.h"
#include "engine/services/http_client.h"
#include "engine/services/user_default.h"
#include "engine/services/user_dirs.h"
#include "host/external_storage.h"
#include "host/web_pages.h"

namespace host {

namespace fs = std::filesystem;

struct DesktopHost::Fields {
    const rapidjson::Value& v;
    std::string text(const char* key) const {
        auto m = v.FindMember(key);
        return m != v.MemberEnd() && m->value.IsString() ? std::string(m->value.GetString(), m->value.GetStringLength())
                                                         : std::string();
    }
    double number(const char* key) const {
        auto m = v.FindMember(key);
        if (m == v.MemberEnd()) return 0;
        if (m->value.IsNumber()) return m->value.GetDouble();
        if (m->value.IsString()) return std::atof(m->value.GetString());
        return 0;
    }
    std::vector<std::string> texts(const char* key) const {
        std::vector<std::string> out;
        auto m = v.FindMember(key);
        if (m != v.MemberEnd() && m->value.IsArray())
            for (auto& e : m->value.GetArray())
                if (e.IsString()) out.emplace_back(e.GetString(), e.GetStringLength());
        return out;
    }
};

namespace {

const char* const kString = "Ljava/lang/String;";

std::string argText(const std::vector<ve::HostValue>& args, size_t i) {
    if (i < args.size())
        if (auto* s = std::get_if<std::string>(&args[i])) return *s;
    return {};
}

int argInt(const std::vector<ve::HostValue>& args, size_t i) {
    if (i < args.size())
        if (auto* n = std::get_if<int32_t>(&args[i])) return *n;
    return 0;
}

float argFloat(const std::vector<ve::HostValue>& args, size_t i) {
    if (i < args.size())
        if (auto* f = std::get_if<float>(&args[i])) return *f;
    return 0;
}

std::string localStamp(const char* format) {
    std::tm tm = ve::Clock::instance().localTime();
    char text[64];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

// A relative folder below the gallery: no absolute path, no "..".
bool isPlainRelative(const std::string& folder) {
    if (folder.empty()) return true;
    fs::path p(folder);
    if (p.is_absolute()) return false;
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

double haversineMetres(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kEarthRadius = 6371008.8;  // mean radius, metres
    constexpr double kRad = M_PI / 180;
    double dLat = (lat2 - lat1) * kRad, dLon = (lon2 - lon1) * kRad;
    double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
               std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(a)));
}

ve::NativeMethods* native(const char* what) {
    ve::NativeMethods* m = ve::nativeMethods();
    if (!m) ve::log("Host: no native methods registered to answer %s", what);
    return m;
}

}  // namespace

std::string DesktopHost::galleryFolder() {
    defineSettings();
    std::string configured = ve::Config::instance().get("gallery.folder");
    return configured.empty() ? ve::userDirectory("PICTURES", "Pictures") + "/Velmira" : configured;
}

std::string DesktopHost::analyticsLogPath() { return ve::FileUtils::instance().writablePath() + "analytics.log"; }
std::string DesktopHost::alarmRequestPath() { return ve::FileUtils::instance().writablePath() + "alarm-request.json"; }

DesktopHost::DesktopHost() {
    defineSettings();
    defineMethods();
}

DesktopHost::~DesktopHost() {
    if (installed_ && ve::nativeHost() == this) ve::setNativeHost(nullptr);
}

void DesktopHost::install() {
    ve::setNativeHost(this);
    installed_ = true;
}

void DesktopHost::followDesktopAppearance() {
    appearance_.start([](int scheme) {
        if (ve::NativeMethods* m = ve::nativeMethods()) m->nativeSaveToUserDefaultInteger("desktopColorScheme", scheme);
    });
}

std::optional<ve::HostValue> DesktopHost::callStaticMethod(const std::string& className, const std::string& method,
                                                           const std::string& signature,
                                                           const std::vector<ve::HostValue>& args) {
    std::map<std::string, Method>* table = nullptr;
    if (className == ve::hostBridgeClass()) table = &bridge_;
    else if (className == ve::hostActivityClass()) table = &activity_;
    if (!table) return std::nullopt;
    auto it = table->find(method + " " + signature);
    if (it == table->end()) return std::nullopt;
    return it->second(args);
}

void DesktopHost::update(double dt) {
    opener_.poll();
    FileChoice choice;
    if (chooser_.collect(&choice)) {
        if (auto* m = native("a file choice")) {
            if (choice.outcome == FileChoice::Chosen) m->standardDelegateResponse(1, "sound_file", choice.path);
            else m->standardDelegateResponse(0, choice.outcome == FileChoice::Cancelled ? "cancelled" : "no_chooser",
                                             choice.chooser);
        }
    }
    location_.update(dt);
    compass_.update(dt);
    auto due = std::move(due_);
    due_.clear();
    for (auto& answer : due) answer();
}

double DesktopHost::secondsToNextUpdate() const {
    if (!due_.empty()) return 0;
    // A position on its way and a program being opened are looked at a few times a second.
    const double polled = location_.pending() || opener_.running() > 0 || chooser_.pending()
                              ? 0.05
                              : std::numeric_limits<double>::infinity();
    return std::min(polled, compass_.secondsToNextReading());
}

void DesktopHost::later(std::function<void()> answer) { due_.push_back(std::move(answer)); }

// Every address handed to the opener is a web link (http, https, mailto): anything else
// (file://, javascript:, a path, a page setting gone wrong) is not opened and the caller
// hears it failed. The one file the host opens, a saved card, goes to the opener itself.
void DesktopHost::open(const std::string& target, std::function<void(bool)> done) {
    if (!isWebLink(target)) {
        ve::log("Host: not opened, not a web link: %s", target.empty() ? "(empty)" : ve::maskedUrl(target).c_str());
        if (done) later([done] { done(false); });
        return;
    }
    opener_.open(target, std::move(done));
}

void DesktopHost::openLink(const std::string& url) { open(url); }

// Opens a share page; the outcome goes back as a social response (the direct share
// calls) or a standard response to the current delegate (the share actions).
void DesktopHost::share(const std::string& page, bool bySocialResponse) {
    auto report = [this, bySocialResponse](bool ok) {
        later([ok, bySocialResponse] {
            if (auto* m = native("a share")) {
                std::string text = ok ? "shared" : "the share page could not be opened";
                if (bySocialResponse) m->socialResponse(ok ? 1 : 0, text);
                else m->standardDelegateResponse(ok ? 1 : 0, text, "");
            }
        });
    };
    if (!isWebLink(page)) {
        ve::log("Host: the share page setting is not a web link");
        report(false);
        return;
    }
    open(page, report);
}

namespace {
// The program's window, when one is open.
SDL_Window* programWindow() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
    if (SDL_Window* w = SDL_GetKeyboardFocus()) return w;
    return SDL_GetMouseFocus();
}
}  // namespace

void DesktopHost::vibrate(float seconds) {
    ve::log("Vibration %.1f s", seconds);
    if (vibrate_) {
        vibrate_(seconds);
    } else if (SDL_Window* w = programWindow()) {
        SDL_FlashWindow(w, SDL_FLASH_BRIEFLY);  // the desktop's nudge
    }
}

void DesktopHost::copyToClipboard(const std::string& text) {
    if (clipboard_) clipboard_(text);
    else if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text.c_str());
    else ve::log("Host: no clipboard in this session");
}

void DesktopHost::close() {
    ve::log("Host: closing");
    if (close_) {
        close_();
        return;
    }
    ve::UserDefault::instance().flush();
    ve::Director::instance().end();
}

void DesktopHost::analytics(const std::vector<std::string>& fields) {
    std::string line = localStamp("%Y-%m-%dT%H:%M:%S");
    for (auto f : fields) {
        for (auto& c : f)
            if (c == '\t' || c == '\n' || c == '\r') c = ' ';
        line += '\t' + f;
    }
    std::ofstream out(analyticsLogPath(), std::ios::app);
    out << line << '\n';
}

std::string DesktopHost::saveToGallery(const std::string& file, const std::string& folder, const std::string& prefix,
                                       std::string* savedAs) {
    if (!isPlainRelative(folder) || prefix.find('/') != std::string::npos)
        return "the folder or name is not a plain name inside the gallery";
    std::string source = file;
    if (fs::path(file).is_relative()) {
        source = ve::FileUtils::instance().writablePath() + file;
        if (!fs::exists(source)) source = ExternalStorage::resolve(file);
    }
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) return "no such file: " + file;
    fs::path dir = fs::path(galleryFolder()) / folder;
    fs::create_directories(dir, ec);
    std::string base = prefix + localStamp("%Y%m%d_%H%M%S");
    std::string ext = fs::path(source).extension().string();
    fs::path target = dir / (base + ext);
    for (int n = 2; fs::exists(target, ec); ++n) target = dir / (base + "_" + std::to_string(n) + ext);
    fs::copy_file(source, target, ec);
    if (ec) return "could not copy into the gallery: " + ec.message();
    ve::log("Host: saved to the gallery as %s", target.c_str());
    if (savedAs) *savedAs = target.string();
    return {};
}

void DesktopHost::downloadFile(const std::string& url, const std::string& filename) {
    auto target = ExternalStorage::inside(filename);
    if (!target) {
        later([filename] {
            if (auto* m = native("a download")) m->standardDelegateResponse(0, "not a file of the external storage: " + filename, "");
        });
        return;
    }
    auto* request = new ve::HttpRequest();
    request->setUrl(url);
    request->setResponseCallback([path = *target](ve::HttpClient*, ve::HttpResponse* response) {
        auto* m = native("a download");
        if (!m) return;
        if (!response->isSucceed()) {
            m->standardDelegateResponse(0, response->getErrorBuffer(), "");
            return;
        }
        auto& data = response->getResponseData();
        std::error_code ec;
        fs::create_directories(fs::path(path).parent_path(), ec);
        if (ve::FileUtils::instance().writeFile(path, data.data(), data.size())) m->standardDelegateResponse(1, path, "");
        else m->standardDelegateResponse(0, "could not write " + path, "");
    });
    ve::HttpClient::getInstance().send(request);
    request->release();
}

int DesktopHost::callAlarmService() {
    auto& store = ve::UserDefault::instance();
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    auto text = [&](const char* key) {
        if (!store.hasKey(key)) return;
        std::string v = store.getString(key);
        w.Key(key);
        w.String(v.data(), static_cast<rapidjson::SizeType>(v.size()));
    };
    auto integer = [&](const char* key) {
        if (!store.hasKey(key)) return;
        w.Key(key);
        w.Int(store.getInteger(key));
    };
    w.StartObject();
    w.Key("requested");
    std::string stamp = localStamp("%Y-%m-%dT%H:%M:%S%z");
    w.String(stamp.c_str());
    w.Key("store");
    w.StartObject();
    for (auto* k : {"todayPrayersTime", "tomorrowPrayersTime", "todayPrayersUtc", "tomorrowPrayersUtc", "timeZoneId", "fajr_time", "dhuhr_time", "asr_time", "maghrib_time",
                    "isha_time", "location_name", "hijriCalendar", "adhanSoundFile", "fajrSoundFile"})
        text(k);
    for (auto* k : {"fajr", "dhuhr", "asr", "maghrib", "isha", "notifEarlier", "adhanSound", "timeZone", "imsakAlarm",
                    "sahurReminder", "fastingAlarmsEveryDay", "hijriCorrection"})
        integer(k);
    if (store.hasKey("adzanNotif")) {
        w.Key("adzanNotif");
        w.Bool(store.getBool("adzanNotif"));
    }
    for (auto* k : {"latitude", "longitude"}) {
        if (!store.hasKey(k)) continue;
        w.Key(k);
        w.Double(store.getFloat(k));
    }
    w.EndObject();
    w.EndObject();
    bool ok = ve::FileUtils::instance().writeFile(alarmRequestPath(), std::string(buffer.GetString()) + "\n");
    ve::log("Host: alarm service requested; %s", ok ? "the store's prayer times are recorded" : "could not record it");
    return ok ? 1 : 0;
}

void DesktopHost::openMap() {
    std::string places = ve::UserDefault::instance().getString("selected_masjid");
    auto page = mapPage(places);
    if (!page) {
        ve::log("Host: no place to show on the map");
        return;
    }
    open(*page);
}

std::string DesktopHost::handleAction(const std::string& message) {
    rapidjson::Document doc;
    doc.Parse(message.c_str(), message.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        ve::log("Host: an action message that is not a JSON object was ignored");
        return {};
    }
    Fields fields{doc};
    std::string action = fields.text("action");
    auto it = actions_.find(action);
    if (it == actions_.end()) {
        ve::log("Host: no action %s", action.c_str());
        return {};
    }
    return it->second(fields);
}

void DesktopHost::defineMethods() {
    // --- the action channel ---
    actions_["open_url"] = [this](const Fields& f) { openLink(f.text("url")); return std::string(); };
    actions_["share_twitter"] = [this](const Fields& f) {
        share(twitterSharePage(f.text("message")), false);
        return std::string();
    };
    actions_["share_facebook"] = [this](const Fields& f) {
        share(facebookSharePage(f.text("url"), f.text("message")), false);
        return std::string();
    };
    actions_["rate"] = [this](const Fields&) {
        std::string page = ve::Config::instance().isDefined("link.store_page") ? ve::Config::instance().get("link.store_page") : "";
        if (page.empty()) ve::log("Host: no store page is configured (link.store_page)");
        else openLink(page);
        return std::string();
    };
    actions_["check_rate"] = [](const Fields&) {
        ve::log("Host: the desktop keeps no rate reminder");
        return std::string();
    };
    actions_["vibrate"] = [this](const Fields& f) { vibrate(static_cast<float>(f.number("second"))); return std::string(); };
    actions_["create_directory_in_path"] = [](const Fields& f) {
        ExternalStorage::createDirectory(f.text("dir"));
        return std::string();
    };
    actions_["create_directory_in_parent"] = [](const Fields& f) {
        ExternalStorage::createDirectory((fs::path(f.text("parent")) / f.text("dir")).string());
        return std::string();
    };
    actions_["is_file_exist"] = [](const Fields& f) {
        return std::string(ExternalStorage::exists(f.text("file")) ? "true" : "false");
    };
    actions_["get_file_count"] = [](const Fields& f) { return std::to_string(ExternalStorage::fileCount(f.text("dir"))); };
    actions_["delete_folder"] = [](const Fields& f) {
        ExternalStorage::deleteFolder(f.text("dir"));
        return std::string();
    };
    actions_["get_available_disk_space"] = [](const Fields&) {
        return std::to_string(std::min<int64_t>(ExternalStorage::freeMebibytes(), INT_MAX));
    };
    actions_["get_writable_external_path"] = [](const Fields&) { return ExternalStorage::root(); };
    actions_["copy_to_clipboard"] = [this](const Fields& f) {
        copyToClipboard(f.text("data"));
        return std::string();
    };
    actions_["send_email"] = [this](const Fields& f) {
        open(mailPage(f.text("subject"), f.text("body")));
        return std::string();
    };
    actions_["show_share_dialog"] = [this](const Fields& f) {
        open(mailPage(f.text("subject"), f.text("message")));
        return std::string();
    };
    actions_["tell_friend"] = [this](const Fields& f) {
        std::string body = f.text("message");
        std::string extra = f.text("texttoshare");
        if (!extra.empty()) body += (body.empty() ? "" : "\n") + extra;
        open(mailPage(f.text("subject"), body));
        return std::string();
    };
    actions_["play_background_music"] = [](const Fields&) {
        ve::log("Host: the desktop plays no music of its own");
        return std::string();
    };
    actions_["download_save_file"] = [this](const Fields& f) {
        downloadFile(f.text("path"), f.text("filename"));
        return std::string();
    };
    actions_["read_file"] = [](const Fields& f) { return ExternalStorage::read(f.text("filename")).value_or(""); };
    actions_["send_analytics"] = [this](const Fields& f) {
        analytics({"screen", f.text("screen_name")});
        return std::string();
    };
    actions_["send_analytics_event"] = [this](const Fields& f) {
        analytics({"event", f.text("category"), f.text("act"), f.text("label"),
                   std::to_string(static_cast<long long>(f.number("value")))});
        return std::string();
    };
    // A save answers "saved" with the picture's full path, or the reason it failed.
    actions_["save_to_gallery"] = [this](const Fields& f) {
        std::string savedAs;
        std::string error = saveToGallery(f.text("file"), f.text("folder"), f.text("namePrefix"), &savedAs);
        if (!error.empty()) ve::log("Host: gallery: %s", error.c_str());
        later([error, savedAs] {
            if (auto* m = native("a gallery save"))
                m->standardDelegateResponse(error.empty() ? 1 : 0, error.empty() ? "saved" : error, savedAs);
        });
        return std::string();
    };
    // The gallery's own folder (made when missing), never a path from elsewhere.
    actions_["open_gallery_folder"] = [this](const Fields& f) {
        const std::string folder = f.text("folder");
        if (!isPlainRelative(folder)) {
            ve::log("Host: gallery folder not opened: not a plain name inside the gallery");
            return std::string();
        }
        std::error_code ec;
        const fs::path dir = fs::path(galleryFolder()) / folder;
        fs::create_directories(dir, ec);
        open(dir.string());
        return std::string();
    };
    // The desktop's file chooser for one sound file; the answer comes when the user has
    // chosen: 1 "sound_file" and the path, or 0 "cancelled" / "no_chooser".
    actions_["choose_sound_file"] = [this](const Fields& f) {
        if (!chooser_.start(f.text("title"), {f.text("filter"), {"*.mp3", "*.ogg", "*.oga", "*.wav", "*.MP3", "*.OGG", "*.WAV"}}))
            ve::log("Host: a file chooser is already open");
        return std::string();
    };
    actions_["call_save_location_data"] = [](const Fields&) {
        ve::log("Host: location data lives in the store; nothing else to save");
        return std::string();
    };
    auto recordAlarm = [](const Fields& f) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
        f.v.Accept(w);
        std::ofstream out(ve::FileUtils::instance().writablePath() + "alarm-actions.log", std::ios::app);
        out << localStamp("%Y-%m-%dT%H:%M:%S") << '\t' << buffer.GetString() << '\n';
        return std::string();
    };
    actions_["create_alarm"] = recordAlarm;
    actions_["delete_alarm"] = recordAlarm;
    actions_["close_activity"] = [this](const Fields&) {
        close();
        return std::string();
    };
    actions_["is_package_available"] = [](const Fields&) { return std::string("false"); };
    actions_["share_file_dialog"] = [this](const Fields& f) {
        std::string file = f.text("fileuri");
        if (file.compare(0, 7, "file://") == 0) file = file.substr(7);
        std::error_code ec;
        if (file.empty() || file[0] != '/' || !fs::is_regular_file(file, ec)) ve::log("Host: no file to share: %s", file.c_str());
        else opener_.open(file);
        return std::string();
    };
    actions_["get_distance_between"] = [](const Fields& f) {
        double d = haversineMetres(f.number("startLatitude"), f.number("startLongitude"), f.number("endLatitude"),
                                   f.number("endLongitude"));
        return std::to_string(std::llround(d));
    };
    actions_["request_permission"] = [this](const Fields& f) {
        later([type = f.text("permType")] {
            if (auto* m = native("a permission")) m->standardDelegateResponse(1, type, "granted");
        });
        return std::string();
    };
    actions_["request_permissions"] = [this](const Fields& f) {
        std::string types;
        for (auto& t : f.texts("permTypes")) types += (types.empty() ? "" : ",") + t;
        later([types] {
            if (auto* m = native("a permission")) m->standardDelegateResponse(1, types, "granted");
        });
        return std::string();
    };

    // --- static methods of the bridge class ---
    const std::string s = kString;
    bridge_["callNativeFunction (" + s + ")" + s] = [this](const Args& a) { return ve::HostValue(handleAction(argText(a, 0))); };
    bridge_["vibrate (F)V"] = [this](const Args& a) { vibrate(argFloat(a, 0)); return ve::HostValue(); };
    bridge_["openUrl (" + s + ")V"] = [this](const Args& a) { openLink(argText(a, 0)); return ve::HostValue(); };
    bridge_["shareToFacebook (" + s + s + s + s + s + s + ")V"] = [this](const Args& a) {
        share(facebookSharePage(argText(a, 4), argText(a, 0)), true);
        return ve::HostValue();
    };
    bridge_["shareToTwitter (" + s + ")V"] = [this](const Args& a) {
        share(twitterSharePage(argText(a, 0)), true);
        return ve::HostValue();
    };
    auto photoShare = [this](const Args&) {
        later([] {
            if (auto* m = native("a photo share")) m->socialResponse(0, "photo posts cannot be made from the desktop");
        });
        return ve::HostValue();
    };
    bridge_["sharePhotoToFacebook (" + s + s + ")V"] = photoShare;
    bridge_["sharePhotoToTwitter (" + s + s + ")V"] = photoShare;
    bridge_["getWritablePathNewJNI ()" + s] = [](const Args&) { return ve::HostValue(ExternalStorage::root()); };
    bridge_["createDirectoryJNI (" + s + ")Z"] = [](const Args& a) {
        return ve::HostValue(ExternalStorage::createDirectory(argText(a, 0)));
    };
    bridge_["isFileExistJNI (" + s + ")Z"] = [](const Args& a) { return ve::HostValue(ExternalStorage::exists(argText(a, 0))); };
    bridge_["getFileCountInFolderJNI (" + s + ")I"] = [](const Args& a) {
        return ve::HostValue(static_cast<int32_t>(ExternalStorage::fileCount(argText(a, 0))));
    };
    bridge_["deleteFoderJNI (" + s + ")Z"] = [](const Args& a) {
        return ve::HostValue(ExternalStorage::deleteFolder(argText(a, 0)));
    };
    bridge_["getAvailableDiskSpaceJNI ()J"] = [](const Args&) { return ve::HostValue(ExternalStorage::freeMebibytes()); };
    bridge_["shareDialogJNI (" + s + ")V"] = [this](const Args& a) {
        open(mailPage("", argText(a, 0)));
        return ve::HostValue();
    };
    bridge_["enableAccelerometer (I)V"] = [this](const Args& a) {
        compass_.enable(argInt(a, 0));
        return ve::HostValue();
    };
    bridge_["disableAccelerometer (I)V"] = [this](const Args& a) {
        compass_.disable(argInt(a, 0));
        return ve::HostValue();
    };
    bridge_["copyToClipboardJNI (" + s + ")V"] = [this](const Args& a) {
        copyToClipboard(argText(a, 0));
        return ve::HostValue();
    };

    // --- static methods of the activity class ---
    activity_["updateLocationJNI ()" + s] = [this](const Args&) {
        location_.start();
        return ve::HostValue(std::string());
    };
    activity_["callAlarmService ()I"] = [this](const Args&) { return ve::HostValue(static_cast<int32_t>(callAlarmService())); };
    activity_["openMap ()" + s] = [this](const Args&) {
        openMap();
        return ve::HostValue(std::string());
    };
}

}  // namespace host
