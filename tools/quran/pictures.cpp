#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ot.h>
#include <hb.h>

#include "arabic_text.h"
#include "cairo_support.h"
#include "engine/image/atlas_writer.h"

namespace quran {

namespace {

struct Rgb {
    double r, g, b;
};
// The application's greens.
constexpr Rgb kGreen{21 / 255.0, 141 / 255.0, 33 / 255.0};
constexpr Rgb kDark{29 / 255.0, 51 / 255.0, 0};
constexpr Rgb kMid{123 / 255.0, 187 / 255.0, 120 / 255.0};
constexpr Rgb kLight{171 / 255.0, 214 / 255.0, 175 / 255.0};
constexpr Rgb kPale{225 / 255.0, 234 / 255.0, 208 / 255.0};
constexpr Rgb kPaper{250 / 255.0, 252 / 255.0, 244 / 255.0};
constexpr Rgb kGold{212 / 255.0, 166 / 255.0, 60 / 255.0};

void setColour(cairo_t* cr, Rgb c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

template <typename Draw>
ve::Image paint(int w, int h, Draw draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_destroy(cr);
    ve::Image img = art::imageFromSurface(surface);
    cairo_surface_destroy(surface);
    return img;
}

// An eight-pointed star (two squares turned by 45°) around (cx, cy).
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    for (int i = 0; i < 16; ++i) {
        double a = -M_PI / 2 + i * M_PI / 8;
        double r = i % 2 ? inner : outer;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// The ayah-end medallion: a star with a round window for the number.
ve::Image ayahOrnament(Rgb fill, Rgb line, Rgb window) {
    const int w = 64, h = 64;
    return paint(w, h, [&](cairo_t* cr) {
        double c = w / 2.0;
        starPath(cr, c, c, 30.5, 26.5);
        setColour(cr, fill);
        cairo_fill_preserve(cr);
        setColour(cr, line);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_arc(cr, c, c, 22.5, 0, 2 * M_PI);
        setColour(cr, window);
        cairo_fill_preserve(cr);
        setColour(cr, line);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        cairo_arc(cr, c, c, 19.5, 0, 2 * M_PI);
        setColour(cr, line, 0.55);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    });
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The surah title band: a pale cartouche with a double green frame and pointed ends.
ve::Image surahBorder() {
    const int w = 386, h = 56;
    return paint(w, h, [&](cairo_t* cr) {
        auto band = [&](double inset) {
            double x0 = 14 + inset, x1 = w - 14 - inset, y0 = 3 + inset, y1 = h - 3 - inset, m = h / 2.0;
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1, y0);
            cairo_line_to(cr, x1 + 11 - inset * 0.4, m);
            cairo_line_to(cr, x1, y1);
            cairo_line_to(cr, x0, y1);
            cairo_line_to(cr, x0 - 11 + inset * 0.4, m);
            cairo_close_path(cr);
        };
        band(0);
        setColour(cr, kPale);
        cairo_fill_preserve(cr);
        setColour(cr, kGreen);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        band(4);
        setColour(cr, kMid);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        for (double x : {8.0, double(w) - 8.0}) {
            starPath(cr, x, h / 2.0, 6.5, 3.2);
            setColour(cr, kGreen);
            cairo_fill(cr);
        }
    });
}

// The juz marker: a dark green pill with a light edge, for the number in white.
ve::Image juzBorder() {
    const int w = 150, h = 44;
    return paint(w, h, [&](cairo_t* cr) {
        roundedRect(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2.0);
        setColour(cr, kGreen);
        cairo_fill_preserve(cr);
        setColour(cr, kLight);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        roundedRect(cr, 5, 5, w - 10, h - 10, (h - 10) / 2.0);
        setColour(cr, kPale, 0.6);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    });
}

// The folded corner of an ayah that starts a mushaf page (top-left of the item).
ve::Image foldPage() {
    const int s = 36;
    return paint(s, s, [&](cairo_t* cr) {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, s, 0);
        cairo_line_to(cr, 0, s);
        cairo_close_path(cr);
        setColour(cr, kMid);
        cairo_fill(cr);
        cairo_move_to(cr, s, 0);
        cairo_line_to(cr, 0, s);
        cairo_line_to(cr, s * 0.62, s * 0.62);
        cairo_close_path(cr);
        setColour(cr, kPale);
        cairo_fill_preserve(cr);
        setColour(cr, kGreen);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    });
}

// The item background: white (the item tints it) with a faint line along the bottom.
ve::Image neutralBackground() {
    const int s = 32;
    return paint(s, s, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_rectangle(cr, 0, s - 2, s, 2);
        cairo_set_source_rgb(cr, 0.86, 0.86, 0.86);
        cairo_fill(cr);
    });
}

ve::Image tinted(const ve::Image& img, Rgb c) {
    ve::Image out = img;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            uint8_t* p = out.pixel(x, y);
            p[0] = uint8_t(std::lround(c.r * 255));
            p[1] = uint8_t(std::lround(c.g * 255));
            p[2] = uint8_t(std::lround(c.b * 255));
        }
    return out;
}

// The frame of a name of God: a paper panel with a double green frame, gold stars in the
// corners and a pale lattice band inside, leaving room for the name in the middle.
ve::Image nameFrame() {
    const int w = DivineNameSizes::FrameWidth, h = DivineNameSizes::FrameHeight;
    return paint(w, h, [&](cairo_t* cr) {
        roundedRect(cr, 4, 4, w - 8, h - 8, 26);
        setColour(cr, kPaper);
        cairo_fill_preserve(cr);
        setColour(cr, kGreen);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        roundedRect(cr, 14, 14, w - 28, h - 28, 18);
        setColour(cr, kGold);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        roundedRect(cr, 22, 22, w - 44, h - 44, 12);
        setColour(cr, kLight);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        for (double x : {30.0, double(w) - 30.0})
            for (double y : {30.0, double(h) - 30.0}) {
                starPath(cr, x, y, 11, 5.2);
                setColour(cr, kGold);
                cairo_fill(cr);
                starPath(cr, x, y, 5, 2.4);
                setColour(cr, kPaper);
                cairo_fill(cr);
            }
        // A small star at the middle of the top and bottom edges.
        for (double y : {14.0, double(h) - 14.0}) {
            starPath(cr, w / 2.0, y, 8, 3.8);
            setColour(cr, kGreen);
            cairo_fill(cr);
        }
    });
}

}  // namespace

ve::Image drawArabicText(const std::string& fontPath, const std::u32string& text, double pixels, int pad,
                         std::string* error) {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, fontPath.c_str(), 0, &face)) {
        if (error) *error = "cannot open font " + fontPath;
        if (lib) FT_Done_FreeType(lib);
        return {};
    }
    hb_blob_t* blob = hb_blob_create_from_file(fontPath.c_str());
    hb_face_t* hface = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(hface);
    int upem = int(hb_face_get_upem(hface));
    hb_font_set_scale(font, upem, upem);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), int(text.size()), 0, int(text.size()));
    hb_buffer_set_direction(buffer, HB_DIRECTION_RTL);
    hb_buffer_set_script(buffer, HB_SCRIPT_ARABIC);
    hb_buffer_set_language(buffer, hb_language_from_string("ar", -1));
    hb_shape(font, buffer, nullptr, 0);
    unsigned n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &n);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &n);
    const double scale = pixels / upem;
    FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(pixels * 64)), 72, 72);

    struct Piece {
        ve::Image img;
        int x, y;  // top-left, y downward from the baseline
    };
    std::vector<Piece> pieces;
    double pen = 0;
    int minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30);
    for (unsigned i = 0; i < n; ++i) {
        double gx = (pen + pos[i].x_offset) * scale, gy = pos[i].y_offset * scale;
        pen += pos[i].x_advance;
        if (FT_Load_Glyph(face, info[i].codepoint, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) continue;
        double fx = gx - std::floor(gx), fy = gy - std::floor(gy);
        FT_Outline_Translate(&face->glyph->outline, FT_Pos(std::lround(fx * 64)), FT_Pos(std::lround(fy * 64)));
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL)) continue;
        const FT_Bitmap& bm = face->glyph->bitmap;
        if (bm.width == 0 || bm.rows == 0) continue;
        Piece p{ve::Image(int(bm.width), int(bm.rows)), int(std::floor(gx)) + face->glyph->bitmap_left,
                -(int(std::floor(gy)) + face->glyph->bitmap_top)};
        for (unsigned y = 0; y < bm.rows; ++y)
            for (unsigned x = 0; x < bm.width; ++x) {
                uint8_t* px = p.img.pixel(int(x), int(y));
                px[0] = px[1] = px[2] = 255;
                px[3] = bm.buffer[y * bm.pitch + x];
            }
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x + p.img.width());
        maxY = std::max(maxY, p.y + p.img.height());
        pieces.push_back(std::move(p));
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(hface);
    hb_blob_destroy(blob);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    if (pieces.empty()) {
        if (error) *error = "nothing to draw";
        return {};
    }
    ve::Image out(maxX - minX + 2 * pad, maxY - minY + 2 * pad);
    for (auto& p : pieces)
        for (int y = 0; y < p.img.height(); ++y)
            for (int x = 0; x < p.img.width(); ++x) {
                uint8_t* d = out.pixel(p.x - minX + pad + x, p.y - minY + pad + y);
                const uint8_t* s = p.img.pixel(x, y);
                d[0] = d[1] = d[2] = 255;
                d[3] = uint8_t(std::min(255, d[3] + s[3] - d[3] * s[3] / 255));
            }
    return out;
}

bool writeQuranPictures(const std::filesystem::path& out, const std::string& quranFont,
                        const std::string& namesFont, const std::vector<std::string>& arabicNames,
                        std::string* error) {
    namespace fs = std::filesystem;
    fs::create_directories(out / "suraharabic");
    // The word surah, unvocalised like the names and at their size, in a picture 56
    // wide (the width the header places it by) with the space before the name at its left.
    const double namePixels = 34;
    ve::Image word = drawArabicText(namesFont, U"سورة", namePixels, 2, error);
    if (word.empty()) return false;
    const int wordRoom = 46;  // leaves 10 for the space
    if (word.width() > wordRoom) word = drawArabicText(namesFont, U"سورة", namePixels * wordRoom / word.width(), 2, error);
    {
        ve::Image padded(56, word.height());
        padded.blit(word, std::max(0, 56 - word.width()), 0);
        if (!padded.savePng((out / "suraharabic" / "sa_0.png").string(), error)) return false;
    }
    for (size_t i = 0; i < arabicNames.size(); ++i) {
        ve::Image name = drawArabicText(namesFont, fromUtf8(arabicNames[i]), namePixels, 2, error);
        if (name.empty()) return false;
        if (!name.savePng((out / "suraharabic" / ("sa_" + std::to_string(i + 1) + ".png")).string(), error)) return false;
    }
    ve::Image bismillah = drawArabicText(quranFont, U"بِسۡمِ ٱللَّهِ ٱلرَّحۡمَٰنِ ٱلرَّحِيمِ", 52, 4, error);
    if (bismillah.empty()) return false;
    // White, as the surah names: the reader tints it with the look's Arabic ink.
    bismillah = tinted(bismillah, {1, 1, 1});
    if (!bismillah.savePng((out / "bismillah.png").string(), error)) return false;

    ve::Image sajdah = drawArabicText(quranFont, U"\u06E9", 64, 2, error);
    if (sajdah.empty()) return false;

    ve::AtlasWriter sheet;
    auto frame = [&](const char* name, ve::Image img) {
        ve::AtlasFrame f;
        f.name = name;
        f.picture = std::move(img);
        return f;
    };
    sheet.add(frame("ayyahnonbook.png", ayahOrnament(kPale, kGreen, {1, 1, 1})));
    sheet.add(frame("ayyah.png", ayahOrnament(kMid, kDark, kLight)));
    sheet.add(frame("sajdah.png", tinted(sajdah, kGreen)));
    sheet.add(frame("juzzborder.png", juzBorder()));
    sheet.add(frame("surahnameborder.png", surahBorder()));
    sheet.add(frame("foldpage.png", foldPage()));
    sheet.add(frame("bismillah.png", bismillah));
    ve::AtlasFrame background = frame("ayyah_netral.png", neutralBackground());
    background.capInsets = ve::Rect(8, 8, 16, 14);
    sheet.add(std::move(background));
    return sheet.write((out / "ReadQuranImage.png").string(), (out / "ReadQuranImage.plist").string(), error);
}

}  // namespace quran

namespace quran {

bool writeDivineNamePictures(const std::filesystem::path& out, const std::string& font,
                             const std::vector<DivineName>& names, std::string* error) {
    ve::AtlasWriter sheet;
    ve::AtlasFrame frame;
    frame.name = "asmaFrame.png";
    frame.picture = nameFrame();
    sheet.add(std::move(frame));
    for (const DivineName& name : names) {
        const std::u32string text = fromUtf8(name.arabic);
        // One size for every name; a name too large for the room in the frame is made smaller.
        double pixels = DivineNameSizes::Pixels;
        ve::Image ink = drawArabicText(font, text, pixels, 3, error);
        if (ink.empty()) return false;
        double fit = std::min(double(DivineNameSizes::RoomWidth) / ink.width(), double(DivineNameSizes::RoomHeight) / ink.height());
        // A long name of several words (ذو الجلال والإكرام) is written in two lines
        // rather than made very small.
        // The space nearest the middle splits the lines.
        size_t space = std::u32string::npos;
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == U' ' && (space == std::u32string::npos ||
                                   std::abs(double(i) - text.size() / 2.0) < std::abs(double(space) - text.size() / 2.0)))
                space = i;
        if (fit < 0.75 && space != std::u32string::npos) {
            auto twoLines = [&](double px) {
                ve::Image first = drawArabicText(font, text.substr(0, space), px, 3, error);
                ve::Image second = drawArabicText(font, text.substr(space + 1), px, 3, error);
                if (first.empty() || second.empty()) return ve::Image();
                ve::Image both(std::max(first.width(), second.width()), first.height() + second.height());
                both.blit(first, (both.width() - first.width()) / 2, 0);
                both.blit(second, (both.width() - second.width()) / 2, first.height());
                return both;
            };
            ink = twoLines(pixels);
            if (ink.empty()) return false;
            fit = std::min(double(DivineNameSizes::RoomWidth) / ink.width(), double(DivineNameSizes::RoomHeight) / ink.height());
            if (fit < 1) ink = twoLines(pixels * fit);
            if (ink.empty()) return false;
        } else if (fit < 1) {
            pixels *= fit;
            ink = drawArabicText(font, text, pixels, 3, error);
            if (ink.empty()) return false;
        }
        ve::AtlasFrame f;
        f.name = name.image;
        f.picture = tinted(ink, kGreen);
        sheet.add(std::move(f));
    }
    return sheet.write((out / "TextureAsma.png").string(), (out / "TextureAsma.plist").string(), error);
}

}  // namespace quran
