#pragma once
// One-line labels for texts from outside the application (place names and addresses in
// any script), control characters shown as spaces: drawn in the application font when it has every character, else in the
// first bundled fallback font that has them (Arabic, CJK, ...); shrunk down to a
// smallest size to fit the width, then cut with "…".
#include <string>

namespace ve {
class Label;
}

namespace masjid_text {

// The font that shows every character of the text: `preferred` when it does, else the
// first fallback that does, else `preferred`.
std::string fontFor(const std::string& text, const std::string& preferred);

void fitLine(ve::Label* label, const std::string& text, const std::string& preferred, float size, float smallest,
             float width);

}  // namespace masjid_text
