#include "glyph_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <sstream>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include "engine/image/atlas_writer.h"

namespace quran {

namespace codes {
const std::vector<int>& pauseCodes() {
    static const std::vector<int> list = {58, 71, 72, 74, 75, 76, 77, 78, 79, 80, 102,
                                          103, 106, 107, 121, 123, 124, 125, 215, 126, 127};
    return list;
}
}  // namespace codes

namespace {

// The pause signs of the text, in the order of the waqaf list.
const std::vector<std::pair<char32_t, int>> kPauseGlyphs = {
    {0x06D6, 58}, {0x06D7, 71}, {0x06D8, 72}, {0x06DA, 74}, {0x06DB, 75}, {0x06DC, 76}, {0x06D9, 77}};

const std::vector<std::pair<std::string, int>> kFixedGlyphs = {
    {"uni0627.fina", codes::AlefFinal}, {"uni0628.medi", codes::NoRoomAfterMadda},     {"uni0648", codes::WawIsolated},
    {"uni0671", codes::AlefWasla},      {"uni06DF", codes::RoundedZero}, {"uni0653", codes::Maddah}};

int formRank(const std::string& name) {
    auto dot = name.find('.');
    if (dot == std::string::npos) return 0;
    std::string form = name.substr(dot + 1);
    if (form.rfind("init", 0) == 0) return 1;
    if (form.rfind("medi", 0) == 0) return 2;
    if (form.rfind("fina", 0) == 0) return 3;
    return 4;
}

}  // namespace

GlyphSheet::GlyphSheet(const Shaper& shaper) : shaper_(shaper) {}

GlyphSheet::~GlyphSheet() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

void GlyphSheet::add(const ShapedWord& word) {
    auto note = [&](unsigned g, bool mark, const std::u32string& text) {
        auto [it, fresh] = glyphs_.try_emplace(g);
        if (fresh) {
            it->second.glyph = g;
            it->second.name = shaper_.glyphName(g);
            it->second.mark = mark;
        }
        it->second.uses++;
        texts_[g][decompose(text)]++;
    };
    for (auto& l : word) {
        note(l.glyph, false, l.text);
        for (auto& m : l.marks) note(m.glyph, true, m.text);
    }
}

bool GlyphSheet::assignCodes(std::string* error) {
    std::ostringstream problems;
    for (auto& [g, info] : glyphs_) {
        auto& seen = texts_[g];
        // A glyph always stands for the same characters.
        auto best = std::max_element(seen.begin(), seen.end(),
                                     [](auto& a, auto& b) { return a.second < b.second; });
        info.text = best->first;
        if (seen.size() > 1) {
            problems << info.name << " stands for";
            for (auto& [t, n] : seen) problems << " [" << toUtf8(t) << "]x" << n;
            problems << "; ";
        }
    }
    std::set<int> taken(codes::pauseCodes().begin(), codes::pauseCodes().end());
    taken.insert(codes::Unused);
    for (auto& [name, code] : kFixedGlyphs) taken.insert(code);
    // Codes given by an earlier call stay: glyphs added since take free codes only.
    std::set<int> given;
    for (auto& [g, info] : glyphs_)
        if (info.code) given.insert(info.code);
    taken.insert(given.begin(), given.end());

    std::vector<SheetGlyph*> rest;
    std::vector<int> sparePause;
    for (int c : codes::pauseCodes())
        if (std::none_of(kPauseGlyphs.begin(), kPauseGlyphs.end(), [&](auto& p) { return p.second == c; }) &&
            !given.count(c))
            sparePause.push_back(c);
    std::vector<SheetGlyph*> pauseVariants;
    for (auto& [g, info] : glyphs_) {
        if (info.code) continue;
        char32_t nominal = nominalChar(info.name);
        if (info.mark && isPauseMark(nominal)) {
            auto p = std::find_if(kPauseGlyphs.begin(), kPauseGlyphs.end(), [&](auto& e) { return e.first == nominal; });
            if (info.name == "uni" + [&] { char b[8]; snprintf(b, sizeof b, "%04X", unsigned(nominal)); return std::string(b); }())
                info.code = p->second;
            else
                pauseVariants.push_back(&info);
            continue;
        }
        auto f = std::find_if(kFixedGlyphs.begin(), kFixedGlyphs.end(), [&](auto& e) { return e.first == info.name; });
        if (f != kFixedGlyphs.end()) {
            info.code = f->second;
            continue;
        }
        rest.push_back(&info);
    }
    for (auto* v : pauseVariants) {
        if (sparePause.empty()) {
            problems << "no pause code left for " << v->name << "; ";
            continue;
        }
        v->code = sparePause.front();
        sparePause.erase(sparePause.begin());
    }
    std::stable_sort(rest.begin(), rest.end(), [](const SheetGlyph* a, const SheetGlyph* b) {
        auto key = [](const SheetGlyph* g) {
            return std::make_tuple(g->mark, nominalChar(g->name), formRank(g->name), g->name);
        };
        return key(a) < key(b);
    });
    int next = 32;
    for (auto* g : rest) {
        while (next <= 255 && taken.count(next)) ++next;
        if (next > 255) {
            problems << "code space full at " << g->name << "; ";
            break;
        }
        g->code = next++;
    }
    std::string p = problems.str();
    if (!p.empty()) {
        if (error) *error = p;
        return false;
    }
    return true;
}

int GlyphSheet::code(unsigned glyph) const {
    auto it = glyphs_.find(glyph);
    return it == glyphs_.end() ? 0 : it->second.code;
}

bool GlyphSheet::render(std::string* error) {
    if (!library_ && FT_Init_FreeType(&library_)) {
        if (error) *error = "FreeType does not start";
        return false;
    }
    if (!face_ && FT_New_Face(library_, shaper_.path().c_str(), 0, &face_)) {
        if (error) *error = "FreeType cannot open " + shaper_.path();
        return false;
    }
    const double scale = double(GlyphScale::Em) / shaper_.unitsPerEm();
    for (auto& [g, info] : glyphs_) {
        // Pause signs are drawn smaller than the font's size (Shaper::kPauseScale).
        FT_Set_Char_Size(face_, 0, FT_F26Dot6(std::lround(GlyphScale::Em * 64 * shaper_.drawnScale(g))), 72, 72);
        if (FT_Load_Glyph(face_, g, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ||
            FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL)) {
            if (error) *error = "cannot draw glyph " + info.name;
            return false;
        }
        const FT_Bitmap& bm = face_->glyph->bitmap;
        int w = int(bm.width), h = int(bm.rows);
        // Marks get even sizes, so that their centre and bottom centre fall on whole units.
        int pw = std::max(1, info.mark ? w + (w & 1) : w), ph = std::max(1, info.mark ? h + (h & 1) : h);
        ve::Image picture(pw, ph);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = picture.pixel(x, y);
                p[0] = p[1] = p[2] = 255;
                p[3] = bm.buffer[y * bm.pitch + x];
            }
        info.picture = std::move(picture);
        info.left = face_->glyph->bitmap_left;
        info.top = face_->glyph->bitmap_top;
        if (!info.mark) {
            double advance = hb_font_get_glyph_h_advance(shaper_.font(), g) * scale;
            // Rounded down: neighbours then overlap by under a unit instead of leaving a seam.
            info.boxWidth = std::max(1, int(std::floor(advance)));
        }
    }
    return true;
}

void GlyphSheet::markOffset(const ShapedLetter& letter, const ShapedMark& mark, int set, int& dx, int& dy) const {
    const double scale = double(GlyphScale::Em) / shaper_.unitsPerEm();
    const SheetGlyph& l = glyphs_.at(letter.glyph);
    const SheetGlyph& m = glyphs_.at(mark.glyph);
    double cx = mark.x * scale + m.left + m.picture.width() / 2.0;
    double top = mark.y * scale + m.top;
    double ay = set == 0 ? top - m.picture.height() / 2.0 : top - m.picture.height();
    dx = int(std::lround(cx - l.boxWidth));
    dy = int(std::lround(ay - GlyphScale::BoxTop));
}

std::vector<const SheetGlyph*> GlyphSheet::byCode() const {
    std::vector<const SheetGlyph*> out;
    for (auto& [g, info] : glyphs_) out.push_back(&info);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->code < b->code; });
    return out;
}

bool GlyphSheet::write(const std::string& pngPath, const std::string& plistPath, std::string* error) const {
    ve::AtlasWriter atlas;
    for (const SheetGlyph* g : byCode()) {
        ve::AtlasFrame frame;
        frame.name = std::to_string(g->code) + ".png";
        frame.picture = g->picture;
        if (g->mark) {
            frame.contentSize = ve::Size(float(g->picture.width()), float(g->picture.height()));
        } else {
            frame.contentSize = ve::Size(float(g->boxWidth), float(GlyphScale::BoxHeight));
            // Picture's bottom-left from the box's bottom-left (the box bottom lies
            // BoxHeight - BoxTop below the baseline).
            frame.inkOffset = ve::Vec2(float(g->left),
                                       float(g->top - g->picture.height() + (GlyphScale::BoxHeight - GlyphScale::BoxTop)));
        }
        atlas.add(std::move(frame));
    }
    return atlas.write(pngPath, plistPath, error);
}

std::string GlyphSheet::codeTable() const {
    std::ostringstream out;
    for (const SheetGlyph* g : byCode()) {
        std::string chars;
        for (char32_t c : g->text) {
            char b[16];
            snprintf(b, sizeof b, "%sU+%04X", chars.empty() ? "" : " ", unsigned(c));
            chars += b;
        }
        out << g->code << '\t' << g->name << '\t' << (g->mark ? "mark" : "letter") << '\t' << chars << '\t'
            << g->uses << '\n';
    }
    return out.str();
}

}  // namespace quran
