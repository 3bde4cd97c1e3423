#include "core/Function.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "engine/base/log.h"
#include "engine/services/clock.h"

std::string Function::zeroPad(const std::string& text, int width) {
    if (width <= 0) return {};
    std::string padded = "000000" + text;
    std::size_t w = static_cast<std::size_t>(width);
    return w >= padded.size() ? padded : padded.substr(padded.size() - w);
}

std::string Function::zeroPad(int value, int width) { return zeroPad(std::to_string(value), width); }

std::string Function::secondToString(float seconds) {
    int hours = static_cast<int>(seconds / 3600);
    float rest = std::fmod(seconds, 3600.0f);
    int minutes = static_cast<int>(rest / 60);
    int secs = static_cast<int>(std::fmod(rest, 60.0f));
    return zeroPad(hours, 2) + ":" + zeroPad(minutes, 2) + ":" + zeroPad(secs, 2);
}

float Function::stringToSecond(const std::string& text) {
    ve::log("stringToSecond %s", text.c_str());
    std::vector<std::string> parts = splitString(text, ':');
    if (parts.size() < 3) {
        ve::log("stringToSecond: %s is not H:M:S", text.c_str());
        return 0;
    }
    ve::log("sstime 0 %s", parts[0].c_str());
    ve::log("sstime 1 %s", parts[1].c_str());
    ve::log("sstime 2 %s", parts[2].c_str());
    float total = static_cast<float>(std::atoi(parts[0].c_str()) * 3600 + std::atoi(parts[1].c_str()) * 60 +
                                     std::atoi(parts[2].c_str()));
    ve::log("ftime %f", total);
    return total;
}

std::string Function::getTodayString() {
    std::tm today = ve::Clock::instance().localTime();
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::put_time(&today, "%a, %d %B %Y");
    return out.str();
}

double Function::getDistance(double lat1, double lon1, double lat2, double lon2) {
    const double rad = M_PI / 180.0;
    double dLat = (lat2 - lat1) * rad, dLon = (lon2 - lon1) * rad;
    double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
               std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 12742000.0 * std::asin(std::sqrt(h));
}

std::string Function::numberFormatWithCommas(double value, int decimals) {
    std::ostringstream out;
    out.imbue(std::locale(std::locale::classic(), new comma_numpunct));
    out << std::fixed << std::setprecision(decimals < 0 ? 0 : decimals) << value;
    return out.str();
}

std::vector<std::string> Function::splitString(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        pieces.emplace_back(text, start, end - start);
        start = end + 1;
    }
    return pieces;
}

std::vector<std::string> Function::splitString(const char* bytes, std::size_t length, char separator) {
    std::vector<std::string> pieces;
    if (!bytes) return pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= length; ++i) {
        if (i == length || bytes[i] == separator) {
            if (i > start) pieces.emplace_back(bytes + start, i - start);
            start = i + 1;
        }
    }
    return pieces;
}

std::vector<std::string> Function::splitString(const unsigned char* bytes, std::size_t length, char separator) {
    return splitString(reinterpret_cast<const char*>(bytes), length, separator);
}

double Function::qibla(double latitude, double longitude) {
    // The Kaaba: longitude 39.823333 E; its latitude 21.42333 N enters as its tangent.
    const double kaabaLongitude = 39.823333;
    const double tanKaabaLatitude = 0.3923655109033161;
    const double pi = 3.14159265;
    double a = (kaabaLongitude - longitude) * pi / 180;
    double phi = latitude * pi / 180;
    // The initial great-circle bearing. The two-argument arc tangent keeps the
    // quadrant: north of the Kaaba's latitude and east of its meridian (Baghdad,
    // Tehran, Karachi) the direction lies in the south-west, not the north-east.
    double q = std::atan2(std::sin(a), std::cos(phi) * tanKaabaLatitude - std::sin(phi) * std::cos(a)) *
               57.29577957855229;
    if (q < 0) q += 360;
    ve::log("Angle = %.5f   LAT=%.5f   LONG = %.5f", q, latitude, longitude);
    if (q >= 360) q -= 360;
    return q + 0.0;  // never -0
}

std::string Function::searchKey(const std::string& utf8) {
    // Base letters of U+00C0..U+017F (Latin-1 Supplement letters and Latin Extended-A);
    // '\0' keeps the character as it is.
    static const char kBase[] =
        "aaaaaaaceeeeiiii" "dnooooo\0ouuuuyts"   // U+00C0..U+00DF (× and ß kept)
        "aaaaaaaceeeeiiii" "dnooooo\0ouuuuyty"   // U+00E0..U+00FF (÷ kept)
        "aaaaaaccccccccdd" "ddeeeeeeeeeegggg"   // U+0100..U+011F
        "gggghhhhiiiiiiii" "iijjjjkkklllllll"   // U+0120..U+013F
        "lllnnnnnnnnnoooo" "oooorrrrrrssssss"   // U+0140..U+015F
        "ssttttttuuuuuuuu" "uuuuwwyyyzzzzzzs";  // U+0160..U+017F
    // Base letters of U+1E00..U+1EFF (Latin Extended Additional: the dotted letters of
    // transliterations, ḥ ṣ ṭ ḍ ẓ, and the Vietnamese vowels, ồ ạ ữ).
    static const char kExtendedBase[] =
        "aabbbbbbccdddddd" "ddddeeeeeeeeeeff"          // U+1E00..U+1E1F
        "gghhhhhhhhhhiiii" "kkkkkkllllllllmm"          // U+1E20..U+1E3F
        "mmmmnnnnnnnnoooo" "oooopppprrrrrrrr"          // U+1E40..U+1E5F
        "sssssssssstttttt" "ttuuuuuuuuuuvvvv"          // U+1E60..U+1E7F
        "wwwwwwwwwwxxxxyy" "zzzzzzhtwy\0\0\0\0s\0"  // U+1E80..U+1E9F
        "aaaaaaaaaaaaaaaa" "aaaaaaaaeeeeeeee"          // U+1EA0..U+1EBF
        "eeeeeeeeiiiioooo" "oooooooooooooooo"          // U+1EC0..U+1EDF
        "oooouuuuuuuuuuuu" "uuyyyyyyyy\0\0\0\0\0\0";  // U+1EE0..U+1EFF
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) { out += static_cast<char>(std::tolower(c)); ++i; continue; }
        size_t len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + len > utf8.size()) len = utf8.size() - i;
        if (len == 2) {
            const unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            if (cp >= 0xC0 && cp <= 0x17F && kBase[cp - 0xC0] != '\0') {
                out += kBase[cp - 0xC0];
                i += 2;
                continue;
            }
        }
        if (len == 3) {
            const unsigned cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                                (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
            if (cp >= 0x1E00 && cp <= 0x1EFF && kExtendedBase[cp - 0x1E00] != '\0') {
                out += kExtendedBase[cp - 0x1E00];
                i += 3;
                continue;
            }
        }
        // The transliterations' ayn and hamza (ʿ ʾ) are not typed: they match nothing.
        if (len == 2 && c == 0xCA && (static_cast<unsigned char>(utf8[i + 1]) == 0xBE ||
                                      static_cast<unsigned char>(utf8[i + 1]) == 0xBF)) {
            i += 2;
            continue;
        }
        out.append(utf8, i, len);
        i += len;
    }
    return out;
}

std::string Function::fillPlaceholder(std::string pattern, const std::string& name, const std::string& value) {
    const std::string mark = "{" + name + "}";
    for (size_t at = pattern.find(mark); at != std::string::npos; at = pattern.find(mark, at + value.size()))
        pattern.replace(at, mark.size(), value);
    return pattern;
}

std::string Function::firstCharacters(const std::string& utf8, std::size_t n) {
    std::size_t at = 0, count = 0;
    while (at < utf8.size() && count < n) {
        const unsigned char c = static_cast<unsigned char>(utf8[at]);
        at += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++count;
    }
    return utf8.substr(0, std::min(at, utf8.size()));
}
