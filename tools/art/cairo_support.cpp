#include "cairo_support.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

namespace art {

ve::Image imageFromSurface(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    ve::Image out(w, h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            uint8_t* o = out.pixel(x, y);
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            o[0] = uint8_t((r * 255 + a / 2) / a);
            o[1] = uint8_t((g * 255 + a / 2) / a);
            o[2] = uint8_t((b * 255 + a / 2) / a);
            o[3] = uint8_t(a);
        }
    }
    return out;
}

cairo_surface_t* surfaceFromImage(const ve::Image& image) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width(), image.height());
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height(); ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < image.width(); ++x) {
            const uint8_t* p = image.pixel(x, y);
            unsigned a = p[3];
            unsigned r = (p[0] * a + 127) / 255, g = (p[1] * a + 127) / 255, b = (p[2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

struct FontSet::Face {
    FT_Face ft = nullptr;
    cairo_font_face_t* cairo = nullptr;
    ~Face() {
        if (cairo) cairo_font_face_destroy(cairo);
        if (ft) FT_Done_Face(ft);
    }
};

FontSet::FontSet() {
    FT_Library lib = nullptr;
    FT_Init_FreeType(&lib);
    library_ = lib;
}

FontSet::~FontSet() {
    faces_.clear();
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool FontSet::add(const std::string& key, const std::string& path, std::string* error) {
    auto face = std::make_unique<Face>();
    if (FT_New_Face(static_cast<FT_Library>(library_), path.c_str(), 0, &face->ft) != 0) {
        if (error) *error = "cannot open font " + path;
        return false;
    }
    face->cairo = cairo_ft_font_face_create_for_ft_face(face->ft, FT_LOAD_NO_HINTING);
    faces_[key] = std::move(face);
    return true;
}

bool FontSet::select(cairo_t* cr, const std::string& key, double size) const {
    auto it = faces_.find(key);
    if (it == faces_.end()) return false;
    cairo_set_font_face(cr, it->second->cairo);
    cairo_set_font_size(cr, size);
    // Fixed options: no hinting, grey antialiasing, unhinted metrics.
    cairo_font_options_t* opt = cairo_font_options_create();
    cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, opt);
    cairo_font_options_destroy(opt);
    return true;
}

}  // namespace art
