#include "quran/QuranEntities.h"

#include <cstdio>

namespace {

// The note as a JSON string: quotation mark, reverse solidus and control characters escaped.
void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

}  // namespace

std::string BookmarkEntity::toString() const {
    std::string out = "{\"surah\": " + std::to_string(surah) + ",\"ayat\": " + std::to_string(ayah) + ",\"note\": ";
    appendJsonString(out, note);
    out += '}';
    return out;
}
