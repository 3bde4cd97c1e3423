#pragma once
// RGBA8 pictures with PNG and JPEG reading and writing (libpng, libjpeg).
// Rows are stored top to bottom, as in the files.
#include <cstdint>
#include <string>
#include <vector>

namespace ve {

class Image {
public:
    Image() = default;
    Image(int width, int height);  // transparent black

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    uint8_t* pixels() { return pixels_.data(); }
    const uint8_t* pixels() const { return pixels_.data(); }
    uint8_t* pixel(int x, int y) { return pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4; }
    const uint8_t* pixel(int x, int y) const { return pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4; }

    // PNG or JPEG, told apart by the file's signature. On failure the image is left
    // empty and `error` (when given) says why.
    bool loadFile(const std::string& path, std::string* error = nullptr);
    bool loadMemory(const uint8_t* data, size_t size, std::string* error = nullptr);

    // Written as a file the user named (engine/base/output_file.h); `note` gets a remark
    // on a write that succeeded (a device written straight into).
    bool savePng(const std::string& path, std::string* error = nullptr, std::string* note = nullptr) const;
    std::vector<uint8_t> encodePng() const;
    bool saveJpeg(const std::string& path, int quality = 90, std::string* error = nullptr) const;

    // Copies `src` with its top-left corner at (x, y), clipped to this image.
    void blit(const Image& src, int x, int y);
    // Part of this image as a new image (clipped).
    Image crop(int x, int y, int w, int h) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace ve
