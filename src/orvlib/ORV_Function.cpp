#include "orvlib/ORV_Function.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <random>

#include "engine/base/base64.h"
#include "engine/base/json_text.h"
#include "engine/scene/layer.h"
#include "engine/services/audio_engine.h"
#include "engine/services/clock.h"
#include "orvlib/ORV_Bridge.h"

namespace {

// Builds one action message in field order.
class Message {
public:
    explicit Message(const char* action) : text_("{\"action\":" + ORV_Function::jsonString(action)) {}
    Message& text(const char* key, const std::string& value) {
        key_(key);
        text_ += ORV_Function::jsonString(value);
        return *this;
    }
    Message& integer(const char* key, long long value) {
        key_(key);
        text_ += std::to_string(value);
        return *this;
    }
    // A float written with six significant digits, inside quotes.
    Message& numberText(const char* key, float value) {
        key_(key);
        text_ += ORV_Function::jsonString(ORV_Function::to_string(value));
        return *this;
    }
    Message& texts(const char* key, const std::vector<std::string>& values) {
        key_(key);
        text_ += '[';
        for (size_t i = 0; i < values.size(); ++i) {
            if (i) text_ += ',';
            text_ += ORV_Function::jsonString(values[i]);
        }
        text_ += ']';
        return *this;
    }
    std::string send(ORVLib_Delegate* delegate = nullptr) const {
        return ORV_Bridge::getInstance()->callNativeFunction(text_ + "}", delegate);
    }

private:
    void key_(const char* key) {
        text_ += ',';
        text_ += ORV_Function::jsonString(key);
        text_ += ':';
    }
    std::string text_;
};

}  // namespace

std::string ORV_Function::jsonString(const std::string& text) { return ve::jsonQuote(text); }

int ORV_Function::leadingInteger(const std::string& reply) {
    size_t i = 0;
    bool negative = false;
    if (i < reply.size() && (reply[i] == '-' || reply[i] == '+')) negative = reply[i++] == '-';
    long long value = 0;
    bool digits = false;
    for (; i < reply.size() && reply[i] >= '0' && reply[i] <= '9'; ++i) {
        digits = true;
        if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (reply[i] - '0');
    }
    if (!digits) return 0;
    if (negative) return value > static_cast<long long>(INT_MAX) + 1 ? INT_MIN : static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// --- actions ---------------------------------------------------------------------

void ORV_Function::openUrl(std::string url) { Message("open_url").text("url", url).send(); }

void ORV_Function::shareFeedToTwitter(std::string message, SocialDelegate* delegate) {
    Message("share_twitter").text("message", message).send(delegate);
}

void ORV_Function::shareFeedToFacebook(std::string message, std::string name, std::string caption, std::string desc,
                                       std::string url, std::string pictureUrl, SocialDelegate* delegate) {
    Message("share_facebook")
        .text("message", message)
        .text("name", name)
        .text("caption", caption)
        .text("desc", desc)
        .text("url", url)
        .text("picture_url", pictureUrl)
        .send(delegate);
}

void ORV_Function::rate() { Message("rate").send(); }
void ORV_Function::checkForRate() { Message("check_rate").send(); }
void ORV_Function::vibrate(int seconds) { Message("vibrate").integer("second", seconds).send(); }

void ORV_Function::createDirectoryInPath(std::string dir) {
    Message("create_directory_in_path").text("dir", dir).send();
}

void ORV_Function::createDirectoryInParent(std::string dir, std::string parent) {
    Message("create_directory_in_parent").text("parent", parent).text("dir", dir).send();
}

bool ORV_Function::isFileExist(std::string file) {
    return Message("is_file_exist").text("file", file).send() == "true";
}

int ORV_Function::getFileCount(std::string dir) {
    return leadingInteger(Message("get_file_count").text("dir", dir).send());
}

void ORV_Function::deleteFolder(std::string dir) { Message("delete_folder").text("dir", dir).send(); }

int ORV_Function::getAvailableDiskSpace() { return leadingInteger(Message("get_available_disk_space").send()); }

std::string ORV_Function::getWritableExternalPath() { return Message("get_writable_external_path").send(); }

void ORV_Function::copyToClipboard(std::string text) { Message("copy_to_clipboard").text("data", text).send(); }

void ORV_Function::sendEmail(std::string subject, std::string body) {
    Message("send_email").text("subject", subject).text("body", body).send();
}

void ORV_Function::playBackgroundMusic() { Message("play_background_music").send(); }

void ORV_Function::downloadFile(std::string path, std::string filename, FileDownloadDelegate* delegate) {
    Message("download_save_file").text("path", path).text("filename", filename).send(delegate);
}

std::string ORV_Function::readFile(std::string filename) {
    return Message("read_file").text("filename", filename).send();
}

void ORV_Function::analyticsSendScreenName(std::string name) {
    Message("send_analytics").text("screen_name", name).send();
}

void ORV_Function::analyticsSendEvent(std::string category, std::string act, std::string label, long value) {
    Message("send_analytics_event")
        .text("category", category)
        .text("act", act)
        .text("label", label)
        .integer("value", value)
        .send();
}

void ORV_Function::saveToGallery(std::string file, std::string folder, std::string namePrefix,
                                 StandardDelegate* delegate) {
    Message("save_to_gallery").text("file", file).text("folder", folder).text("namePrefix", namePrefix).send(delegate);
}

void ORV_Function::chooseSoundFile(std::string title, std::string filterName, StandardDelegate* delegate) {
    Message("choose_sound_file").text("title", title).text("filter", filterName).send(delegate);
}

void ORV_Function::openGalleryFolder(std::string folder) { Message("open_gallery_folder").text("folder", folder).send(); }

void ORV_Function::saveLocationData() { Message("call_save_location_data").send(); }

void ORV_Function::createAlarm(std::string name, std::string content, int hours, int minutes, std::string soundUri,
                               int recurrenceType, long expirationTime) {
    Message("create_alarm")
        .text("name", name)
        .text("content", content)
        .integer("hours", hours)
        .integer("minutes", minutes)
        .text("soundUri", soundUri)
        .integer("recurrenceType", recurrenceType)
        .integer("expirationTime", expirationTime)
        .send();
}

void ORV_Function::deleteAlarm(std::string name) { Message("delete_alarm").text("name", name).send(); }
void ORV_Function::closeActivity() { Message("close_activity").send(); }

bool ORV_Function::isPackageAvailable(std::string package) {
    return Message("is_package_available").text("package", package).send() == "true";
}

void ORV_Function::shareDialog(std::string subject, std::string message) {
    Message("show_share_dialog").text("subject", subject).text("message", message).send();
}

void ORV_Function::tellFriend(std::string message, std::string subject, std::string textToShare) {
    Message("tell_friend").text("message", message).text("subject", subject).text("texttoshare", textToShare).send();
}

void ORV_Function::shareFileDialog(std::string mimeType, std::string fileUri) {
    Message("share_file_dialog").text("mimetype", mimeType).text("fileuri", fileUri).send();
}

int ORV_Function::getDistanceBetween(float startLatitude, float startLongitude, float endLatitude,
                                     float endLongitude) {
    return leadingInteger(Message("get_distance_between")
                              .numberText("startLatitude", startLatitude)
                              .numberText("startLongitude", startLongitude)
                              .numberText("endLatitude", endLatitude)
                              .numberText("endLongitude", endLongitude)
                              .send());
}

void ORV_Function::requestPermission(std::string type, StandardDelegate* delegate) {
    Message("request_permission").text("permType", type).send(delegate);
}

void ORV_Function::requestPermissions(std::vector<std::string> types, StandardDelegate* delegate) {
    Message("request_permissions").texts("permTypes", types).send(delegate);
}

// --- utilities -------------------------------------------------------------------

int ORV_Function::getMilisecond() {
    ve::TimePoint t = ve::Clock::instance().now();
    int64_t ms = t.seconds * 1000 + t.micros / 1000;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
}

int ORV_Function::getSecondNow() { return static_cast<int>(ve::Clock::instance().nowSeconds()); }

int ORV_Function::getDayMilisecond() { return static_cast<int>(ve::Clock::instance().nowSeconds() / 86400); }

int ORV_Function::random(int a, int b) {
    if (a == b) return 0;
    static std::mt19937 generator{std::random_device{}()};
    double r = std::uniform_real_distribution<double>(0.0, 1.0)(generator);
    return static_cast<int>(a + r * (static_cast<double>(b) - a));
}

std::string ORV_Function::to_string(int value) { return std::to_string(value); }
std::string ORV_Function::to_string(unsigned int value) { return std::to_string(value); }
std::string ORV_Function::to_string(long value) { return std::to_string(value); }

std::string ORV_Function::to_string(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string ORV_Function::numberWithZero(int n, int width) {
    if (width <= 0) return {};
    std::string padded = std::string(18, '0') + std::to_string(n);
    // A width beyond the eighteen zeros keeps padding instead of failing.
    if (static_cast<size_t>(width) > padded.size()) padded.insert(0, static_cast<size_t>(width) - padded.size(), '0');
    return padded.substr(padded.size() - static_cast<size_t>(width));
}

std::string ORV_Function::hourFormat(long milliseconds) {
    auto lastTwo = [](long n) {
        std::string s = "0" + std::to_string(n);
        return s.substr(s.size() - 2);
    };
    return lastTwo(milliseconds / 60000) + ":" + lastTwo((milliseconds / 1000) % 60);
}

std::string ORV_Function::trim(const std::string& text) {
    size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    size_t e = text.find_last_not_of(' ');
    return text.substr(b, e - b + 1);
}

std::string ORV_Function::replace(std::string text, std::string from, std::string to) {
    if (from.empty()) return text;  // nothing to find (and no endless loop)
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::vector<std::string> ORV_Function::splitString(const char* data, int length, char separator) {
    std::vector<std::string> pieces;
    if (!data || length <= 0) return pieces;
    std::string piece;
    for (int i = 0; i < length; ++i) {
        if (data[i] == separator) {
            if (!piece.empty()) pieces.push_back(std::move(piece));
            piece.clear();
        } else {
            piece += data[i];
        }
    }
    if (!piece.empty()) pieces.push_back(std::move(piece));
    return pieces;
}

std::vector<std::string> ORV_Function::splitString(unsigned char* data, int length, char separator) {
    return splitString(reinterpret_cast<const char*>(data), length, separator);
}

int ORV_Function::getIndexFromVector(std::vector<int> values, int value) {
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == value) return static_cast<int>(i);
    return -1;
}

float ORV_Function::degreeBetweenTwoPoints(ve::Point a, ve::Point b) {
    return static_cast<float>(-std::atan2(b.y - a.y, b.x - a.x) * 57.29577951308232);
}

namespace {
void setPausedRecursively(ve::Node* node, bool paused) {
    if (!node) return;
    if (paused) node->pauseSchedulerAndActions();
    else node->resumeSchedulerAndActions();
    if (auto* layer = dynamic_cast<ve::Layer*>(node)) {
        layer->setTouchEnabled(!paused);
        layer->setKeypadEnabled(!paused);
    }
    for (ve::Node* child : node->getChildren()) setPausedRecursively(child, paused);
}
}  // namespace

void ORV_Function::recursivelyPause(ve::Node* node) { setPausedRecursively(node, true); }
void ORV_Function::recursivelyResume(ve::Node* node) { setPausedRecursively(node, false); }

std::string ORV_Function::base64encode(const unsigned char* data, unsigned int length) {
    return ve::base64Encode(data, length);
}

std::string ORV_Function::base64decode(const std::string& text) {
    auto bytes = ve::base64Decode(text);
    return std::string(bytes.begin(), bytes.end());
}

void ORV_Function::preloadBackgroundMusic(std::string path) {
    ve::AudioEngine::getInstance().preloadBackgroundMusic(path);
}

void ORV_Function::playBackgroundMusic(std::string path) {
    ve::AudioEngine::getInstance().playBackgroundMusic(path, /*loop=*/false);
}

void ORV_Function::stopBackgroundMusic() { ve::AudioEngine::getInstance().stopBackgroundMusic(/*releaseData=*/false); }
void ORV_Function::pauseBackgroundMusic() { ve::AudioEngine::getInstance().pauseBackgroundMusic(); }
void ORV_Function::resumeBackgroundMusic() { ve::AudioEngine::getInstance().resumeBackgroundMusic(); }
bool ORV_Function::isBackgroundMusicPlaying() { return ve::AudioEngine::getInstance().isBackgroundMusicPlaying(); }

void ORV_Function::setMediaVolume(int percent) {
    ve::AudioEngine::getInstance().setBackgroundMusicVolume(static_cast<float>(percent) / 100.0f);
}
