#pragma once
// The checks a downloaded body passes before it is written under its final name, for
// every downloader (the reader's recitations and translations, the collections'
// recitations). Each says why the body cannot be kept, or "" when it can.
//
// Every body must be non-empty and exactly as long as its server announced. A body
// without an announced length ended when the server closed the connection, so it must
// prove itself whole by its format: a recitation walks as MP3 frames exactly to its end
// (ve::audio::mp3Incomplete), a translation ends with a line break.
#include <string>
#include <vector>

namespace download_checks {

// An MP3 recitation: with a length, it starts like an MP3 (an ID3v2 tag or an MPEG
// audio frame header) and holds audio; without one, it is whole.
std::string recitationProblem(const std::vector<char>& body, long long declaredLength);

// A translation of one surah: UTF-8 text of lines (no NUL byte, not a web page) with
// one non-empty line per ayah, as the reader reads it.
std::string translationProblem(const std::vector<char>& body, long long declaredLength, int ayahCount);

}  // namespace download_checks
