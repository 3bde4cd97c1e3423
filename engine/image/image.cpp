#include "engine/image/image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
// jpeglib.h needs the size types declared first.
#include <jpeglib.h>

#include "engine/base/output_file.h"

namespace ve {

Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0) {}

bool Image::loadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        *this = Image();
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    if (!loadMemory(bytes.data(), bytes.size(), &why)) {
        if (error) *error = path + ": " + why;
        return false;
    }
    return true;
}

namespace {

bool decodePng(const uint8_t* data, size_t size, Image& out, int& w, int& h, std::vector<uint8_t>& px,
               std::string* error) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size)) {
        if (error) *error = std::string("bad PNG: ") + img.message;
        return false;
    }
    img.format = PNG_FORMAT_RGBA;
    if (img.width == 0 || img.height == 0 || img.width > 16384 || img.height > 16384) {
        png_image_free(&img);
        if (error) *error = "PNG of unsupported size";
        return false;
    }
    px.assign(PNG_IMAGE_SIZE(img), 0);
    if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) {
        if (error) *error = std::string("bad PNG: ") + img.message;
        png_image_free(&img);
        return false;
    }
    w = static_cast<int>(img.width);
    h = static_cast<int>(img.height);
    (void)out;
    return true;
}

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

bool decodeJpeg(const uint8_t* data, size_t size, int& w, int& h, std::vector<uint8_t>& px, std::string* error) {
    jpeg_decompress_struct cinfo;
    JpegError jerr;
    cinfo.err = jpeg_std_error(&jerr.mgr);
    jerr.mgr.error_exit = jpegErrorExit;
    if (setjmp(jerr.jump)) {
        if (error) *error = std::string("bad JPEG: ") + jerr.message;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    w = static_cast<int>(cinfo.output_width);
    h = static_cast<int>(cinfo.output_height);
    px.assign(static_cast<size_t>(w) * h * 4, 255);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rp = row.data();
        int y = static_cast<int>(cinfo.output_scanline);
        jpeg_read_scanlines(&cinfo, &rp, 1);
        uint8_t* dst = px.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            dst[x * 4 + 0] = row[x * 3 + 0];
            dst[x * 4 + 1] = row[x * 3 + 1];
            dst[x * 4 + 2] = row[x * 3 + 2];
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

bool Image::loadMemory(const uint8_t* data, size_t size, std::string* error) {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    bool ok = false;
    static const uint8_t pngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, pngSig, 8) == 0) {
        ok = decodePng(data, size, *this, w, h, px, error);
    } else if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        ok = decodeJpeg(data, size, w, h, px, error);
    } else if (error) {
        *error = size == 0 ? "empty file" : "not a PNG or JPEG picture";
    }
    if (!ok) {
        *this = Image();
        return false;
    }
    width_ = w;
    height_ = h;
    pixels_ = std::move(px);
    return true;
}

std::vector<uint8_t> Image::encodePng() const {
    if (empty()) return {};
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(width_);
    img.height = static_cast<png_uint_32>(height_);
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, pixels_.data(), 0, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, pixels_.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

bool Image::savePng(const std::string& path, std::string* error, std::string* note) const {
    auto bytes = encodePng();
    if (bytes.empty()) {
        if (error) *error = "cannot encode an empty picture as PNG";
        return false;
    }
    // The file a user names: a link is followed, a device written into, never replaced.
    const OutputResult written = writeOutputFile(path, bytes.data(), bytes.size());
    if (!written.ok && error) *error = written.error;
    if (written.ok && note) *note = written.note;
    return written.ok;
}

bool Image::saveJpeg(const std::string& path, int quality, std::string* error) const {
    if (empty()) {
        if (error) *error = "cannot encode an empty picture as JPEG";
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    jpeg_compress_struct cinfo;
    JpegError jerr;
    cinfo.err = jpeg_std_error(&jerr.mgr);
    jerr.mgr.error_exit = jpegErrorExit;
    if (setjmp(jerr.jump)) {
        if (error) *error = std::string("JPEG encoding failed: ") + jerr.message;
        jpeg_destroy_compress(&cinfo);
        std::fclose(f);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(width_);
    cinfo.image_height = static_cast<JDIMENSION>(height_);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width_) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint8_t* src = pixel(0, static_cast<int>(cinfo.next_scanline));
        // Transparent pixels are flattened onto white, as a photo viewer would show them.
        for (int x = 0; x < width_; ++x) {
            unsigned a = src[x * 4 + 3];
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = static_cast<uint8_t>((src[x * 4 + c] * a + 255 * (255 - a)) / 255);
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&cinfo, &rp, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    bool ok = std::fclose(f) == 0;
    if (!ok && error) *error = "cannot write " + path;
    return ok;
}

void Image::blit(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height_; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= height_) continue;
        for (int sx = 0; sx < src.width_; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= width_) continue;
            std::memcpy(pixel(dx, dy), src.pixel(sx, sy), 4);
        }
    }
}

Image Image::crop(int x, int y, int w, int h) const {
    Image out(w, h);
    for (int oy = 0; oy < h; ++oy)
        for (int ox = 0; ox < w; ++ox) {
            int sx = x + ox, sy = y + oy;
            if (sx >= 0 && sx < width_ && sy >= 0 && sy < height_) std::memcpy(out.pixel(ox, oy), pixel(sx, sy), 4);
        }
    return out;
}

}  // namespace ve
