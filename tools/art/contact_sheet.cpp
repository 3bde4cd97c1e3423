// velmira-contact-sheet: the whole look on one page. Every frame of every sprite sheet
// in a resource folder, each with its name (scale-9 frames show their caps as thin
// lines), the loose pictures of the folder's top level, and a sample line of every
// bitmap font drawn with its own glyph page.
//
//   velmira-contact-sheet --font LABELFONT --out PAGE.png RESOURCE_DIR
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bmfont_file.h"
#include "cairo_support.h"
#include "engine/base/geometry_text.h"
#include "engine/base/plist.h"

namespace fs = std::filesystem;

namespace {

constexpr int kColumns = 8, kCell = 168, kPicture = 136, kLabel = 30, kMargin = 16;

struct Tile {
    std::string name;
    ve::Image picture;
    std::optional<ve::Rect> caps;
};

struct Section {
    std::string title;
    std::vector<Tile> tiles;
};

struct FontSample {
    std::string title;
    ve::Image line;
};

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<Section> readSheet(const fs::path& plistPath, std::set<fs::path>& textures) {
    auto root = ve::parsePlist(readText(plistPath));
    if (!root || !(*root)["frames"].isDictionary()) return std::nullopt;
    fs::path texture = plistPath.parent_path() / (*root)["metadata"]["textureFileName"].asString();
    ve::Image sheet;
    if (!sheet.loadFile(texture.string())) return std::nullopt;
    textures.insert(texture);
    Section s;
    s.title = plistPath.filename().string() + "  (" + std::to_string(sheet.width()) + " x " +
              std::to_string(sheet.height()) + ", " + std::to_string((*root)["frames"].asDictionary().size()) + " frames)";
    for (auto& [name, f] : (*root)["frames"].asDictionary()) {
        auto rect = ve::parseRectText(f["frame"].asString());
        if (!rect) continue;
        Tile t{name, sheet.crop(int(rect->origin.x), int(rect->origin.y), int(rect->size.width), int(rect->size.height)), {}};
        if (f.has("capInsets")) t.caps = ve::parseRectText(f["capInsets"].asString());
        s.tiles.push_back(std::move(t));
    }
    return s;
}

// A sample line drawn with a bitmap font's own page (text .fnt, one page).
std::optional<FontSample> fontSample(const fs::path& fnt, std::set<fs::path>& textures) {
    auto font = art::readBmFont(fnt.string());
    if (!font) return std::nullopt;
    const auto& chars = font->chars;
    const std::string& pageFile = font->page;
    int lineHeight = font->lineHeight;
    ve::Image page;
    fs::path pagePath = fnt.parent_path() / pageFile;
    if (pageFile.empty() || !page.loadFile(pagePath.string())) return std::nullopt;
    textures.insert(pagePath);
    const char32_t* sample = U"Velmira 1446 H · Al-Fātiḥah · Bismillāhir-raḥmānir-raḥīm · ʿAṣr Ẓuhr · Selamat Idul Fitri";
    int width = 8;
    for (const char32_t* c = sample; *c; ++c)
        if (chars.count(*c)) width += chars.at(*c).xadvance;
    ve::Image out(std::max(width + 8, 16), lineHeight + 8);
    int pen = 8;
    for (const char32_t* c = sample; *c; ++c) {
        auto it = chars.find(*c);
        if (it == chars.end()) continue;
        const art::BmChar& ch = it->second;
        ve::Image g = page.crop(ch.x, ch.y, ch.width, ch.height);
        // Tint the white glyphs dark and blend them onto the line.
        for (int y = 0; y < g.height(); ++y)
            for (int x = 0; x < g.width(); ++x) {
                int ox = pen + ch.xoffset + x, oy = 4 + ch.yoffset + y;
                if (ox < 0 || oy < 0 || ox >= out.width() || oy >= out.height()) continue;
                uint8_t* d = out.pixel(ox, oy);
                unsigned a = g.pixel(x, y)[3];
                unsigned na = a + d[3] * (255 - a) / 255;
                d[0] = 29; d[1] = 51; d[2] = 0; d[3] = uint8_t(std::min(255u, na));
            }
        pen += ch.xadvance;
    }
    return FontSample{fnt.filename().string() + "  (" + std::to_string(chars.size()) + " characters)", std::move(out)};
}

void checker(cairo_t* cr, double x, double y, double w, double h) {
    for (int j = 0; j * 8 < h; ++j)
        for (int i = 0; i * 8 < w; ++i) {
            double c = (i + j) % 2 ? 0.86 : 0.95;
            cairo_set_source_rgb(cr, c, c, c);
            cairo_rectangle(cr, x + i * 8, y + j * 8, std::min(8.0, w - i * 8), std::min(8.0, h - j * 8));
            cairo_fill(cr);
        }
}

void label(cairo_t* cr, const art::FontSet& fonts, const std::string& text, double x, double y, double size,
           double maxWidth, bool centre) {
    fonts.select(cr, "label", size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    if (e.x_advance > maxWidth) {
        fonts.select(cr, "label", size * maxWidth / e.x_advance);
        cairo_text_extents(cr, text.c_str(), &e);
    }
    cairo_move_to(cr, centre ? x - e.x_advance / 2 : x, y);
    cairo_show_text(cr, text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::string fontPath, outPath, dir;
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        if (a == "--font" && k + 1 < argc) fontPath = argv[++k];
        else if (a == "--out" && k + 1 < argc) outPath = argv[++k];
        else dir = a;
    }
    if (fontPath.empty() || outPath.empty() || dir.empty()) {
        std::fprintf(stderr, "usage: velmira-contact-sheet --font LABELFONT --out PAGE.png RESOURCE_DIR\n");
        return 2;
    }
    art::FontSet fonts;
    std::string err;
    if (!fonts.add("label", fontPath, &err)) { std::fprintf(stderr, "velmira-contact-sheet: %s\n", err.c_str()); return 1; }

    std::vector<fs::path> plists, fnts, pngs;
    for (auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        auto ext = e.path().extension();
        if (ext == ".plist") plists.push_back(e.path());
        if (ext == ".fnt") fnts.push_back(e.path());
        if (ext == ".png" && e.path().parent_path() == fs::path(dir)) pngs.push_back(e.path());
    }
    std::sort(plists.begin(), plists.end());
    std::sort(fnts.begin(), fnts.end());
    std::sort(pngs.begin(), pngs.end());

    std::set<fs::path> textures;
    std::vector<Section> sections;
    for (auto& p : plists)
        if (auto s = readSheet(p, textures)) sections.push_back(std::move(*s));
    std::vector<FontSample> samples;
    for (auto& f : fnts)
        if (auto s = fontSample(f, textures)) samples.push_back(std::move(*s));
    Section loose{"loose pictures", {}};
    for (auto& p : pngs) {
        if (textures.count(p)) continue;
        Tile t{p.filename().string(), {}, {}};
        if (t.picture.loadFile(p.string())) loose.tiles.push_back(std::move(t));
    }
    if (!loose.tiles.empty()) sections.push_back(std::move(loose));

    int width = kMargin * 2 + kColumns * kCell;
    int height = kMargin;
    for (auto& s : sections) height += 40 + int((s.tiles.size() + kColumns - 1) / kColumns) * (kCell + 4);
    height += 40;
    for (auto& f : samples) height += 26 + std::min(f.line.height(), 80) + 10;
    height += kMargin;

    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(page);
    cairo_set_source_rgb(cr, 0.98, 0.99, 0.96);
    cairo_paint(cr);
    double y = kMargin;
    for (auto& s : sections) {
        cairo_set_source_rgb(cr, 0.08, 0.55, 0.13);
        label(cr, fonts, s.title, kMargin, y + 26, 20, width - 2 * kMargin, false);
        y += 40;
        for (size_t k = 0; k < s.tiles.size(); ++k) {
            const Tile& t = s.tiles[k];
            double cx = kMargin + (k % kColumns) * kCell, cy = y + (k / kColumns) * (kCell + 4);
            double box = kPicture;
            checker(cr, cx + (kCell - box) / 2, cy, box, box);
            double sc = std::min(1.0, std::min(box / t.picture.width(), box / t.picture.height()));
            double pw = t.picture.width() * sc, ph = t.picture.height() * sc;
            double px = cx + (kCell - pw) / 2, py = cy + (box - ph) / 2;
            cairo_surface_t* pic = art::surfaceFromImage(t.picture);
            cairo_save(cr);
            cairo_translate(cr, px, py);
            cairo_scale(cr, sc, sc);
            cairo_set_source_surface(cr, pic, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(pic);
            if (t.caps) {
                cairo_set_source_rgba(cr, 0.85, 0.1, 0.6, 0.8);
                cairo_set_line_width(cr, 1);
                double l = px + t.caps->origin.x * sc, r = l + t.caps->size.width * sc;
                double tp = py + t.caps->origin.y * sc, b = tp + t.caps->size.height * sc;
                for (double v : {l, r}) { cairo_move_to(cr, v + 0.5, py); cairo_line_to(cr, v + 0.5, py + ph); }
                for (double v : {tp, b}) { cairo_move_to(cr, px, v + 0.5); cairo_line_to(cr, px + pw, v + 0.5); }
                cairo_stroke(cr);
            }
            cairo_set_source_rgb(cr, 0.11, 0.2, 0.0);
            std::string caption = t.name + "  " + std::to_string(t.picture.width()) + "x" + std::to_string(t.picture.height());
            label(cr, fonts, caption, cx + kCell / 2.0, cy + box + 18, 12, kCell - 8, true);
        }
        y += int((s.tiles.size() + kColumns - 1) / kColumns) * (kCell + 4);
    }
    cairo_set_source_rgb(cr, 0.08, 0.55, 0.13);
    label(cr, fonts, "bitmap fonts", kMargin, y + 26, 20, width - 2 * kMargin, false);
    y += 40;
    for (auto& f : samples) {
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        label(cr, fonts, f.title, kMargin, y + 16, 13, width - 2 * kMargin, false);
        y += 22;
        double sc = std::min(1.0, std::min(80.0 / f.line.height(), double(width - 2 * kMargin) / f.line.width()));
        cairo_surface_t* pic = art::surfaceFromImage(f.line);
        cairo_save(cr);
        cairo_translate(cr, kMargin, y);
        cairo_scale(cr, sc, sc);
        cairo_set_source_surface(cr, pic, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(pic);
        y += std::min(f.line.height(), 80) + 14;
    }
    cairo_destroy(cr);
    ve::Image img = art::imageFromSurface(page);
    cairo_surface_destroy(page);
    if (!img.savePng(outPath, &err)) { std::fprintf(stderr, "velmira-contact-sheet: %s\n", err.c_str()); return 1; }
    return 0;
}
