// quran_strip: draws one ayah from the generated glyph sheet and stream by the reader's
// placement rule (letters anchored at their top-right corner, the pen moving left by
// each picture's width, marks at their offsets), tinted by the tajwid palette, to look
// at the sheet without the engine. Usage:
//   quran_strip RESOURCES SET SURAH AYAH ZOOM WIDTH OUT.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/geometry_text.h"
#include "engine/base/plist.h"
#include "engine/image/image.h"

namespace {

struct Frame {
    ve::Rect rect;
    ve::Size content;
    ve::Vec2 ink;
};

struct Mark { int code, colour, dx, dy; };
struct Letter { int code, colour; std::vector<Mark> marks; };
using Word = std::vector<Letter>;

const int kPalette[9][3] = {{0, 0, 0},     {0, 166, 81},  {0, 174, 239}, {255, 95, 190}, {255, 95, 150},
                            {237, 28, 36}, {0, 186, 81},  {0, 174, 255}, {46, 49, 146}};

// Draws `sprite` with its content box's anchor at (x, y) (y upward, 0 at the top of the
// picture, so y <= 0), scaled by z and tinted.
void draw(ve::Image& dst, const ve::Image& sheet, const Frame& f, double x, double y, double ax, double ay, double z,
          const int* rgb) {
    double left = x - ax * f.content.width * z + f.ink.x * z;
    double bottom = y - ay * f.content.height * z + f.ink.y * z;
    double w = f.rect.size.width * z, h = f.rect.size.height * z;
    double top = bottom + h;  // y upward
    int x0 = int(std::floor(left)), x1 = int(std::ceil(left + w));
    int r0 = int(std::floor(-top)), r1 = int(std::ceil(-bottom));
    for (int r = std::max(0, r0); r < std::min(dst.height(), r1); ++r)
        for (int c = std::max(0, x0); c < std::min(dst.width(), x1); ++c) {
            double sx = (c + 0.5 - left) / z - 0.5, sy = (r + 0.5 + top) / z - 0.5;
            if (sx < -0.5 || sy < -0.5 || sx > f.rect.size.width - 0.5 || sy > f.rect.size.height - 0.5) continue;
            int ix = int(std::floor(sx)), iy = int(std::floor(sy));
            double fx = sx - ix, fy = sy - iy, a = 0;
            for (int k = 0; k < 4; ++k) {
                int px = std::clamp(ix + (k & 1), 0, int(f.rect.size.width) - 1);
                int py = std::clamp(iy + (k >> 1), 0, int(f.rect.size.height) - 1);
                double wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
                a += wgt * sheet.pixel(int(f.rect.origin.x) + px, int(f.rect.origin.y) + py)[3];
            }
            a /= 255.0;
            uint8_t* d = dst.pixel(c, r);
            for (int i = 0; i < 3; ++i) d[i] = uint8_t(std::lround(d[i] * (1 - a) + rgb[i] * a));
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: quran_strip RESOURCES SET SURAH AYAH ZOOM WIDTH OUT.png\n");
        return 2;
    }
    std::string res = argv[1];
    int set = std::atoi(argv[2]), surah = std::atoi(argv[3]), ayah = std::atoi(argv[4]);
    double z = std::atof(argv[5]), W = std::atof(argv[6]);
    std::ifstream pl(res + "/glyphspacker.plist");
    std::stringstream ss;
    ss << pl.rdbuf();
    auto root = ve::parsePlist(ss.str());
    ve::Image sheet;
    if (!root || !sheet.loadFile(res + "/glyphspacker.png")) return 1;
    std::map<int, Frame> frames;
    for (auto& [name, v] : (*root)["frames"].asDictionary()) {
        Frame f;
        f.rect = *ve::parseRectText(v["frame"].asString());
        f.content = *ve::parseSizeText(v["contentSize"].asString());
        f.ink = *ve::parseVec2Text(v["inkOffset"].asString());
        frames[std::stoi(name)] = f;
    }
    std::ifstream in(res + (set ? "/chapsInaNew/" : "/chapsEnNew/") + std::to_string(surah) + ".res", std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    std::vector<Word> words;
    Word word;
    int current = 1;
    bool open = false;
    Letter letter{};
    for (size_t i = 0; i < b.size() && current <= ayah;) {
        uint8_t r = b[i];
        if (r == 1 && i + 2 < b.size()) {
            if (open && current == ayah) word.push_back(letter);
            letter = {b[i + 1], b[i + 2], {}};
            open = true;
            i += 3;
        } else if (r == 2 && i + 4 < b.size()) {
            if (open) letter.marks.push_back({b[i + 1], b[i + 2], b[i + 3] - 150, b[i + 4] - 150});
            i += 5;
        } else if (r == 32 || r == 10) {
            if (open && current == ayah) word.push_back(letter);
            open = false;
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (r == 10) ++current;
            ++i;
        } else {
            ++i;
        }
    }
    // The reader's placement; the ornament's room is kept as a 64-unit circle.
    const double ornament = 64;
    struct Placed { int code, colour; double x, y, ax, ay; };
    std::vector<Placed> placed;
    double lineX = W - 15, y = -30, ornX = 0, ornY = 0;
    for (size_t wi = 0; wi < words.size(); ++wi) {
        double wordX = lineX, pen = lineX, wordWidth = 0;
        size_t first = placed.size();
        for (size_t li = 0; li < words[wi].size(); ++li) {
            const Letter& l = words[wi][li];
            const Frame& f = frames.at(l.code);
            placed.push_back({l.code, l.colour, pen, y, 1, 1});
            double lx = pen, ly = y;
            pen -= f.content.width * z;
            bool has244 = false, has251 = false, pause = false;
            for (auto& m : l.marks) {
                has244 |= m.code == 244;
                has251 |= m.code == 251;
                static const std::vector<int> waqaf = {58, 71, 72, 74, 75, 76, 77, 78, 79, 80, 102, 103, 106, 107, 121, 123, 124, 125, 215, 126, 127};
                pause |= std::find(waqaf.begin(), waqaf.end(), m.code) != waqaf.end();
                placed.push_back({m.code, m.colour, lx + m.dx * z, ly + m.dy * z, 0.5, set == 1 ? 0.0 : 0.5});
            }
            if (l.code == 175 && has244) pen -= 2 * z;
            bool lastLetter = li + 1 == words[wi].size();
            if (has251 && (l.code == 62 || l.code == 176) && (lastLetter || words[wi][li + 1].code != 164)) pen -= 10 * z;
            if (pause) { pen -= 20 * z; wordWidth += 20 * z; }
            wordWidth += f.content.width * z;
        }
        if ((wordX - wordWidth) - 10 < 15) {
            for (size_t k = first; k < placed.size(); ++k) { placed[k].x += W - 15 - wordX; placed[k].y -= 130 * z; }
            wordX = W - 15;
            y -= 130 * z;
        }
        if (wi + 1 == words.size()) {
            wordWidth += 15 * z + 20 * z;
            ornX = wordX - wordWidth;
            ornY = y;
            wordWidth += ornament * z;
            if (wordX - wordWidth <= 15) { y -= 130 * z; ornX = W - 15; ornY = y; }
        } else {
            lineX = wordX - (wordWidth + 20);
        }
    }
    double height = std::trunc(std::fabs(y)) + 130 * z;
    ve::Image out(int(W), int(std::ceil(height)));
    for (int r = 0; r < out.height(); ++r)
        for (int c = 0; c < out.width(); ++c) {
            uint8_t* p = out.pixel(c, r);
            p[0] = 253; p[1] = 249; p[2] = 237; p[3] = 255;
        }
    // The ornament's place: a green ring.
    for (int r = 0; r < out.height(); ++r)
        for (int c = 0; c < out.width(); ++c) {
            double cx = ornX - ornament * z / 2, cy = -ornY + ornament * z / 2;
            double d = std::hypot(c + 0.5 - cx, r + 0.5 - cy);
            if (std::fabs(d - ornament * z * 0.42) < 1.2 * z) { uint8_t* p = out.pixel(c, r); p[0] = 21; p[1] = 141; p[2] = 33; }
        }
    for (auto& p : placed) {
        const Frame& f = frames.at(p.code);
        draw(out, sheet, f, p.x, p.y, p.ax, p.ay, z, kPalette[(p.colour >= 1 && p.colour <= 8) ? p.colour : 0]);
    }
    std::string err;
    if (!out.savePng(argv[7], &err)) { std::fprintf(stderr, "%s\n", err.c_str()); return 1; }
    return 0;
}
