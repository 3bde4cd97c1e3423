#pragma once
// The desktop host: answers the program's host calls with real desktop services.
//
//   action messages        a table of handlers by action name ("" for unknown ones)
//   files and folders      the external storage folder ($XDG_DATA_HOME/velmira/external)
//   links, store page      the browser, through the opener program (xdg-open)
//   shares                 the networks' web share pages; mail through mailto:
//   map                    a web map of the places stored under "selected_masjid"
//   gallery                a copy in the pictures folder under Velmira/
//   position               configured → system location service → time zone → failure,
//                          answered through the location store keys after a short delay
//   alarm service          the request and what the store holds, kept in alarm-request.json
//   compass                a configured heading turned by the arrow keys, sent through the
//                          accelerometer channel while the program has the compass on
//   colour scheme          the desktop's (the portal's appearance setting), written to the
//                          store key "desktopColorScheme" at start and on each change,
//                          once followDesktopAppearance() is called (a window run)
//   sound file             the desktop's file chooser (the portal, zenity, kdialog),
//                          answered as a standard response once the user has chosen
//   analytics              a local log (analytics.log); nothing leaves the machine
//   close                  the shell's handler; by default the store is flushed and
//                          the frame loop ends
//   vibration, clipboard   the shell's handlers, else a flash of the program's window
//                          and the desktop clipboard when a window is open, else logged
// Answers the host reports through native methods (share results, gallery saves) come
// in update(), as a device's would come later, never inside the call that caused them.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/native_host.h"
#include "host/appearance.h"
#include "host/compass.h"
#include "host/file_chooser.h"
#include "host/location.h"
#include "host/system_opener.h"

namespace host {

class DesktopHost : public ve::NativeHost {
public:
    DesktopHost();
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Makes this the program's host (until it is destroyed).
    void install();

    std::optional<ve::HostValue> callStaticMethod(const std::string& className, const std::string& method,
                                                  const std::string& signature,
                                                  const std::vector<ve::HostValue>& args) override;
    void update(double dt) override;
    double secondsToNextUpdate() const override;

    // Nothing under way: no opener running, no position request, no answer due.
    bool idle() const { return opener_.running() == 0 && !location_.pending() && !chooser_.pending() && due_.empty(); }

    // The action channel: one JSON message in, the reply out.
    std::string handleAction(const std::string& message);

    // The shell's parts, in place of the defaults: ending the program (flush the store
    // and end the director's frame loop), the vibration (flash the window), the clipboard.
    void setCloseHandler(std::function<void()> handler) { close_ = std::move(handler); }
    void setVibrationHandler(std::function<void(float seconds)> handler) { vibrate_ = std::move(handler); }
    void setClipboardHandler(std::function<void(const std::string&)> handler) { clipboard_ = std::move(handler); }

    // Follows the desktop's colour scheme: each value (0 no preference, 1 dark, 2 light)
    // is written through nativeSaveToUserDefaultInteger("desktopColorScheme").
    void followDesktopAppearance();

    static void defineSettings();
    DesktopCompass& compass() { return compass_; }
    // Where the host keeps things.
    static std::string galleryFolder();
    static std::string analyticsLogPath();
    static std::string alarmRequestPath();

private:
    using Args = std::vector<ve::HostValue>;
    using Method = std::function<ve::HostValue(const Args&)>;
    void defineMethods();
    void later(std::function<void()> answer);
    void open(const std::string& target, std::function<void(bool)> done = {});
    void openLink(const std::string& url);
    void share(const std::string& page, bool bySocialResponse);
    void vibrate(float seconds);
    void copyToClipboard(const std::string& text);
    void close();
    void analytics(const std::vector<std::string>& fields);
    std::string saveToGallery(const std::string& file, const std::string& folder, const std::string& prefix,
                              std::string* savedAs = nullptr);
    void downloadFile(const std::string& url, const std::string& filename);
    int callAlarmService();
    void openMap();

    std::map<std::string, Method> bridge_;    // "name signature" of the bridge class
    std::map<std::string, Method> activity_;  // "name signature" of the activity class
    struct Fields;  // the members of one action message
    std::map<std::string, std::function<std::string(const Fields&)>> actions_;
    std::vector<std::function<void()>> due_;
    SystemOpener opener_;
    FileChooser chooser_;
    LocationRequests location_;
    DesktopCompass compass_;
    DesktopAppearance appearance_;
    std::function<void()> close_;
    std::function<void(float)> vibrate_;
    std::function<void(const std::string&)> clipboard_;
    bool installed_ = false;
};

}  // namespace host
