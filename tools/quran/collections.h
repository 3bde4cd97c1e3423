#pragma once
// The texts of the collections (daily prayers, hadith) that become glyph streams of
// their own: every part of a record names its resource ("chapsDoa/…res",
// "chapsHadith/…res") and carries its Arabic text. One resource is one line.
#include <string>
#include <vector>

#include "arabic_text.h"

namespace quran {

struct CollectionLine {
    std::string resource;  // path under the resource folder
    std::string arabic;    // UTF-8, fully vowelled
};

// Every part of every record of doa.json and hadith.json in `folder`, in file order.
// Fails on a part without its resource or Arabic text, or a resource named twice.
bool loadCollectionLines(const std::string& folder, std::vector<CollectionLine>& out, std::string* error);

// The collection texts are ordinary vowelled Arabic: the sukun stays the round sukun (the
// Quran text's U+0652 means the rounded zero there), alef with madda is written alef +
// madda as in the Quran streams, runs of white space become one space. The punctuation
// the Quran font has no picture for (colon, exclamation mark, hyphen) is left out; the
// full stop, the Arabic comma, semicolon and question mark are drawn as letters.
std::u32string collectionText(std::u32string_view source);
bool isUndrawnPunctuation(char32_t c);

// Names of God: the id, the Arabic name and the picture it is drawn into.
struct DivineName {
    int id = 0;
    std::string arabic;
    std::string image;
};
bool loadDivineNames(const std::string& folder, std::vector<DivineName>& out, std::string* error);

}  // namespace quran
