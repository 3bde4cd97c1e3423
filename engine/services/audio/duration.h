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

// Whether the bytes are one whole MP3 file, as a download that ended when its server
// closed the connection must prove: an optional ID3v2 tag of the size it announces, then
// MPEG audio frames of one version, layer and sample rate, each right after the one
// before, the last ending exactly at the end of the file (or at an ID3v1 tag there); and
// where the first frame is a Xing/Info frame, its frame and byte counts and a LAME tag's
// music length agree with the frames walked. Empty when whole, else why not. A file cut
// exactly between two frames and carrying no lengths cannot be told from a shorter one.
std::string mp3Incomplete(const uint8_t* data, size_t size);

}  // namespace ve::audio
