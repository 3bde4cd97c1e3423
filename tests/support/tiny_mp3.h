#pragma once
// Tiny MP3 files for tests: silent MPEG-2 layer III frames (22050 Hz, mono, 8 kbit/s,
// 26 bytes each, 576 samples), optionally behind an ID3v2 tag. Decoders play them as
// silence and the audio engine's duration reader gives frames * 576 / 22050 seconds.
// Test data only.
#include <string>

namespace testing_support {

constexpr int kTinyMp3FrameBytes = 26;
constexpr double kTinyMp3FrameSeconds = 576.0 / 22050.0;

inline std::string tinyMp3(int frames, bool withId3 = false) {
    std::string out;
    if (withId3) {
        // ID3v2.3 header with a 16-byte body: one text frame "TIT2" of 6 bytes.
        out += std::string("ID3\x03\x00\x00\x00\x00\x00\x10", 10);
        out += std::string("TIT2\x00\x00\x00\x02\x00\x00\x00t", 12);
        out += std::string(4, '\0');  // padding
    }
    // Sync, MPEG 2, layer III, no CRC | 8 kbit/s, 22050 Hz | mono. The side information
    // and main data are zero: no bits coded, silence.
    const std::string header("\xFF\xF3\x10\xC0", 4);
    for (int i = 0; i < frames; ++i) out += header + std::string(kTinyMp3FrameBytes - 4, '\0');
    return out;
}

// A file of about `bytes` bytes (whole frames, at least one).
inline std::string tinyMp3OfSize(std::size_t bytes, bool withId3 = false) {
    int frames = static_cast<int>(bytes / kTinyMp3FrameBytes);
    return tinyMp3(frames < 1 ? 1 : frames, withId3);
}

}  // namespace testing_support
