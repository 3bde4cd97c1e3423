#include "core/DownloadChecks.h"

#include <cstdint>

#include "engine/base/utf8_check.h"
#include "engine/services/audio/duration.h"

namespace download_checks {

namespace {

std::string framingProblem(const std::vector<char>& body, long long declared) {
    if (body.empty()) return "empty answer";
    if (declared >= 0 && static_cast<long long>(body.size()) != declared)
        return "answer of " + std::to_string(body.size()) + " bytes, " + std::to_string(declared) + " announced";
    return {};
}

// An ID3v2 tag ("ID3", version 2..4, a synch-safe size) or an MPEG audio frame header
// (11 sync bits, then no reserved version, layer, bit rate or sample rate).
bool startsLikeMp3(const std::vector<char>& bytes) {
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 10 && at(0) == 'I' && at(1) == 'D' && at(2) == '3') {
        bool sizeOk = (at(6) | at(7) | at(8) | at(9)) < 0x80;
        return at(3) >= 2 && at(3) <= 4 && sizeOk;
    }
    if (bytes.size() < 4 || at(0) != 0xFF || (at(1) & 0xE0) != 0xE0) return false;
    int version = (at(1) >> 3) & 3, layer = (at(1) >> 1) & 3;
    int bitrate = at(2) >> 4, rate = (at(2) >> 2) & 3;
    return version != 1 && layer != 0 && bitrate != 15 && rate != 3;
}

}  // namespace

std::string recitationProblem(const std::vector<char>& body, long long declaredLength) {
    if (std::string framing = framingProblem(body, declaredLength); !framing.empty()) return framing;
    const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
    if (declaredLength < 0) {
        std::string why = ve::audio::mp3Incomplete(bytes, body.size());
        return why.empty() ? why : "an answer without a length that is no whole MP3 file: " + why;
    }
    if (!startsLikeMp3(body) || !ve::audio::mp3Duration(std::vector<uint8_t>(bytes, bytes + body.size())))
        return "the answer is not an MP3 file";
    return {};
}

std::string translationProblem(const std::vector<char>& body, long long declaredLength, int ayahCount) {
    if (std::string framing = framingProblem(body, declaredLength); !framing.empty()) return framing;
    int lines = 0;
    bool inLine = false, seenText = false;
    for (char c : body) {
        if (c == '\0') return "the answer is not a translation text (a NUL byte)";
        if (!seenText && c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            if (c == '<') return "the answer is a web page, not a translation text";
            seenText = true;
        }
        if (c == '\n') {
            lines += inLine;
            inLine = false;
        } else {
            inLine = true;
        }
    }
    if (!seenText) return "the answer is not a translation text (only white space)";
    if (!ve::isValidUtf8(std::string_view(body.data(), body.size()))) return "the answer is not UTF-8 text";
    if (inLine && declaredLength < 0) return "an answer without a length whose last line is not ended";
    lines += inLine;
    if (lines != ayahCount)
        return "a translation of " + std::to_string(lines) + " lines for " + std::to_string(ayahCount) + " ayahs";
    return {};
}

}  // namespace download_checks
