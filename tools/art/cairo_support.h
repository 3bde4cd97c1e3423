#pragma once
// What the art tools share: cairo surfaces turned into engine pictures, and fonts
// opened straight from their files with fixed rendering options, so that the same
// description draws the same pixels on every machine.
#include <cairo.h>

#include <map>
#include <memory>
#include <string>

#include "engine/image/image.h"

namespace art {

// Copies an ARGB32 surface (premultiplied) into a straight-alpha RGBA picture.
ve::Image imageFromSurface(cairo_surface_t* surface);
// The reverse: a premultiplied ARGB32 surface of the picture (caller destroys it).
cairo_surface_t* surfaceFromImage(const ve::Image& image);

// Font faces by key ("gothic", "sans", "icons", ...), opened from files.
class FontSet {
public:
    FontSet();
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    bool add(const std::string& key, const std::string& path, std::string* error);
    // Selects the face into `cr` at `size` pixels; false when the key is unknown.
    bool select(cairo_t* cr, const std::string& key, double size) const;
    bool has(const std::string& key) const { return faces_.count(key) != 0; }

private:
    struct Face;
    std::map<std::string, std::unique_ptr<Face>> faces_;
    void* library_ = nullptr;  // FT_Library
};

}  // namespace art
