#pragma once
// One-line labels for texts from outside the application (place names and addresses in
// any script), control characters shown as spaces: drawn in the application font (the
// engine draws each letter it lacks from a fallback font and orders mixed-direction text),
// shrunk down to a smallest size to fit the width, then cut with "…".
#include <string>

namespace ve {
class Label;
}

namespace masjid_text {

void fitLine(ve::Label* label, const std::string& text, const std::string& font, float size, float smallest,
             float width);

}  // namespace masjid_text
