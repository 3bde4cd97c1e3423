#include "engine/services/audio/duration.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace ve::audio {

namespace {

uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t be32(const uint8_t* p) { return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
int64_t le64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return static_cast<int64_t>(v);
}

// One MPEG audio frame header.
struct Frame {
    int length = 0;           // bytes, header included
    int samples = 0;          // per channel
    int sampleRate = 0;
    bool mpeg1 = false;
    bool mono = false;
};

std::optional<Frame> parseFrame(const uint8_t* p, size_t available) {
    if (available < 4 || p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
    int version = (p[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    int layer = (p[1] >> 1) & 3;    // 1: III, 2: II, 3: I
    int bitrateIndex = p[2] >> 4;
    int rateIndex = (p[2] >> 2) & 3;
    int padding = (p[2] >> 1) & 1;
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return std::nullopt;
    static const int rates[3] = {44100, 48000, 32000};
    static const int bitrates[2][3][15] = {
        {  // MPEG 1: layer I, II, III
            {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
            {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
            {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
        },
        {  // MPEG 2 and 2.5: layer I, II, III
            {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
            {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
            {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
        },
    };
    Frame f;
    f.mpeg1 = version == 3;
    f.mono = ((p[3] >> 6) & 3) == 3;
    f.sampleRate = rates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    int layerIndex = 3 - layer;  // 0: I, 1: II, 2: III
    int bitrate = bitrates[f.mpeg1 ? 0 : 1][layerIndex][bitrateIndex] * 1000;
    if (layerIndex == 0) {
        f.samples = 384;
        f.length = (12 * bitrate / f.sampleRate + padding) * 4;
    } else if (layerIndex == 1 || f.mpeg1) {
        f.samples = 1152;
        f.length = 144 * bitrate / f.sampleRate + padding;
    } else {
        f.samples = 576;
        f.length = 72 * bitrate / f.sampleRate + padding;
    }
    if (f.length < 4) return std::nullopt;
    return f;
}

// A Xing/Info header in the first frame: the frame itself holds no audio. It may count
// the stream's frames and bytes; a LAME extension gives the encoder's delay and padding
// in samples and the music's length in bytes (from the Info frame to the last frame).
struct InfoTag {
    long long frames = -1, bytes = -1, musicLength = -1;
    int delayAndPadding = 0;
};

std::optional<InfoTag> infoTag(const uint8_t* frame, const Frame& f, size_t available) {
    int sideInfo = f.mpeg1 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
    size_t at = 4 + static_cast<size_t>(sideInfo);
    if (available > static_cast<size_t>(f.length)) available = static_cast<size_t>(f.length);
    if (at + 8 > available) return std::nullopt;
    const uint8_t* x = frame + at;
    if (std::memcmp(x, "Xing", 4) != 0 && std::memcmp(x, "Info", 4) != 0) return std::nullopt;
    InfoTag tag;
    uint32_t flags = be32(x + 4);
    size_t field = 8;
    auto next = [&](long long* out) {
        if (at + field + 4 > available) return;
        *out = be32(x + field);
        field += 4;
    };
    if (flags & 1) next(&tag.frames);
    if (flags & 2) next(&tag.bytes);
    size_t lame = 8 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
    if (at + lame + 24 <= available && std::memcmp(x + lame, "LAME", 4) == 0) {
        const uint8_t* d = x + lame + 21;
        int delay = (d[0] << 4) | (d[1] >> 4);
        int padding = ((d[1] & 0x0F) << 8) | d[2];
        tag.delayAndPadding = delay + padding;
        if (at + lame + 32 <= available) tag.musicLength = be32(x + lame + 28);
    }
    return tag;
}

// The bytes of an ID3v2 tag at the start (its footer included), 0 without one.
size_t id3v2Length(const uint8_t* b, size_t size) {
    if (size < 10 || std::memcmp(b, "ID3", 3) != 0) return 0;
    size_t tag = (static_cast<size_t>(b[6] & 0x7F) << 21) | ((b[7] & 0x7F) << 14) | ((b[8] & 0x7F) << 7) | (b[9] & 0x7F);
    return 10 + tag + ((b[5] & 0x10) ? 10 : 0);
}

bool sameStream(const uint8_t* a, const uint8_t* b) {
    return (a[1] & 0xFE) == (b[1] & 0xFE) && ((a[2] >> 2) & 3) == ((b[2] >> 2) & 3);  // version, layer, rate
}

}  // namespace

std::optional<double> wavDuration(const std::vector<uint8_t>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    uint32_t byteRate = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        uint32_t size = le32(&b[at + 4]);
        const uint8_t* body = &b[at + 8];
        size_t left = b.size() - at - 8;
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && left >= 12) {
            byteRate = le32(body + 8);
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            if (byteRate == 0) return std::nullopt;
            // A data chunk longer than the file (a stream's placeholder size, or a
            // truncated file) plays only what is there.
            size_t bytes = size > left ? left : size;
            return static_cast<double>(bytes) / byteRate;
        }
        at += 8 + static_cast<size_t>(size) + (size & 1);
    }
    return std::nullopt;
}

std::optional<double> mp3Duration(const std::vector<uint8_t>& b) {
    size_t at = id3v2Length(b.data(), b.size());
    size_t end = b.size();
    if (end >= 128 && std::memcmp(&b[end - 128], "TAG", 3) == 0) end -= 128;

    int64_t samples = 0;
    int sampleRate = 0;
    int frames = 0;
    int trim = 0;
    while (at + 4 <= end) {
        auto f = parseFrame(&b[at], end - at);
        // A frame counts when the next one follows it (or the file ends there):
        // stray sync bytes inside tags or junk are skipped.
        bool confirmed = f && (at + f->length == end ||
                               (at + f->length + 4 <= end && parseFrame(&b[at + f->length], end - at - f->length)));
        if (!f || !confirmed || (sampleRate && f->sampleRate != sampleRate) || at + f->length > end) {
            if (f && at + f->length > end && frames > 0) break;  // a cut last frame
            ++at;
            continue;
        }
        std::optional<InfoTag> info;
        if (frames == 0 && (info = infoTag(&b[at], *f, end - at))) {
            trim = info->delayAndPadding;
        } else {
            samples += f->samples;
        }
        sampleRate = f->sampleRate;
        ++frames;
        at += static_cast<size_t>(f->length);
    }
    if (sampleRate == 0 || samples == 0) return std::nullopt;
    if (trim > 0 && trim < samples) samples -= trim;
    return static_cast<double>(samples) / sampleRate;
}

std::string mp3Incomplete(const uint8_t* b, size_t size) {
    const size_t tag = id3v2Length(b, size);
    if (tag > size) return "the ID3 tag announces " + std::to_string(tag) + " bytes, the file has " + std::to_string(size);
    size_t at = tag;
    while (tag > 0 && at < size && b[at] == 0) ++at;  // padding some taggers leave after the tag
    size_t end = size;
    if (end - at >= 128 && std::memcmp(b + end - 128, "TAG", 3) == 0) end -= 128;
    const size_t first = at;
    long long frames = 0;
    std::optional<InfoTag> info;
    while (at < end) {
        auto f = parseFrame(b + at, end - at);
        if (!f || (frames > 0 && !sameStream(b + first, b + at))) {
            if (frames == 0) return "no MPEG audio frame at byte " + std::to_string(at);
            return "bytes that are no frame of the stream at byte " + std::to_string(at);
        }
        if (at + static_cast<size_t>(f->length) > end)
            return "the last frame ends " + std::to_string(at + f->length - end) + " bytes past the end of the file";
        if (frames == 0) info = infoTag(b + at, *f, end - at);
        ++frames;
        at += static_cast<size_t>(f->length);
    }
    if (frames == 0) return "no MPEG audio frame";
    if (info) {
        const long long stream = static_cast<long long>(end - first), audioFrames = frames - 1;
        if (info->frames >= 0 && info->frames != audioFrames && info->frames != frames)
            return "the Info frame counts " + std::to_string(info->frames) + " frames, the file has " +
                   std::to_string(audioFrames);
        if (info->bytes >= 0 && info->bytes != stream && info->bytes != stream + static_cast<long long>(first) &&
            info->bytes != static_cast<long long>(size))
            return "the Info frame counts " + std::to_string(info->bytes) + " bytes, the stream has " +
                   std::to_string(stream);
        if (info->musicLength > 0 && info->musicLength != stream &&
            info->musicLength != stream + static_cast<long long>(first))
            return "the LAME tag counts " + std::to_string(info->musicLength) + " bytes of music, the stream has " +
                   std::to_string(stream);
    }
    return {};
}

std::optional<double> oggDuration(const std::vector<uint8_t>& b) {
    uint32_t serial = 0;
    int64_t rate = 0;
    int64_t preSkip = 0;
    int64_t lastGranule = -1;
    size_t at = 0;
    bool first = true;
    while (at + 27 <= b.size()) {
        if (std::memcmp(&b[at], "OggS", 4) != 0) {
            if (first) return std::nullopt;
            ++at;  // resynchronise after damage
            continue;
        }
        int segments = b[at + 26];
        if (at + 27 + segments > b.size()) break;
        size_t bodySize = 0;
        for (int i = 0; i < segments; ++i) bodySize += b[at + 27 + i];
        size_t body = at + 27 + segments;
        if (body + bodySize > b.size()) break;  // a cut last page
        uint32_t pageSerial = le32(&b[at + 14]);
        int64_t granule = le64(&b[at + 6]);
        if (first) {
            serial = pageSerial;
            if (bodySize >= 16 && std::memcmp(&b[body], "\x01vorbis", 7) == 0) {
                rate = le32(&b[body + 12]);
            } else if (bodySize >= 19 && std::memcmp(&b[body], "OpusHead", 8) == 0) {
                rate = 48000;
                preSkip = le16(&b[body + 10]);
            } else {
                return std::nullopt;
            }
            first = false;
        } else if (pageSerial == serial && granule >= 0) {
            lastGranule = granule;
        }
        at = body + bodySize;
    }
    if (rate <= 0 || lastGranule < 0) return std::nullopt;
    int64_t samples = lastGranule - preSkip;
    return samples > 0 ? static_cast<double>(samples) / static_cast<double>(rate) : 0.0;
}

std::optional<double> durationOf(const std::vector<uint8_t>& bytes) {
    if (auto d = wavDuration(bytes)) return d;
    if (auto d = oggDuration(bytes)) return d;
    return mp3Duration(bytes);
}

std::optional<double> durationOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return durationOf(bytes);
}

}  // namespace ve::audio
