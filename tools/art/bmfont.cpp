// velmira-bmfont: renders the characters of a character list from a font file with
// FreeType into one white-on-transparent page and writes an AngelCode BMFont text file
// (.fnt) that names the page. The engine's bitmap-font labels tint the white glyphs.
//
//   velmira-bmfont --font FILE --size PX --chars LIST [--chars LIST ...] [--color RRGGBB] --out NAME.fnt
// Glyphs are white (labels tint them) unless --color bakes in the ink of a picture
// they are always shown on (the greeting cards' fonts). --fallback FILE (repeatable)
// draws the characters the font lacks from the first fallback that has them, at the same
// pixel size.
//
// A character list is UTF-8 text: a line "U+0020-U+007E" adds a range, a line starting
// with "#" is a comment, any other line adds each of its characters. Characters the font
// lacks are reported and left out (the coverage tests name them).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/image/image.h"

namespace fs = std::filesystem;

namespace {

std::vector<unsigned> decodeUtf8(const std::string& s) {
    std::vector<unsigned> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        unsigned cp = 0;
        int len = 1;
        if (c < 0x80) cp = c;
        else if ((c >> 5) == 6) { cp = c & 31; len = 2; }
        else if ((c >> 4) == 14) { cp = c & 15; len = 3; }
        else if ((c >> 3) == 30) { cp = c & 7; len = 4; }
        else { ++i; continue; }
        if (i + len > s.size()) break;
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 63);
        out.push_back(cp);
        i += len;
    }
    return out;
}

bool readCharList(const std::string& path, std::set<unsigned>& chars) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        unsigned a = 0, b = 0;
        if (line.rfind("U+", 0) == 0 && std::sscanf(line.c_str(), "U+%x-U+%x", &a, &b) >= 1) {
            if (b < a) b = a;
            for (unsigned cp = a; cp <= b; ++cp) chars.insert(cp);
            continue;
        }
        for (unsigned cp : decodeUtf8(line)) chars.insert(cp);
    }
    return true;
}

struct Glyph {
    unsigned cp;
    unsigned index;
    bool fallback = false;  // drawn from the fallback font (no kerning with the others)
    ve::Image picture;
    int left = 0, top = 0, advance = 0;
    int x = 0, y = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::string fontPath, outPath;
    std::vector<std::string> fallbackPaths;
    int size = 32, padding = 2, pageWidth = 1024;
    std::vector<std::string> lists;
    uint8_t ink[3] = {255, 255, 255};
    for (int k = 1; k + 1 < argc; k += 2) {
        std::string a = argv[k], v = argv[k + 1];
        if (a == "--font") fontPath = v;
        else if (a == "--size") size = std::stoi(v);
        else if (a == "--chars") lists.push_back(v);
        else if (a == "--out") outPath = v;
        else if (a == "--fallback") fallbackPaths.push_back(v);
        else if (a == "--padding") padding = std::stoi(v);
        else if (a == "--page-width") pageWidth = std::stoi(v);
        else if (a == "--color" && v.size() == 6 && v.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
            unsigned long rgb = std::stoul(v, nullptr, 16);
            ink[0] = uint8_t(rgb >> 16), ink[1] = uint8_t(rgb >> 8), ink[2] = uint8_t(rgb);
        }
        else { std::fprintf(stderr, "velmira-bmfont: unknown option %s\n", a.c_str()); return 2; }
    }
    if (fontPath.empty() || outPath.empty() || lists.empty()) {
        std::fprintf(stderr, "usage: velmira-bmfont --font FILE --size PX --chars LIST ... --out NAME.fnt\n");
        return 2;
    }
    std::set<unsigned> chars{32};
    for (auto& l : lists)
        if (!readCharList(l, chars)) { std::fprintf(stderr, "velmira-bmfont: cannot read %s\n", l.c_str()); return 1; }

    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, fontPath.c_str(), 0, &face)) {
        std::fprintf(stderr, "velmira-bmfont: cannot open font %s\n", fontPath.c_str());
        return 1;
    }
    FT_Set_Pixel_Sizes(face, 0, size);
    std::vector<FT_Face> fallbacks;
    for (const std::string& path : fallbackPaths) {
        FT_Face fallback = nullptr;
        if (FT_New_Face(lib, path.c_str(), 0, &fallback)) {
            std::fprintf(stderr, "velmira-bmfont: cannot open font %s\n", path.c_str());
            return 1;
        }
        FT_Set_Pixel_Sizes(fallback, 0, size);
        fallbacks.push_back(fallback);
    }

    std::vector<Glyph> glyphs;
    std::vector<unsigned> missing;
    for (unsigned cp : chars) {
        FT_Face from = face;
        unsigned index = FT_Get_Char_Index(face, cp);
        for (size_t f = 0; index == 0 && cp != 32 && f < fallbacks.size(); ++f) {
            from = fallbacks[f];
            index = FT_Get_Char_Index(from, cp);
        }
        if (index == 0) { missing.push_back(cp); continue; }
        if (FT_Load_Glyph(from, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING)) { missing.push_back(cp); continue; }
        FT_GlyphSlot g = from->glyph;
        Glyph out{cp, index, from != face, ve::Image(), g->bitmap_left, g->bitmap_top, int((g->advance.x + 32) >> 6)};
        int w = int(g->bitmap.width), h = int(g->bitmap.rows);
        if (w > 0 && h > 0) {
            out.picture = ve::Image(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    uint8_t* p = out.picture.pixel(x, y);
                    p[0] = ink[0], p[1] = ink[1], p[2] = ink[2];
                    p[3] = g->bitmap.buffer[y * g->bitmap.pitch + x];
                }
        }
        glyphs.push_back(std::move(out));
    }
    for (unsigned cp : missing) std::fprintf(stderr, "velmira-bmfont: %s lacks U+%04X\n", fontPath.c_str(), cp);

    // Shelf packing, tallest first; ties by code point, so the page is always the same.
    std::vector<Glyph*> order;
    for (auto& g : glyphs) order.push_back(&g);
    std::stable_sort(order.begin(), order.end(), [](const Glyph* a, const Glyph* b) {
        if (a->picture.height() != b->picture.height()) return a->picture.height() > b->picture.height();
        return a->cp < b->cp;
    });
    int x = padding, y = padding, shelf = 0;
    for (Glyph* g : order) {
        int w = g->picture.width(), h = g->picture.height();
        if (x + w + padding > pageWidth) { x = padding; y += shelf + padding; shelf = 0; }
        g->x = x;
        g->y = y;
        x += w + padding;
        shelf = std::max(shelf, h);
    }
    int pageHeight = 64;
    while (pageHeight < y + shelf + padding) pageHeight *= 2;
    ve::Image page(pageWidth, pageHeight);
    for (Glyph* g : order)
        if (!g->picture.empty()) page.blit(g->picture, g->x, g->y);

    fs::path fnt(outPath);
    fs::create_directories(fnt.parent_path().empty() ? fs::path(".") : fnt.parent_path());
    std::string pageName = fnt.stem().string() + ".png";
    std::string err;
    if (!page.savePng((fnt.parent_path() / pageName).string(), &err)) {
        std::fprintf(stderr, "velmira-bmfont: %s\n", err.c_str());
        return 1;
    }

    FT_Size_Metrics m = face->size->metrics;
    int lineHeight = int((m.height + 32) >> 6), base = int((m.ascender + 32) >> 6);
    std::ostringstream o;
    o << "info face=\"" << face->family_name << "\" size=" << size << " bold=0 italic="
      << ((face->style_flags & FT_STYLE_FLAG_ITALIC) ? 1 : 0) << " charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing="
      << padding << "," << padding << "\n";
    o << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << pageWidth << " scaleH=" << pageHeight
      << " pages=1 packed=0\n";
    o << "page id=0 file=\"" << pageName << "\"\n";
    o << "chars count=" << glyphs.size() << "\n";
    for (auto& g : glyphs)
        o << "char id=" << g.cp << " x=" << g.x << " y=" << g.y << " width=" << g.picture.width() << " height="
          << g.picture.height() << " xoffset=" << g.left << " yoffset=" << (base - g.top) << " xadvance=" << g.advance
          << " page=0 chnl=15\n";
    std::vector<std::string> kernings;
    if (FT_HAS_KERNING(face)) {
        for (auto& a : glyphs)
            for (auto& b : glyphs) {
                if (a.fallback || b.fallback) continue;
                FT_Vector k;
                if (FT_Get_Kerning(face, a.index, b.index, FT_KERNING_UNFITTED, &k) == 0) {
                    int amount = int(k.x >= 0 ? (k.x + 32) >> 6 : -((-k.x + 32) >> 6));
                    if (amount != 0)
                        kernings.push_back("kerning first=" + std::to_string(a.cp) + " second=" + std::to_string(b.cp) +
                                           " amount=" + std::to_string(amount));
                }
            }
    }
    o << "kernings count=" << kernings.size() << "\n";
    for (auto& k : kernings) o << k << "\n";
    std::ofstream out(outPath, std::ios::binary);
    out << o.str();
    FT_Done_Face(face);
    for (FT_Face f : fallbacks) FT_Done_Face(f);
    FT_Done_FreeType(lib);
    if (!out) { std::fprintf(stderr, "velmira-bmfont: cannot write %s\n", outPath.c_str()); return 1; }
    return 0;
}
