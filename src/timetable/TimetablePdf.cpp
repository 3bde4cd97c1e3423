#include "timetable/TimetablePdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>

#include "core/Function.h"
#include "core/GlobalVariables.h"
#include "engine/base/output_file.h"
#include "engine/services/time_zone.h"
#include "prayer/TimetableFormats.h"

namespace velmira {

namespace {

// A4 in points, and the palette of the application (docs/look.md).
constexpr double kWidth = 595.276, kHeight = 841.89, kMargin = 36;
struct Rgb {
    double r, g, b;
};
constexpr Rgb kGreen{21 / 255.0, 141 / 255.0, 33 / 255.0}, kDeep{12 / 255.0, 96 / 255.0, 26 / 255.0},
    kInk{29 / 255.0, 51 / 255.0, 0}, kMint{171 / 255.0, 214 / 255.0, 175 / 255.0},
    kCream{225 / 255.0, 234 / 255.0, 208 / 255.0}, kPaper{250 / 255.0, 252 / 255.0, 244 / 255.0},
    kHoney{240 / 255.0, 206 / 255.0, 118 / 255.0}, kGold{212 / 255.0, 166 / 255.0, 60 / 255.0};
const char* const kFont = "URW Gothic";

void color(cairo_t* cr, const Rgb& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

void font(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double textWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

// Text with its left edge, centre or right edge at x (align -1, 0, 1) on the baseline y.
void text(cairo_t* cr, const std::string& s, double x, double y, int align = -1) {
    const double w = textWidth(cr, s);
    cairo_move_to(cr, align < 0 ? x : align == 0 ? x - w / 2 : x - w, y);
    cairo_show_text(cr, s.c_str());
}

// Words laid into lines no wider than `width`, from baseline y down; the y after them.
double wrapped(cairo_t* cr, const std::string& s, double x, double y, double width, double lineHeight) {
    std::string line, word;
    auto flush = [&] {
        if (line.empty()) return;
        text(cr, line, x, y);
        y += lineHeight;
        line.clear();
    };
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size() && s[i] != ' ') {
            word += s[i];
            continue;
        }
        if (word.empty()) continue;
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && textWidth(cr, candidate) > width) {
            flush();
            line = word;
        } else {
            line = candidate;
        }
        word.clear();
    }
    flush();
    return y;
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The eight-pointed star of the ornaments, centred at (x, y).
void star(cairo_t* cr, double x, double y, double r) {
    for (int square = 0; square < 2; ++square) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, square * M_PI / 4);
        cairo_rectangle(cr, -r * 0.7, -r * 0.7, r * 1.4, r * 1.4);
        cairo_restore(cr);
    }
}

void drawPage(cairo_t* cr, const TimetablePrint& print) {
    const Timetable& table = *print.table;
    const PrayerPlace& place = *print.place;
    const bool id = GlobalVariables::getInstance()->language == 0;

    color(cr, kPaper);
    cairo_paint(cr);

    // The title band: green into deep, a gold rule and stars at its ends.
    const double bandHeight = 92;
    cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, 0, bandHeight);
    cairo_pattern_add_color_stop_rgb(band, 0, kGreen.r, kGreen.g, kGreen.b);
    cairo_pattern_add_color_stop_rgb(band, 1, kDeep.r, kDeep.g, kDeep.b);
    cairo_rectangle(cr, 0, 0, kWidth, bandHeight);
    cairo_set_source(cr, band);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
    color(cr, kGold);
    cairo_rectangle(cr, 0, bandHeight, kWidth, 3);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    star(cr, kMargin + 14, bandHeight / 2, 18);
    star(cr, kWidth - kMargin - 14, bandHeight / 2, 18);
    cairo_fill(cr);

    cairo_set_source_rgb(cr, 1, 1, 1);
    font(cr, 22, true);
    text(cr, timetableTitle(table), kWidth / 2, 44, 0);
    const int64_t noon = table.days.empty() ? 0 : columnInstant(table.days.front().times, Dzuhur);
    font(cr, 11, false);
    text(cr, timetablePlaceLine(place, print.placeName, noon), kWidth / 2, 68, 0);

    // The method, its rules and the calendar.
    double y = bandHeight + 24;
    color(cr, kInk);
    const double labelWidth = 92, valueX = kMargin + labelWidth, valueWidth = kWidth - kMargin - valueX;
    auto row = [&](const std::string& label, const std::string& value) {
        font(cr, 9.5, true);
        text(cr, label, kMargin, y);
        font(cr, 9.5, false);
        y = wrapped(cr, value, valueX, y, valueWidth, 12.5) + 2;
    };
    row(GlobalVariables::getString("timetable_method"), timetableMethodLine(place));
    row(GlobalVariables::getString("timetable_rules"), timetableRulesLine(place));
    row(GlobalVariables::getString("timetable_calendar"), timetableCalendarLine(table));

    // The table: a green heading, cream and mint rows, Imsak and Maghrib in honey.
    const double top = y + 6;
    const double headHeight = 22;
    const int rows = static_cast<int>(table.days.size());
    const double footer = 44;
    double rowHeight = (kHeight - top - headHeight - footer - kMargin / 2) / (rows > 0 ? rows : 1);
    if (rowHeight > 19) rowHeight = 19;
    const double tableWidth = kWidth - 2 * kMargin;
    const double dateWidth = 86, hijriWidth = 62;
    const double timeWidth = (tableWidth - dateWidth - hijriWidth) / TimetableColumns;
    auto columnX = [&](int c) { return kMargin + dateWidth + hijriWidth + c * timeWidth; };

    roundedRect(cr, kMargin, top, tableWidth, headHeight + rows * rowHeight, 6);
    cairo_save(cr);
    cairo_clip(cr);
    color(cr, kGreen);
    cairo_rectangle(cr, kMargin, top, tableWidth, headHeight);
    cairo_fill(cr);
    for (int r = 0; r < rows; ++r) {
        const TimetableDay& day = table.days[static_cast<size_t>(r)];
        const double ry = top + headHeight + r * rowHeight;
        color(cr, r % 2 ? kMint : kCream);
        cairo_rectangle(cr, kMargin, ry, tableWidth, rowHeight);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, kHoney.r, kHoney.g, kHoney.b, r % 2 ? 0.75 : 0.55);
        for (int c : {static_cast<int>(Imsak), static_cast<int>(Maghrib)}) {
            cairo_rectangle(cr, columnX(c), ry, timeWidth, rowHeight);
            cairo_fill(cr);
        }
        if (day.date == print.today) {
            color(cr, kGold);
            cairo_set_line_width(cr, 1.6);
            cairo_rectangle(cr, kMargin + 1, ry + 0.8, tableWidth - 2, rowHeight - 1.6);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);

    cairo_set_source_rgb(cr, 1, 1, 1);
    font(cr, 9.5, true);
    const double headBase = top + headHeight / 2 + 3.5;
    text(cr, GlobalVariables::getString("timetable_date"), kMargin + 8, headBase);
    text(cr, table.ramadan ? GlobalVariables::getString("month9") : GlobalVariables::getString("timetable_hijri"),
         kMargin + dateWidth + hijriWidth / 2, headBase, 0);
    for (int c = 0; c < TimetableColumns; ++c) text(cr, columnTitle(c, id), columnX(c) + timeWidth / 2, headBase, 0);

    const double fontSize = rowHeight >= 16 ? 10 : rowHeight * 0.62;
    for (int r = 0; r < rows; ++r) {
        const TimetableDay& day = table.days[static_cast<size_t>(r)];
        const double base = top + headHeight + r * rowHeight + rowHeight / 2 + fontSize * 0.36;
        color(cr, kInk);
        font(cr, fontSize, false);
        const std::string dayName = Function::firstCharacters(GlobalVariables::getString("day" + std::to_string(weekdayOf(day.date))), 3);
        const std::string month = Function::firstCharacters(GlobalVariables::getString("gmonth" + std::to_string(day.date.month)), 3);
        text(cr, dayName + ", " + std::to_string(day.date.day) + " " + month, kMargin + 8, base);
        font(cr, fontSize, true);
        text(cr, timetableHijriCell(table, day.hijri), kMargin + dateWidth + hijriWidth / 2, base, 0);
        for (int c = 0; c < TimetableColumns; ++c) {
            font(cr, fontSize, c == Imsak || c == Maghrib);
            text(cr, timetableTimeCell(day.times, c), columnX(c) + timeWidth / 2, base, 0);
        }
    }

    // The note on the government's decision, and where the table comes from.
    y = top + headHeight + rows * rowHeight + 18;
    const std::string note = timetableIsbatNote(table, print.today);
    color(cr, kDeep);
    if (!note.empty()) {
        font(cr, 10, true);
        y = wrapped(cr, note, kMargin, y, tableWidth, 13);
    }
    color(cr, kInk);
    font(cr, 8, false);
    text(cr, GlobalVariables::getString("timetable_made_by"), kWidth - kMargin, kHeight - kMargin / 2, 1);
}

}  // namespace

bool writeTimetablePdf(const TimetablePrint& print, const std::string& file, std::string& error) {
    // Drawn into memory, then written as every file the user names is (a link followed,
    // a device written into, a folder or a pipe refused: engine/base/output_file.h).
    std::string pdf;
    auto collect = [](void* into, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(into)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(collect, &pdf, kWidth, kHeight);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + file + ": " + cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, timetableTitle(*print.table).c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Velmira");
    cairo_t* cr = cairo_create(surface);
    drawPage(cr, print);
    cairo_show_page(cr);
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t finished = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + file + ": " + cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : finished);
        return false;
    }
    const ve::OutputResult written = ve::writeOutputFile(file, pdf);
    if (!written.ok) error = written.error;
    return written.ok;
}

}  // namespace velmira
