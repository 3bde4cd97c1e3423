#include "shaper.h"

#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace quran {

namespace {

// The sheet draws alef and madda as two sprites, so the madda stays a mark of its
// own: the precomposed alef-with-madda is hidden from HarfBuzz's composition.
hb_bool_t nominalGlyph(hb_font_t* font, void*, hb_codepoint_t u, hb_codepoint_t* glyph, void*) {
    if (u == cp::AlefMadda) return false;
    return hb_font_get_nominal_glyph(hb_font_get_parent(font), u, glyph);
}

bool isAlefKind(char32_t c) {
    return c == cp::Alef || c == cp::AlefHamza || c == cp::AlefHamzaBelow || c == cp::AlefWasla ||
           c == cp::AlefMadda;
}

}  // namespace

char32_t nominalChar(const std::string& glyphName) {
    if (glyphName.size() >= 7 && glyphName.compare(0, 3, "uni") == 0)
        return char32_t(std::stoul(glyphName.substr(3, 4), nullptr, 16));
    return 0;
}

Shaper::Shaper() = default;

Shaper::~Shaper() {
    if (font_) hb_font_destroy(font_);
    if (parent_) hb_font_destroy(parent_);
}

bool Shaper::open(const std::string& fontPath, std::string* error) {
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(fontPath.c_str());
    if (!blob) {
        if (error) *error = "cannot read font " + fontPath;
        return false;
    }
    hb_face_t* face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    upem_ = int(hb_face_get_upem(face));
    parent_ = hb_font_create(face);
    hb_face_destroy(face);
    hb_ot_font_set_funcs(parent_);
    hb_font_set_scale(parent_, upem_, upem_);
    font_ = hb_font_create_sub_font(parent_);
    static hb_font_funcs_t* funcs = [] {
        hb_font_funcs_t* f = hb_font_funcs_create();
        hb_font_funcs_set_nominal_glyph_func(f, nominalGlyph, nullptr, nullptr);
        hb_font_funcs_make_immutable(f);
        return f;
    }();
    hb_font_set_funcs(font_, funcs, nullptr, nullptr);
    path_ = fontPath;
    return true;
}

std::string Shaper::glyphName(unsigned glyph) const {
    char name[128] = "";
    hb_font_get_glyph_name(parent_, glyph, name, sizeof name);
    return name;
}

double Shaper::drawnScale(unsigned glyph) const { return isPauseSign(glyph) ? kPauseScale : 1; }

Shaper::Ink Shaper::inkOf(unsigned glyph) const {
    hb_glyph_extents_t e{};
    hb_font_get_glyph_extents(parent_, glyph, &e);
    const double k = drawnScale(glyph);
    return {k * e.x_bearing, k * (e.y_bearing + e.height), k * (e.x_bearing + e.width), k * e.y_bearing};
}

InkBox Shaper::inkBox(const ShapedMark& mark) const {
    const Ink ink = inkOf(mark.glyph);
    auto at = [](double v, double by) { return int(std::lround(v + by)); };
    return {at(ink.left, mark.x), at(ink.bottom, mark.y), at(ink.right, mark.x), at(ink.top, mark.y)};
}

bool Shaper::isPauseSign(unsigned glyph) const {
    auto [it, fresh] = pauseSigns_.try_emplace(glyph, false);
    if (fresh) it->second = isPauseMark(nominalChar(glyphName(glyph)));
    return it->second;
}

namespace {

Shaper::Ink placed(const Shaper::Ink& ink, double x, double y) {
    return {ink.left + x, ink.bottom + y, ink.right + x, ink.top + y};
}

}  // namespace

void Shaper::stackMarks(const std::vector<Ink>& ink, const std::vector<int>& base, const std::vector<bool>& pause,
                        const std::vector<double>& originX, std::vector<double>& originY) const {
    const int count = int(base.size());
    const double gap = kMarkGap * upem_;
    // Moving one mark may bring it onto a third: a few rounds settle every letter.
    for (int round = 0; round < 4; ++round) {
        bool moved = false;
        for (int outer = 0; outer < count; ++outer) {
            if (base[outer] < 0 || pause[outer]) continue;
            // Marks nearer the letter come later in the buffer (it runs opposite to the text).
            for (int inner = outer + 1; inner < count; ++inner) {
                if (base[inner] != base[outer] || pause[inner]) continue;
                const Ink a = placed(ink[outer], originX[outer], originY[outer]);
                const Ink b = placed(ink[inner], originX[inner], originY[inner]);
                const double w = std::min(a.right, b.right) - std::max(a.left, b.left);
                const double h = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
                const double narrower = std::min(a.right - a.left, b.right - b.left);
                if (h <= 0 || w < kStackedShare * narrower) continue;
                const int l = base[outer];
                const Ink letter = placed(ink[l], originX[l], originY[l]);
                const bool above = (b.top + b.bottom) / 2 > (letter.top + letter.bottom) / 2;
                originY[outer] += above ? b.top + gap - a.bottom : b.bottom - gap - a.top;
                moved = true;
            }
        }
        if (!moved) break;
    }
}

void Shaper::restPauseSigns(const std::vector<Ink>& ink, const std::vector<int>& base, const std::vector<bool>& pause,
                            std::vector<double>& originX, std::vector<double>& originY) const {
    const int count = int(originX.size());
    const double gap = kPauseGap * upem_;
    // In the text's order: a second sign on one letter rests on the first.
    for (int i = count - 1; i >= 0; --i) {
        if (!pause[i]) continue;
        // Glyphs of the letters before the sign's own (to its right), and the top of the
        // highest ink of some glyphs under a stretch of the line.
        auto before = [&](int j) { return (base[j] >= 0 ? base[j] : j) > base[i]; };
        auto highest = [&](double left, double right, auto&& counts) {
            double top = -1e9;
            for (int j = 0; j < count; ++j) {
                if (j == i || (pause[j] && j < i) || !counts(j)) continue;  // unplaced signs wait
                const Ink other = placed(ink[j], originX[j], originY[j]);
                if (other.right > left && other.left < right) top = std::max(top, other.top);
            }
            return top;
        };
        Ink sign = placed(ink[i], originX[i], originY[i]);
        // A taller stack on the letter before that the sign only grazes: the sign moves
        // left off it rather than up over it, into the room the layout keeps after a letter
        // with a pause sign (kPauseRoom).
        const double own = highest(sign.left, sign.right, [&](int j) { return !before(j); });
        double clear = sign.right;
        for (int j = 0; j < count; ++j) {
            if (j == i || pause[j] || !before(j)) continue;
            const Ink other = placed(ink[j], originX[j], originY[j]);
            if (other.top > own + gap && other.right > sign.left && other.left < sign.right)
                clear = std::min(clear, other.left - gap);
        }
        if (clear < sign.right && clear - (sign.right - sign.left) >= originX[base[i]] - kPauseRoom * upem_) {
            originX[i] -= sign.right - clear;
            sign = placed(ink[i], originX[i], originY[i]);
        }
        const double beneath = highest(sign.left, sign.right, [](int) { return true; });
        // The lowest it goes: the full-size sign's bottom as the font sets it, less kPauseDrop.
        const double lowest = originY[i] + ink[i].bottom / kPauseScale - kPauseDrop * upem_;
        originY[i] += std::max(beneath + gap, lowest) - sign.bottom;
    }
}

ShapedWord Shaper::shape(const Word& word, std::string* problem) const {
    // Flatten the word, remembering which letter or mark each code point is.
    struct Source { int letter; int mark; };
    std::u32string text;
    std::vector<Source> origin;
    for (size_t l = 0; l < word.size(); ++l) {
        text += word[l].c;
        origin.push_back({int(l), -1});
        for (size_t m = 0; m < word[l].marks.size(); ++m) {
            text += word[l].marks[m].c;
            origin.push_back({int(l), int(m)});
        }
    }
    std::vector<hb_feature_t> features;
    features.push_back({HB_TAG('c', 'a', 'l', 't'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END});
    features.push_back({HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END});
    // Lam followed by an alef: the font's lam-alef forms are contextual alternates.
    {
        size_t index = 0;
        for (size_t l = 0; l < word.size(); ++l) {
            size_t start = index;
            index += 1 + word[l].marks.size();
            if (word[l].c == cp::Lam && l + 1 < word.size() && isAlefKind(word[l + 1].c)) {
                unsigned end = unsigned(index + 1 + word[l + 1].marks.size());
                features.push_back({HB_TAG('c', 'a', 'l', 't'), 1, unsigned(start), end});
            }
            // The marks of a letter that carries more than one take the font's contextual
            // forms: a vowel on a shadda becomes the small vowel the font stacks above it
            // (a full vowel would be drawn through the shadda). Letters keep their fixed
            // forms; a letter with one mark needs none (and shapes faster without).
            if (word[l].marks.size() > 1)
                features.push_back({HB_TAG('c', 'a', 'l', 't'), 1, unsigned(start + 1), unsigned(index)});
        }
    }
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), int(text.size()), 0, int(text.size()));
    hb_buffer_set_direction(buffer, HB_DIRECTION_RTL);
    hb_buffer_set_script(buffer, HB_SCRIPT_ARABIC);
    hb_buffer_set_language(buffer, hb_language_from_string("ar", -1));
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_shape(font_, buffer, features.data(), unsigned(features.size()));

    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    // Visual order, left to right: absolute origins.
    std::vector<double> originX(count), originY(count);
    double pen = 0;
    for (unsigned i = 0; i < count; ++i) {
        originX[i] = pen + pos[i].x_offset;
        originY[i] = pos[i].y_offset;
        pen += pos[i].x_advance;
    }
    {
        // Each glyph's ink, each mark's letter (the glyph the mark follows in the text),
        // and the pause signs.
        std::vector<Ink> ink(count);
        std::vector<int> base(count, -1);
        std::vector<bool> pause(count, false);
        int letter = -1;
        for (int i = int(count) - 1; i >= 0; --i) {
            ink[i] = inkOf(info[i].codepoint);
            bool isMark = hb_ot_layout_get_glyph_class(hb_font_get_face(font_), info[i].codepoint) ==
                          HB_OT_LAYOUT_GLYPH_CLASS_MARK;
            if (isMark) base[i] = letter;
            else letter = i;
            pause[i] = isMark && isPauseSign(info[i].codepoint);
        }
        stackMarks(ink, base, pause, originX, originY);
        restPauseSigns(ink, base, pause, originX, originY);
    }
    ShapedWord out;
    hb_face_t* face = hb_font_get_face(font_);
    std::vector<bool> used(text.size(), false);  // source marks already given to a glyph
    std::vector<int> owner(text.size(), -1);     // letter glyph that drew each character
    int letterIndex = -1;  // visual index of the open letter
    for (int i = int(count) - 1; i >= 0; --i) {  // reading order
        unsigned cluster = info[i].cluster;
        unsigned clusterEnd = unsigned(text.size());
        for (int k = i - 1; k >= 0; --k)
            if (info[k].cluster != cluster) { clusterEnd = info[k].cluster; break; }
        const Source& src = origin[cluster];
        bool mark = hb_ot_layout_get_glyph_class(face, info[i].codepoint) == HB_OT_LAYOUT_GLYPH_CLASS_MARK;
        if (info[i].codepoint == 0 && problem) *problem += "no glyph for " + toUtf8(text[cluster]) + "; ";
        if (!mark) {
            if (pos[i].x_advance <= 0 && problem) *problem += "letter glyph " + glyphName(info[i].codepoint) + " without advance; ";
            // The font moves an alef that carries a madda to make room for the sign: the
            // sheet keeps that room with a spacing rule of its own (codes 62 and 251).
            bool maddaRoom = pos[i].y_offset == 0 && (word[src.letter].has(cp::Maddah) ||
                                                      word[src.letter].has(cp::SmallHighMadda));
            if ((pos[i].x_offset != 0 || pos[i].y_offset != 0) && !maddaRoom && problem)
                *problem += "letter glyph " + glyphName(info[i].codepoint) + " moved by " +
                            std::to_string(pos[i].x_offset) + "," + std::to_string(pos[i].y_offset) + "; ";
            ShapedLetter letter;
            letter.glyph = info[i].codepoint;
            letter.colour = word[src.letter].colour;
            letter.advance = pos[i].x_advance;
            bool firstOfCluster = i + 1 >= int(count) || info[i + 1].cluster != cluster;
            if (firstOfCluster)
                for (unsigned k = cluster; k < clusterEnd; ++k) {
                    owner[k] = int(out.size());
                    if (origin[k].mark < 0) letter.text += text[k];
                }
            out.push_back(letter);
            letterIndex = i;
            continue;
        }
        if (pos[i].x_advance != 0 && problem) *problem += "mark glyph " + glyphName(info[i].codepoint) + " with advance; ";
        if (letterIndex < 0) {
            if (problem) *problem += "word starts with a mark; ";
            continue;
        }
        // The source mark this glyph draws: the first unused mark of its cluster with the
        // glyph's own character, else the first unused mark of the cluster.
        char32_t nominal = nominalChar(glyphName(info[i].codepoint));
        int chosen = -1;
        for (unsigned k = cluster; k < clusterEnd && chosen < 0; ++k)
            if (!used[k] && origin[k].mark >= 0 && text[k] == nominal) chosen = int(k);
        for (unsigned k = cluster; k < clusterEnd && chosen < 0; ++k)
            if (!used[k] && origin[k].mark >= 0) chosen = int(k);
        ShapedMark m;
        m.glyph = info[i].codepoint;
        if (chosen >= 0) {
            used[chosen] = true;
            m.text = text[chosen];
            m.source = chosen;
            m.colour = word[origin[chosen].letter].marks[origin[chosen].mark].colour;
        } else {
            m.colour = word[src.letter].colour;
        }
        m.x = originX[i] - originX[letterIndex];
        m.y = originY[i] - originY[letterIndex];
        out.back().marks.push_back(m);
    }
    // A mark the font drew as part of its letter (alef + hamza composed) belongs to that letter.
    for (size_t k = 0; k < text.size(); ++k)
        if (origin[k].mark >= 0 && !used[k] && owner[k] >= 0) out[owner[k]].text += text[k];
    // Marks in the order of the text (the shaper sorts them by combining class).
    for (auto& l : out)
        std::stable_sort(l.marks.begin(), l.marks.end(), [](const ShapedMark& a, const ShapedMark& b) {
            return (a.source < 0 ? 1 << 30 : a.source) < (b.source < 0 ? 1 << 30 : b.source);
        });
    hb_buffer_destroy(buffer);
    return out;
}

}  // namespace quran
