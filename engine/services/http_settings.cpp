// The HTTP client's settings, apart from the client (which links libcurl).
#include <unistd.h>

#include <string>

#include "engine/services/config.h"
#include "engine/services/http_client.h"

namespace ve {

void HttpClient::defineSettings() {
    Config::instance().define({
        {"http.connect_timeout", "10", "Seconds allowed to connect to a web server", false, ve::SettingSpec::Kind::Number, 0.1, 600},
        {"http.timeout", "60", "Seconds allowed for a whole web request, connecting included", false, ve::SettingSpec::Kind::Number, 0.1, 3600},
        {"http.max_body_bytes", std::to_string(HttpClient::kDefaultMaxBodyBytes), "Largest answer body accepted, in bytes", false, ve::SettingSpec::Kind::Number, 1, 2147483647},
        {"http.ca_file", "", "File of trusted certificate authorities (PEM); empty: the system's store", false,
         ve::SettingSpec::Kind::Text, 0, 0, {},
         [](const std::string& v) -> std::string {
             return v.empty() || ::access(v.c_str(), R_OK) == 0 ? "" : "no file that can be read";
         }},
    });
}

}  // namespace ve
