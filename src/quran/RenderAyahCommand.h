#pragma once
#include <optional>
#include <string>
#include <vector>

struct NewAyat;

namespace velmira {

// What `velmira render-ayah` was asked to draw: an ayah (--surah S --ayah A [--set 0|1]) or,
// with --resource, the first line of a glyph resource; either [--zoom Z] [--width W] OUT.png.
struct RenderAyahRequest {
    std::string out;
    std::string resource;  // empty: the ayah form
    int surah = 0, ayah = 0, set = 0;
    std::optional<double> zoom, width;
};

// Reads render-ayah's arguments for either form. On a mistake it prints what is wrong on
// one line (or the usage) and leaves the exit status in `status`.
std::optional<RenderAyahRequest> readRenderAyahRequest(const std::vector<std::string>& args, int& status);

// Sets the ayah view's zoom and letter set from the request and loads the sheets it draws
// from; 0, or the exit status after saying which sheet is missing or damaged.
int prepareAyahDrawing(const RenderAyahRequest& request);

// Draws `line` with the ayah view `width` wide (with its ornament or without) into the
// request's PNG and prints what was drawn, naming it `what`; the exit status.
int drawAyahPicture(NewAyat* line, float width, bool ornament, const std::string& what,
                    const RenderAyahRequest& request);

// velmira render-ayah --surah S --ayah A [--zoom Z] [--set 0|1] [--width W] OUT.png:
// draws one ayah with the ayah view (tinted glyph sprites and the ornament) to a PNG.
int runRenderAyahCommand(const RenderAyahRequest& request);

}  // namespace velmira
