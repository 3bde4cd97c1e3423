#include "quran/QuranEntities.h"

#include "engine/base/json_text.h"

std::string BookmarkEntity::toString() const {
    std::string out = "{\"surah\": " + std::to_string(surah) + ",\"ayat\": " + std::to_string(ayah) + ",\"note\": ";
    out += ve::jsonQuote(note);
    out += '}';
    return out;
}
