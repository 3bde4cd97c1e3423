#pragma once
// The web pages through which the desktop shares, shows places and writes mail: each
// address is a setting with "{name}" placeholders, filled with percent-encoded values.
#include <map>
#include <optional>
#include <string>

namespace host {

// The template with each "{name}" replaced by the percent-encoded value of name.
std::string fillTemplate(const std::string& pattern, const std::map<std::string, std::string>& values);

std::string twitterSharePage(const std::string& message);
std::string facebookSharePage(const std::string& url, const std::string& message);
std::string mailPage(const std::string& subject, const std::string& body);

// The map page for the text stored under "selected_masjid": one place (a JSON object)
// or several (an array of them), each with numeric "latitude" and "longitude" and
// optional "masjidName" and "alamat". Nothing when no place can be read from it.
std::optional<std::string> mapPage(const std::string& selectedMasjid);

// Whether the address may be handed to the browser: http, https and mailto only.
bool isWebLink(const std::string& url);

}  // namespace host
