#include "engine/image/atlas_writer.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>

#include "engine/base/geometry_text.h"
#include "engine/base/plist.h"

namespace ve {

namespace {

struct Placement {
    const AtlasFrame* frame;
    int x = 0, y = 0;  // top-left of the picture in the sheet
};

// Shelf packing: tallest first, left to right, a new shelf when a row is full.
std::vector<Placement> pack(const std::vector<AtlasFrame>& frames, int padding, int maxWidth, int& sheetW,
                            int& sheetH) {
    std::vector<const AtlasFrame*> order;
    for (auto& f : frames) order.push_back(&f);
    std::stable_sort(order.begin(), order.end(), [](const AtlasFrame* a, const AtlasFrame* b) {
        if (a->picture.height() != b->picture.height()) return a->picture.height() > b->picture.height();
        if (a->picture.width() != b->picture.width()) return a->picture.width() > b->picture.width();
        return a->name < b->name;
    });
    long area = 0;
    int widest = 0;
    for (auto* f : order) {
        area += long(f->picture.width() + 2 * padding) * (f->picture.height() + 2 * padding);
        widest = std::max(widest, f->picture.width() + 2 * padding);
    }
    int width = 64;
    while (width < maxWidth && (long(width) * width < area || width < widest)) width *= 2;
    width = std::max(width, widest);

    std::vector<Placement> out;
    int x = 0, y = 0, shelf = 0;
    for (auto* f : order) {
        int w = f->picture.width() + 2 * padding, h = f->picture.height() + 2 * padding;
        if (x + w > width) { x = 0; y += shelf; shelf = 0; }
        out.push_back({f, x + padding, y + padding});
        x += w;
        shelf = std::max(shelf, h);
    }
    sheetW = width;
    sheetH = y + shelf;
    int h = 1;
    while (h < sheetH) h *= 2;
    sheetH = std::max(h, 1);
    return out;
}

// Repeats a placed picture's border pixels into its padding, so that filtering at
// the frame's edge never picks up a neighbour.
void extrude(Image& sheet, const Placement& p, int padding) {
    int w = p.frame->picture.width(), h = p.frame->picture.height();
    if (w == 0 || h == 0) return;
    for (int dy = -padding; dy < h + padding; ++dy) {
        for (int dx = -padding; dx < w + padding; ++dx) {
            if (dx >= 0 && dx < w && dy >= 0 && dy < h) continue;
            int sx = std::clamp(dx, 0, w - 1), sy = std::clamp(dy, 0, h - 1);
            int tx = p.x + dx, ty = p.y + dy;
            if (tx < 0 || ty < 0 || tx >= sheet.width() || ty >= sheet.height()) continue;
            std::memcpy(sheet.pixel(tx, ty), sheet.pixel(p.x + sx, p.y + sy), 4);
        }
    }
}

}  // namespace

bool AtlasWriter::write(const std::string& pngPath, const std::string& plistPath, std::string* error) const {
    std::set<std::string> names;
    for (auto& f : frames_) {
        if (!names.insert(f.name).second) {
            if (error) *error = "two frames are named " + f.name;
            return false;
        }
    }
    int sheetW = 0, sheetH = 0;
    auto placements = pack(frames_, padding_, maxWidth_, sheetW, sheetH);
    Image sheet(sheetW, std::max(sheetH, 1));
    for (auto& p : placements) sheet.blit(p.frame->picture, p.x, p.y);
    for (auto& p : placements) extrude(sheet, p, padding_);

    ValueMap frames;
    for (auto& p : placements) {
        const AtlasFrame& f = *p.frame;
        ValueMap entry;
        entry["frame"] = formatRectText(Rect(float(p.x), float(p.y), float(f.picture.width()), float(f.picture.height())));
        Size content = f.contentSize.value_or(Size(float(f.picture.width()), float(f.picture.height())));
        entry["contentSize"] = formatSizeText(content);
        entry["inkOffset"] = formatVec2Text(f.inkOffset);
        if (f.capInsets) entry["capInsets"] = formatRectText(*f.capInsets);
        frames[f.name] = Value(std::move(entry));
    }
    std::string pngName = pngPath.substr(pngPath.find_last_of('/') + 1);
    ValueMap meta;
    meta["format"] = "velmira-atlas-1";
    meta["textureFileName"] = pngName;
    meta["size"] = formatSizeText(Size(float(sheetW), float(sheet.height())));
    ValueMap root;
    root["frames"] = Value(std::move(frames));
    root["metadata"] = Value(std::move(meta));

    if (!sheet.savePng(pngPath, error)) return false;
    std::ofstream out(plistPath, std::ios::binary | std::ios::trunc);
    out << writePlist(Value(std::move(root)));
    if (!out) {
        if (error) *error = "cannot write " + plistPath;
        return false;
    }
    return true;
}

}  // namespace ve
