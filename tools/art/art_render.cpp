// velmira-art: draws the pictures described in .art files (docs/art-format.md) with
// cairo and writes them as sprite sheets (PNG + atlas plist) or as loose PNG files.
//
//   velmira-art --out DIR [--font KEY=PATH ...] [--palette FILE --suffix S [--loose]] FILE.art ...
// With --palette the colours of FILE replace the art's colours of the same name, and
// only the sprite sheets are drawn, each named with the suffix (the dark look's sheets).
//
// Every error names the file and line and ends the run with a non-zero status, so that
// a broken description never leaves a half-made sheet behind silently.
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cairo_support.h"
#include "engine/image/atlas_writer.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------------
// Source lines and errors

struct Line {
    std::string text;
    std::string file;
    int number = 0;
};

struct ArtError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const Line& line, const std::string& what) {
    throw ArtError(line.file + ":" + std::to_string(line.number) + ": " + what);
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Splits a line at blanks; a "quoted text" (with \" and \\) and a (parenthesised
// group) each stay one token.
std::vector<std::string> tokenize(const Line& line) {
    std::vector<std::string> out;
    const std::string& s = line.text;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (i >= s.size()) break;
        std::string tok;
        if (s[i] == '"') {
            ++i;
            bool closed = false;
            while (i < s.size()) {
                char c = s[i++];
                if (c == '\\' && i < s.size()) { tok += s[i++]; continue; }
                if (c == '"') { closed = true; break; }
                tok += c;
            }
            if (!closed) fail(line, "unterminated quoted text");
            out.push_back("\"" + tok);  // a leading quote marks a text token
            continue;
        }
        int depth = 0;
        while (i < s.size() && (depth > 0 || !std::isspace(static_cast<unsigned char>(s[i])))) {
            if (s[i] == '(') ++depth;
            if (s[i] == ')') --depth;
            tok += s[i++];
        }
        if (depth != 0) fail(line, "unbalanced parentheses in '" + tok + "'");
        out.push_back(tok);
    }
    return out;
}

// ---------------------------------------------------------------------------------
// Numbers: + - * / and parentheses over decimal numbers.

struct ExprParser {
    const std::string& s;
    size_t i = 0;
    bool ok = true;
    void skip() { while (i < s.size() && s[i] == ' ') ++i; }
    double primary() {
        skip();
        if (i < s.size() && s[i] == '(') {
            ++i;
            double v = sum();
            skip();
            if (i < s.size() && s[i] == ')') ++i; else ok = false;
            return v;
        }
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
            bool neg = s[i] == '-';
            ++i;
            double v = primary();
            return neg ? -v : v;
        }
        size_t start = i;
        while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
        if (start == i) { ok = false; return 0; }
        return std::stod(s.substr(start, i - start));
    }
    double product() {
        double v = primary();
        for (;;) {
            skip();
            if (i < s.size() && s[i] == '*') { ++i; v *= primary(); }
            else if (i < s.size() && s[i] == '/') { ++i; double d = primary(); v = d == 0 ? 0 : v / d; }
            else return v;
        }
    }
    double sum() {
        double v = product();
        for (;;) {
            skip();
            if (i < s.size() && s[i] == '+') { ++i; v += product(); }
            else if (i < s.size() && s[i] == '-') { ++i; v -= product(); }
            else return v;
        }
    }
};

std::optional<double> evalNumber(const std::string& text) {
    ExprParser p{text};
    double v = p.sum();
    p.skip();
    if (!p.ok || p.i != text.size()) return std::nullopt;
    return v;
}

double number(const Line& line, const std::string& text) {
    auto v = evalNumber(text);
    if (!v) fail(line, "not a number: '" + text + "'");
    return *v;
}

// ---------------------------------------------------------------------------------
// Colours and paints

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

struct Stop {
    double offset;
    Rgba colour;
};

struct Paint {
    enum Kind { None, Solid, Linear, Radial, Clear } kind = None;
    Rgba colour;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, r = 0;  // linear: from, to; radial: centre, radius
    std::vector<Stop> stops;
};

struct Document;

// Splits "a,b,(c,d)" at top-level commas.
std::vector<std::string> splitArgs(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    int depth = 0;
    for (char c : s) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) { out.push_back(trim(cur)); cur.clear(); continue; }
        cur += c;
    }
    out.push_back(trim(cur));
    return out;
}

struct Document {
    std::map<std::string, Rgba> colours;
    std::map<std::string, std::string> glyphs;  // icon name -> UTF-8 text of the glyph
    struct Macro {
        std::map<std::string, std::string> defaults;
        std::vector<Line> body;
    };
    std::map<std::string, Macro> macros;
    art::FontSet fonts;

    Rgba colour(const Line& line, const std::string& text) const {
        std::string name = text;
        double alpha = 1;
        if (auto at = text.find('@'); at != std::string::npos) {
            name = text.substr(0, at);
            alpha = number(line, text.substr(at + 1));
        }
        Rgba c;
        if (!name.empty() && name[0] == '#') {
            std::string hex = name.substr(1);
            if ((hex.size() != 6 && hex.size() != 8) || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                fail(line, "bad colour '" + name + "'");
            auto byte = [&](int k) { return std::stoi(hex.substr(k * 2, 2), nullptr, 16) / 255.0; };
            c = {byte(0), byte(1), byte(2), hex.size() == 8 ? byte(3) : 1.0};
        } else {
            auto it = colours.find(name);
            if (it == colours.end()) fail(line, "unknown colour '" + name + "'");
            c = it->second;
        }
        c.a *= alpha;
        return c;
    }

    Paint paint(const Line& line, const std::string& text) const {
        Paint p;
        if (text == "none") return p;
        if (text == "clear") { p.kind = Paint::Clear; return p; }
        auto open = text.find('(');
        if (open != std::string::npos && text.back() == ')') {
            std::string kind = text.substr(0, open);
            auto args = splitArgs(text.substr(open + 1, text.size() - open - 2));
            size_t geom = kind == "linear" ? 4 : kind == "radial" ? 3 : 0;
            if (geom == 0) fail(line, "unknown paint '" + kind + "'");
            if (args.size() < geom + 4 || (args.size() - geom) % 2 != 0)
                fail(line, kind + "() needs its geometry and colour,offset pairs");
            p.kind = kind == "linear" ? Paint::Linear : Paint::Radial;
            p.x0 = number(line, args[0]);
            p.y0 = number(line, args[1]);
            if (p.kind == Paint::Linear) {
                p.x1 = number(line, args[2]);
                p.y1 = number(line, args[3]);
            } else {
                p.r = number(line, args[2]);
            }
            for (size_t k = geom; k + 1 < args.size(); k += 2)
                p.stops.push_back({number(line, args[k + 1]), colour(line, args[k])});
            return p;
        }
        p.kind = Paint::Solid;
        p.colour = colour(line, text);
        return p;
    }
};

void setSource(cairo_t* cr, const Paint& p) {
    if (p.kind == Paint::Solid) {
        cairo_set_source_rgba(cr, p.colour.r, p.colour.g, p.colour.b, p.colour.a);
        return;
    }
    cairo_pattern_t* pat = p.kind == Paint::Linear ? cairo_pattern_create_linear(p.x0, p.y0, p.x1, p.y1)
                                                   : cairo_pattern_create_radial(p.x0, p.y0, 0, p.x0, p.y0, p.r);
    for (auto& s : p.stops)
        cairo_pattern_add_color_stop_rgba(pat, s.offset, s.colour.r, s.colour.g, s.colour.b, s.colour.a);
    cairo_set_source(cr, pat);
    cairo_pattern_destroy(pat);
}

// ---------------------------------------------------------------------------------
// Parsed statement: positional arguments and key=value options.

struct Statement {
    Line line;
    std::string op;
    std::vector<std::string> args;
    std::map<std::string, std::string> opts;

    double num(size_t k) const {
        if (k >= args.size()) fail(line, op + ": missing argument " + std::to_string(k + 1));
        return number(line, args[k]);
    }
    std::string text(size_t k) const {
        if (k >= args.size()) fail(line, op + ": missing argument " + std::to_string(k + 1));
        const std::string& a = args[k];
        return !a.empty() && a[0] == '"' ? a.substr(1) : a;
    }
    bool has(const std::string& key) const { return opts.count(key) != 0; }
    double opt(const std::string& key, double fallback) const {
        auto it = opts.find(key);
        return it == opts.end() ? fallback : number(line, it->second);
    }
    std::string optText(const std::string& key, const std::string& fallback) const {
        auto it = opts.find(key);
        return it == opts.end() ? fallback : it->second;
    }
};

Statement parseStatement(const Line& line) {
    Statement st;
    st.line = line;
    auto toks = tokenize(line);
    if (toks.empty()) return st;
    st.op = toks[0];
    for (size_t k = 1; k < toks.size(); ++k) {
        const std::string& t = toks[k];
        auto eq = t.find('=');
        if (t[0] != '"' && eq != std::string::npos && eq > 0 && t.find('(') > eq)
            st.opts[t.substr(0, eq)] = t.substr(eq + 1);
        else
            st.args.push_back(t);
    }
    return st;
}

// Replaces $name by its value; unknown names are an error.
std::string substitute(const Line& line, const std::string& text, const std::map<std::string, std::string>& vars) {
    static const std::regex ref(R"(\$([A-Za-z_][A-Za-z0-9_]*))");
    std::string out;
    auto begin = std::sregex_iterator(text.begin(), text.end(), ref);
    size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        out += text.substr(last, it->position() - last);
        auto v = vars.find((*it)[1].str());
        if (v == vars.end()) fail(line, "unknown parameter $" + (*it)[1].str());
        out += v->second;
        last = it->position() + it->length();
    }
    return out + text.substr(last);
}

bool opensBlock(const std::string& op) { return op == "group" || op == "repeat"; }

// Collects the lines of a block that starts at lines[i] (exclusive) up to its "end".
std::vector<Line> takeBlock(const std::vector<Line>& lines, size_t& i, const Line& opener,
                            const std::string& what = "block") {
    std::vector<Line> body;
    int depth = 1;
    for (++i; i < lines.size(); ++i) {
        auto toks = tokenize(lines[i]);
        std::string op = toks.empty() ? "" : toks[0];
        if (opensBlock(op)) ++depth;
        if (op == "end" && --depth == 0) return body;
        body.push_back(lines[i]);
    }
    fail(opener, what + " is not closed with 'end'");
}

// ---------------------------------------------------------------------------------
// Drawing

class Painter {
public:
    Painter(const Document& doc, cairo_t* cr, int width, int height) : doc_(doc), cr_(cr), w_(width), h_(height) {}

    void run(const std::vector<Line>& lines, const std::map<std::string, std::string>& vars, int depth = 0) {
        if (depth > 24) fail(lines.empty() ? Line{} : lines[0], "macros nest too deep");
        for (size_t i = 0; i < lines.size(); ++i) {
            Line line = lines[i];
            line.text = substitute(line, line.text, vars);
            Statement st = parseStatement(line);
            if (st.op.empty()) continue;
            if (st.op == "group") {
                auto body = takeBlock(lines, i, line);
                group(st, body, vars, depth);
            } else if (st.op == "repeat") {
                auto body = takeBlock(lines, i, line);
                repeat(st, body, vars, depth);
            } else if (st.op == "use") {
                use(st, vars, depth);
            } else {
                draw(st);
            }
        }
    }

private:
    const Document& doc_;
    cairo_t* cr_;
    int w_, h_;

    void group(const Statement& st, const std::vector<Line>& body, const std::map<std::string, std::string>& vars,
               int depth) {
        cairo_save(cr_);
        cairo_push_group(cr_);
        run(body, vars, depth + 1);
        cairo_pop_group_to_source(cr_);
        cairo_paint_with_alpha(cr_, st.opt("opacity", 1));
        cairo_restore(cr_);
    }

    void repeat(const Statement& st, const std::vector<Line>& body, std::map<std::string, std::string> vars,
                int depth) {
        int n = int(st.num(0));
        double rot = st.opt("rotate", 0), dx = st.opt("dx", 0), dy = st.opt("dy", 0);
        double cx = st.opt("cx", w_ / 2.0), cy = st.opt("cy", h_ / 2.0);
        for (int k = 0; k < n; ++k) {
            vars["i"] = std::to_string(k);
            cairo_save(cr_);
            cairo_translate(cr_, dx * k, dy * k);
            if (rot != 0) {
                cairo_translate(cr_, cx, cy);
                cairo_rotate(cr_, rot * k * M_PI / 180);
                cairo_translate(cr_, -cx, -cy);
            }
            run(body, vars, depth + 1);
            cairo_restore(cr_);
        }
    }

    void use(const Statement& st, const std::map<std::string, std::string>& outer, int depth) {
        std::string name = st.text(0);
        auto it = doc_.macros.find(name);
        if (it == doc_.macros.end()) fail(st.line, "unknown macro '" + name + "'");
        std::map<std::string, std::string> vars = it->second.defaults;
        for (const char* k : {"i", "W", "H"})
            if (outer.count(k) && !st.opts.count(k)) vars[k] = outer.at(k);
        for (auto& [k, v] : st.opts) vars[k] = v;
        run(it->second.body, vars, depth + 1);
    }

    // Builds the path of a shape statement; false for statements that are not shapes.
    bool shapePath(const Statement& st) {
        cairo_new_path(cr_);
        const std::string& op = st.op;
        if (op == "rect") {
            double x = st.num(0), y = st.num(1), w = st.num(2), h = st.num(3);
            double r = st.opt("r", 0);
            double rtl = st.opt("rtl", r), rtr = st.opt("rtr", r), rbr = st.opt("rbr", r), rbl = st.opt("rbl", r);
            cairo_move_to(cr_, x + rtl, y);
            cairo_arc(cr_, x + w - rtr, y + rtr, rtr, -M_PI / 2, 0);
            cairo_arc(cr_, x + w - rbr, y + h - rbr, rbr, 0, M_PI / 2);
            cairo_arc(cr_, x + rbl, y + h - rbl, rbl, M_PI / 2, M_PI);
            cairo_arc(cr_, x + rtl, y + rtl, rtl, M_PI, 3 * M_PI / 2);
            cairo_close_path(cr_);
        } else if (op == "circle") {
            cairo_arc(cr_, st.num(0), st.num(1), st.num(2), 0, 2 * M_PI);
            cairo_close_path(cr_);
        } else if (op == "ellipse") {
            cairo_save(cr_);
            cairo_translate(cr_, st.num(0), st.num(1));
            cairo_scale(cr_, st.num(2), st.num(3));
            cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr_);
            cairo_close_path(cr_);
        } else if (op == "arc") {
            // Degrees clockwise from three o'clock.
            cairo_arc(cr_, st.num(0), st.num(1), st.num(2), st.num(3) * M_PI / 180, st.num(4) * M_PI / 180);
        } else if (op == "line") {
            cairo_move_to(cr_, st.num(0), st.num(1));
            cairo_line_to(cr_, st.num(2), st.num(3));
        } else if (op == "poly") {
            if (st.args.size() < 6 || st.args.size() % 2) fail(st.line, "poly needs three or more x y pairs");
            for (size_t k = 0; k + 1 < st.args.size(); k += 2) {
                if (k == 0) cairo_move_to(cr_, st.num(k), st.num(k + 1));
                else cairo_line_to(cr_, st.num(k), st.num(k + 1));
            }
            if (st.optText("open", "no") != "yes") cairo_close_path(cr_);
        } else if (op == "star") {
            double cx = st.num(0), cy = st.num(1), ro = st.num(2), ri = st.num(3);
            int n = int(st.num(4));
            double rot = st.opt("rot", 0) * M_PI / 180;
            for (int k = 0; k < 2 * n; ++k) {
                double a = rot - M_PI / 2 + k * M_PI / n, rr = k % 2 ? ri : ro;
                double px = cx + rr * std::cos(a), py = cy + rr * std::sin(a);
                if (k == 0) cairo_move_to(cr_, px, py); else cairo_line_to(cr_, px, py);
            }
            cairo_close_path(cr_);
        } else if (op == "path") {
            svgPath(st, st.text(0));
        } else if (op == "lattice") {
            // Star-and-cross lattice: eight-pointed stars on a square grid, tips touching.
            double x = st.num(0), y = st.num(1), w = st.num(2), h = st.num(3), c = st.opt("cell", 40);
            double ri = st.opt("inner", 0.62);
            for (double cy = y; cy <= y + h + c; cy += c)
                for (double cx = x; cx <= x + w + c; cx += c)
                    for (int k = 0; k < 16; ++k) {
                        double a = -M_PI / 2 + k * M_PI / 8, rr = k % 2 ? c / 2 * ri : c / 2;
                        double px = cx + rr * std::cos(a), py = cy + rr * std::sin(a);
                        if (k == 0) cairo_move_to(cr_, px, py); else cairo_line_to(cr_, px, py);
                        if (k == 15) cairo_close_path(cr_);
                    }
        } else {
            return false;
        }
        return true;
    }

    // The SVG path commands M L H V C Q Z, absolute (upper case) and relative.
    void svgPath(const Statement& st, const std::string& d) {
        size_t i = 0;
        char cmd = 0;
        double cx = 0, cy = 0, sx = 0, sy = 0;
        auto next = [&]() -> double {
            while (i < d.size() && (d[i] == ' ' || d[i] == ',')) ++i;
            size_t start = i;
            if (i < d.size() && (d[i] == '-' || d[i] == '+')) ++i;
            while (i < d.size() && (std::isdigit(static_cast<unsigned char>(d[i])) || d[i] == '.')) ++i;
            if (start == i) fail(st.line, "path: number expected at " + std::to_string(start));
            return std::stod(d.substr(start, i - start));
        };
        while (true) {
            while (i < d.size() && (d[i] == ' ' || d[i] == ',')) ++i;
            if (i >= d.size()) break;
            if (std::isalpha(static_cast<unsigned char>(d[i]))) cmd = d[i++];
            else if (!cmd) fail(st.line, "path must start with a command");
            bool rel = std::islower(static_cast<unsigned char>(cmd));
            double ox = rel ? cx : 0, oy = rel ? cy : 0;
            switch (std::toupper(static_cast<unsigned char>(cmd))) {
                case 'M': cx = ox + next(); cy = oy + next(); cairo_move_to(cr_, cx, cy); sx = cx; sy = cy;
                    cmd = rel ? 'l' : 'L'; break;
                case 'L': cx = ox + next(); cy = oy + next(); cairo_line_to(cr_, cx, cy); break;
                case 'H': cx = ox + next(); cairo_line_to(cr_, cx, cy); break;
                case 'V': cy = oy + next(); cairo_line_to(cr_, cx, cy); break;
                case 'C': {
                    double x1 = ox + next(), y1 = oy + next(), x2 = ox + next(), y2 = oy + next();
                    cx = ox + next(); cy = oy + next();
                    cairo_curve_to(cr_, x1, y1, x2, y2, cx, cy);
                    break;
                }
                case 'Q': {
                    double qx = ox + next(), qy = oy + next(), ex = ox + next(), ey = oy + next();
                    cairo_curve_to(cr_, cx + 2.0 / 3 * (qx - cx), cy + 2.0 / 3 * (qy - cy), ex + 2.0 / 3 * (qx - ex),
                                   ey + 2.0 / 3 * (qy - ey), ex, ey);
                    cx = ex; cy = ey;
                    break;
                }
                case 'Z': cairo_close_path(cr_); cx = sx; cy = sy; cmd = 0; break;
                default: fail(st.line, std::string("path: unknown command ") + cmd);
            }
        }
    }

    void applyStrokeStyle(const Statement& st) {
        cairo_set_line_width(cr_, st.opt("width", 1));
        std::string cap = st.optText("cap", "butt"), join = st.optText("join", "miter");
        cairo_set_line_cap(cr_, cap == "round" ? CAIRO_LINE_CAP_ROUND : cap == "square" ? CAIRO_LINE_CAP_SQUARE
                                                                                         : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr_, join == "round" ? CAIRO_LINE_JOIN_ROUND : join == "bevel" ? CAIRO_LINE_JOIN_BEVEL
                                                                                            : CAIRO_LINE_JOIN_MITER);
        if (st.has("dash")) {
            auto parts = splitArgs(st.optText("dash", ""));
            std::vector<double> d;
            for (auto& p : parts) d.push_back(number(st.line, p));
            cairo_set_dash(cr_, d.data(), int(d.size()), 0);
        }
    }

    // A soft shadow of the current path: its coverage, blurred, in the shadow colour.
    void shadow(const Statement& st, bool stroked) {
        auto parts = splitArgs(st.optText("shadow", ""));
        if (parts.size() < 2) fail(st.line, "shadow=colour,blur[,dx,dy]");
        Rgba c = doc_.colour(st.line, parts[0]);
        int blur = std::max(0, int(number(st.line, parts[1])));
        double dx = parts.size() > 2 ? number(st.line, parts[2]) : 0, dy = parts.size() > 3 ? number(st.line, parts[3]) : 0;
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w_, h_);
        cairo_t* m = cairo_create(mask);
        cairo_matrix_t mat;
        cairo_get_matrix(cr_, &mat);
        cairo_set_matrix(m, &mat);
        cairo_path_t* path = cairo_copy_path(cr_);
        cairo_append_path(m, path);
        cairo_path_destroy(path);
        if (stroked) {
            cairo_set_line_width(m, st.opt("width", 1));
            cairo_stroke(m);
        } else {
            cairo_fill(m);
        }
        cairo_destroy(m);
        boxBlur(mask, blur);
        cairo_save(cr_);
        cairo_identity_matrix(cr_);
        cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
        cairo_mask_surface(cr_, mask, dx, dy);
        cairo_restore(cr_);
        cairo_surface_destroy(mask);
    }

    static void boxBlur(cairo_surface_t* s, int radius) {
        if (radius <= 0) return;
        cairo_surface_flush(s);
        int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        int stride = cairo_image_surface_get_stride(s);
        unsigned char* d = cairo_image_surface_get_data(s);
        std::vector<int> tmp(std::max(w, h));
        for (int pass = 0; pass < 3; ++pass) {
            for (int y = 0; y < h; ++y) {
                unsigned char* row = d + y * stride;
                for (int x = 0; x < w; ++x) tmp[x] = row[x];
                for (int x = 0; x < w; ++x) {
                    int sum = 0, n = 0;
                    for (int k = std::max(0, x - radius); k <= std::min(w - 1, x + radius); ++k) sum += tmp[k], ++n;
                    row[x] = static_cast<unsigned char>(sum / (2 * radius + 1));
                }
            }
            for (int x = 0; x < w; ++x) {
                for (int y = 0; y < h; ++y) tmp[y] = d[y * stride + x];
                for (int y = 0; y < h; ++y) {
                    int sum = 0;
                    for (int k = std::max(0, y - radius); k <= std::min(h - 1, y + radius); ++k) sum += tmp[k];
                    d[y * stride + x] = static_cast<unsigned char>(sum / (2 * radius + 1));
                }
            }
        }
        cairo_surface_mark_dirty(s);
    }

    void fillAndStroke(const Statement& st, bool forceStroke) {
        Paint fill = doc_.paint(st.line, st.optText("fill", "none"));
        Paint stroke = doc_.paint(st.line, st.optText("stroke", "none"));
        if (forceStroke && stroke.kind == Paint::None && fill.kind != Paint::None) std::swap(fill, stroke);
        if (st.has("shadow")) shadow(st, fill.kind == Paint::None);
        cairo_save(cr_);
        if (st.optText("rule", "winding") == "evenodd") cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        if (fill.kind != Paint::None) {
            if (fill.kind == Paint::Clear) cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
            else setSource(cr_, fill);
            cairo_fill_preserve(cr_);
            cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
        }
        if (stroke.kind != Paint::None) {
            applyStrokeStyle(st);
            if (stroke.kind == Paint::Clear) cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
            else setSource(cr_, stroke);
            cairo_stroke_preserve(cr_);
        }
        cairo_restore(cr_);
        cairo_new_path(cr_);
    }

    void text(const Statement& st, const std::string& str, const std::string& font) {
        double size = st.num(3);
        if (!doc_.fonts.select(cr_, font, size)) fail(st.line, "unknown font '" + font + "'");
        double x = st.num(1), y = st.num(2);
        double spacing = st.opt("spacing", 0);
        cairo_text_extents_t ext;
        cairo_text_extents(cr_, str.c_str(), &ext);
        double advance = ext.x_advance;
        // Letter spacing: advance of each UTF-8 character plus the spacing.
        std::vector<std::string> chars;
        for (size_t k = 0; k < str.size();) {
            size_t len = 1;
            unsigned char c = str[k];
            if (c >= 0xF0) len = 4; else if (c >= 0xE0) len = 3; else if (c >= 0xC0) len = 2;
            chars.push_back(str.substr(k, len));
            k += len;
        }
        if (spacing != 0) advance += spacing * (chars.size() - 1);
        std::string align = st.optText("align", "left"), valign = st.optText("valign", "baseline");
        if (align == "center") x -= advance / 2;
        else if (align == "right") x -= advance;
        if (valign == "middle") y -= ext.y_bearing + ext.height / 2;
        else if (valign == "top") y -= ext.y_bearing;
        cairo_new_path(cr_);
        cairo_move_to(cr_, x, y);
        if (spacing == 0) {
            cairo_text_path(cr_, str.c_str());
        } else {
            for (auto& ch : chars) {
                cairo_text_path(cr_, ch.c_str());
                cairo_rel_move_to(cr_, spacing, 0);
            }
        }
        fillAndStroke(st, false);
    }

    void icon(const Statement& st) {
        std::string name = st.text(0);
        auto it = doc_.glyphs.find(name);
        if (it == doc_.glyphs.end()) fail(st.line, "unknown icon '" + name + "'");
        double cx = st.num(1), cy = st.num(2), size = st.num(3);
        if (!doc_.fonts.select(cr_, "icons", size)) fail(st.line, "no icon font given (--font icons=...)");
        cairo_save(cr_);
        cairo_translate(cr_, cx, cy);
        if (st.has("rot")) cairo_rotate(cr_, st.opt("rot", 0) * M_PI / 180);
        if (st.optText("flip", "no") == "yes") cairo_scale(cr_, -1, 1);
        cairo_text_extents_t ext;
        cairo_text_extents(cr_, it->second.c_str(), &ext);
        cairo_new_path(cr_);
        cairo_move_to(cr_, -ext.x_bearing - ext.width / 2, -ext.y_bearing - ext.height / 2);
        cairo_text_path(cr_, it->second.c_str());
        fillAndStroke(st, false);
        cairo_restore(cr_);
    }

    void draw(const Statement& st) {
        const std::string& op = st.op;
        if (op == "translate") { cairo_translate(cr_, st.num(0), st.num(1)); return; }
        if (op == "rotate") {
            double cx = st.args.size() > 2 ? st.num(1) : w_ / 2.0, cy = st.args.size() > 2 ? st.num(2) : h_ / 2.0;
            cairo_translate(cr_, cx, cy);
            cairo_rotate(cr_, st.num(0) * M_PI / 180);
            cairo_translate(cr_, -cx, -cy);
            return;
        }
        if (op == "scale") {
            double sx = st.num(0), sy = st.args.size() > 1 ? st.num(1) : sx;
            cairo_scale(cr_, sx, sy);
            return;
        }
        if (op == "clip") {
            Statement rect = st;
            rect.op = st.args.size() == 3 ? "circle" : "rect";
            shapePath(rect);
            cairo_clip(cr_);
            return;
        }
        if (op == "text") { text(st, st.text(0), st.optText("font", "gothic")); return; }
        if (op == "icon") { icon(st); return; }
        if (!shapePath(st)) fail(st.line, "unknown statement '" + op + "'");
        bool open = op == "line" || op == "arc" || (op == "poly" && st.optText("open", "no") == "yes");
        fillAndStroke(st, open);
    }
};

// ---------------------------------------------------------------------------------
// Files, frames and sheets

struct Frame {
    Line header;
    std::string name;
    int width = 0, height = 0;
    double scale = 1;
    std::optional<ve::Rect> caps;
    std::vector<Line> body;
    std::string sheet;  // empty: a loose file
};

std::string utf8(unsigned cp) {
    std::string s;
    if (cp < 0x80) s += char(cp);
    else if (cp < 0x800) { s += char(0xC0 | (cp >> 6)); s += char(0x80 | (cp & 63)); }
    else if (cp < 0x10000) { s += char(0xE0 | (cp >> 12)); s += char(0x80 | ((cp >> 6) & 63)); s += char(0x80 | (cp & 63)); }
    else { s += char(0xF0 | (cp >> 18)); s += char(0x80 | ((cp >> 12) & 63)); s += char(0x80 | ((cp >> 6) & 63)); s += char(0x80 | (cp & 63)); }
    return s;
}

void readFile(const fs::path& path, Document& doc, std::vector<Frame>& frames, std::vector<fs::path>& stack) {
    if (std::find(stack.begin(), stack.end(), path) != stack.end()) return;  // each file once
    stack.push_back(path);
    std::ifstream in(path);
    if (!in) throw ArtError(path.string() + ": cannot read");
    std::vector<Line> lines;
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
        ++n;
        std::string t = trim(text);
        if (t.empty() || t[0] == '#') continue;
        lines.push_back({t, path.filename().string(), n});
    }
    std::string sheet;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        Statement st = parseStatement(line);
        if (st.op == "include") {
            readFile(path.parent_path() / st.text(0), doc, frames, stack);
        } else if (st.op == "colour") {
            if (st.args.size() != 4 && st.args.size() != 2) fail(line, "colour NAME R G B  or  colour NAME #rrggbb");
            if (st.args.size() == 2) doc.colours[st.text(0)] = doc.colour(line, st.args[1]);
            else doc.colours[st.text(0)] = {st.num(1) / 255, st.num(2) / 255, st.num(3) / 255, st.opt("alpha", 1)};
        } else if (st.op == "glyph") {
            std::string cp = st.text(1);
            if (cp.rfind("U+", 0) != 0) fail(line, "glyph NAME U+XXXX");
            doc.glyphs[st.text(0)] = utf8(unsigned(std::stoul(cp.substr(2), nullptr, 16)));
        } else if (st.op == "sheet") {
            sheet = st.text(0);
        } else if (st.op == "loose") {
            sheet.clear();
        } else if (st.op == "define") {
            Document::Macro m;
            m.defaults = st.opts;
            std::string name = st.text(0);
            m.body = takeBlock(lines, i, line, "define");
            doc.macros[name] = std::move(m);
        } else if (st.op == "frame") {
            Frame f;
            f.header = line;
            f.name = st.text(0);
            f.width = int(st.num(1));
            f.height = int(st.num(2));
            if (f.width <= 0 || f.height <= 0 || f.width > 4096 || f.height > 4096) fail(line, "frame size out of range");
            f.scale = st.opt("scale", 1);
            if (st.has("caps")) {
                auto c = splitArgs(st.optText("caps", ""));
                if (c.size() != 4) fail(line, "caps=LEFT,TOP,RIGHT,BOTTOM");
                double l = number(line, c[0]), t = number(line, c[1]), r = number(line, c[2]), b = number(line, c[3]);
                if (l + r >= f.width || t + b >= f.height) fail(line, "caps leave no centre");
                f.caps = ve::Rect(float(l), float(t), float(f.width - l - r), float(f.height - t - b));
            }
            f.sheet = sheet;
            f.body = takeBlock(lines, i, line, "frame");
            for (auto& other : frames)
                if (other.name == f.name && other.sheet == f.sheet) fail(line, "frame '" + f.name + "' defined twice");
            frames.push_back(std::move(f));
        } else {
            fail(line, "unknown statement '" + st.op + "' outside a frame");
        }
    }
}

ve::Image render(const Document& doc, const Frame& f) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, f.width, f.height);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    cairo_scale(cr, f.scale, f.scale);
    Painter painter(doc, cr, int(std::lround(f.width / f.scale)), int(std::lround(f.height / f.scale)));
    std::map<std::string, std::string> vars{{"W", std::to_string(f.width / f.scale)},
                                            {"H", std::to_string(f.height / f.scale)}};
    painter.run(f.body, vars);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        fail(f.header, std::string("drawing failed: ") + cairo_status_to_string(status));
    }
    ve::Image img = art::imageFromSurface(s);
    cairo_surface_destroy(s);
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    std::vector<std::pair<std::string, std::string>> fonts;
    std::vector<fs::path> files;
    fs::path palette;
    std::string suffix;
    bool looseToo = false;  // with a suffix: the loose files too, named "<name><suffix>.png"
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        if (a == "--out" && k + 1 < argc) outDir = argv[++k];
        else if (a == "--palette" && k + 1 < argc) palette = argv[++k];
        else if (a == "--suffix" && k + 1 < argc) suffix = argv[++k];
        else if (a == "--loose") looseToo = true;
        else if (a == "--font" && k + 1 < argc) {
            std::string f = argv[++k];
            auto eq = f.find('=');
            if (eq == std::string::npos) { std::fprintf(stderr, "velmira-art: --font KEY=PATH\n"); return 2; }
            fonts.emplace_back(f.substr(0, eq), f.substr(eq + 1));
        } else files.emplace_back(a);
    }
    if (outDir.empty() || files.empty()) {
        std::fprintf(stderr, "usage: velmira-art --out DIR [--font KEY=PATH ...] [--palette FILE --suffix S [--loose]] FILE.art ...\n");
        return 2;
    }
    try {
        Document doc;
        for (auto& [key, path] : fonts) {
            std::string err;
            if (!doc.fonts.add(key, path, &err)) throw ArtError(err);
        }
        std::vector<Frame> frames;
        std::vector<fs::path> seen;
        for (auto& f : files) readFile(f, doc, frames, seen);
        if (!palette.empty()) {
            // The other look: its colours replace those of the same name; it holds colours only.
            Document other;
            std::vector<Frame> none;
            std::vector<fs::path> stack;
            readFile(palette, other, none, stack);
            if (!none.empty()) throw ArtError(palette.string() + ": a palette holds no frames");
            for (auto& [name, c] : other.colours) {
                if (!doc.colours.count(name)) throw ArtError(palette.string() + ": '" + name + "' is not a colour of the art");
                doc.colours[name] = c;
            }
        }

        std::map<std::string, ve::AtlasWriter> sheets;
        std::vector<std::string> sheetOrder;
        for (auto& f : frames) {
            if (f.sheet.empty() && !suffix.empty() && !looseToo) continue;  // another look: its sheets only
            ve::Image img = render(doc, f);
            if (f.sheet.empty()) {
                fs::path out = fs::path(outDir) / f.name;
                if (!suffix.empty()) out.replace_filename(out.stem().string() + suffix + out.extension().string());
                fs::create_directories(out.parent_path());
                std::string err;
                if (!img.savePng(out.string(), &err)) throw ArtError(out.string() + ": " + err);
                continue;
            }
            const std::string sheet = f.sheet + suffix;
            if (!sheets.count(sheet)) sheetOrder.push_back(sheet);
            ve::AtlasFrame af;
            af.name = f.name;
            af.picture = std::move(img);
            af.capInsets = f.caps;
            sheets[sheet].add(std::move(af));
        }
        for (auto& name : sheetOrder) {
            fs::path base = fs::path(outDir) / name;
            fs::create_directories(base.parent_path());
            std::string err;
            if (!sheets[name].write(base.string() + ".png", base.string() + ".plist", &err))
                throw ArtError(name + ": " + err);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmira-art: %s\n", e.what());
        return 1;
    }
    return 0;
}
