// The desktop host's settings, apart from the host (which links GIO and SDL), so that
// the command line lists them without those libraries.
#include "engine/services/config.h"
#include "host/compass.h"
#include "host/desktop_host.h"
#include "host/location.h"

namespace host {

void defineLocationSettings() {
    ve::Config::instance().define({
        {"location.position", "", "A fixed position \"latitude,longitude\" in degrees; empty: find it", false,
         ve::SettingSpec::Kind::Text, 0, 0, {},
         [](const std::string& v) -> std::string {
             return v.empty() || parsePosition(v) ? "" : "not \"latitude,longitude\" within -90 to 90, -180 to 180";
         }},
        {"location.system_service", "true", "Ask the system location service (GeoClue) for the position", false, ve::SettingSpec::Kind::Boolean},
        {"location.service_timeout", "10", "Seconds allowed to the system location service", false, ve::SettingSpec::Kind::Number, 0, 600},
        {"location.answer_delay", "0.5", "Seconds before the position answer is written, as on a device", false, ve::SettingSpec::Kind::Number, 0, 60},
    });
}

void DesktopCompass::defineSettings() {
    ve::Config::instance().define({
        {"compass.heading", "0", "Direction the desktop faces for the compass, degrees from north (the arrow keys turn it)", false, ve::SettingSpec::Kind::Number, -360, 360},
    });
}

void DesktopHost::defineSettings() {
    defineLocationSettings();
    DesktopCompass::defineSettings();
    ve::Config::instance().define({
        {"host.opener", "xdg-open", "Program that opens links, pages and files for the user (run without a shell)"},
        {"share.twitter_page", "https://twitter.com/intent/tweet?text={text}",
         "Web share page for short posts; {text} is the message"},
        {"share.facebook_page", "https://www.facebook.com/sharer/sharer.php?u={url}&quote={text}",
         "Web share page for link posts; {url} is the link, {text} the message"},
        {"map.place_page", "https://www.openstreetmap.org/?mlat={lat}&mlon={lon}#map=18/{lat}/{lon}",
         "Web map of one place; {lat}, {lon}, {name}"},
        {"map.places_page", "https://geojson.io/#data=data:application/json,{geojson}",
         "Web map of several places; {geojson} is a GeoJSON feature collection"},
        {"gallery.folder", "", "Folder of saved cards; empty: the pictures folder's Velmira/"},
    });
}

}  // namespace host
