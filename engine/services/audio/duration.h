#pragma once
// The playing time of an audio file, read from its container without decoding:
// WAV (RIFF, PCM and other formats with a byte rate), MP3 (MPEG audio frames, with
// the encoder delay and padding of a LAME tag removed) and Ogg (Vorbis and Opus).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ve::audio {

// Seconds of audio, or nothing when the bytes are not a file of a known format.
std::optional<double> durationOf(const std::vector<uint8_t>& bytes);
std::optional<double> durationOfFile(const std::string& path);

std::optional<double> wavDuration(const std::vector<uint8_t>& bytes);
std::optional<double> mp3Duration(const std::vector<uint8_t>& bytes);
std::optional<double> oggDuration(const std::vector<uint8_t>& bytes);

}  // namespace ve::audio
