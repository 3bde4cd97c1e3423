#include "zakat/ZakatCalculation.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zakat {

const std::vector<RowDefinition>& sectionRows(int section) {
    static const std::vector<RowDefinition> wealth = {
        {"wealth_a", true}, {"wealth_b", true}, {"wealth_c", true}, {"wealth_d", true}, {"wealth_e", true},
        {"wealth_f", false}, {"wealth_g", true}, {"wealth_h", false}, {"wealth_i", false}};
    static const std::vector<RowDefinition> profession = {
        {"profession_j", true}, {"profession_k", true}, {"profession_l", false}, {"profession_m", true},
        {"profession_n", true}, {"profession_o", false}, {"profession_p", false}, {"profession_q", false}};
    static const std::vector<RowDefinition> business = {
        {"business_r", true}, {"business_s", true}, {"business_t", true},
        {"business_u", false}, {"business_v", false}, {"business_w", false}};
    switch (section) {
        case kProfession: return profession;
        case kBusiness: return business;
        default: return wealth;
    }
}

double usdPerGram(double usdPerTroyOunce) { return usdPerTroyOunce / kTroyOunceGrams; }
double nisab(double goldPricePerGram) { return kNisabGrams * goldPricePerGram; }

namespace {
double at(const std::vector<ZakatEntity*>& rows, size_t i) { return i < rows.size() && rows[i] ? rows[i]->value : 0; }
void set(std::vector<ZakatEntity*>& rows, size_t i, double v) {
    if (i < rows.size() && rows[i]) rows[i]->value = v;
}
}  // namespace

double netAmount(int section, const std::vector<ZakatEntity*>& r) {
    switch (section) {
        case kProfession: return (12 * at(r, 0) + at(r, 1)) - (12 * at(r, 3) + at(r, 4));
        case kBusiness: return (at(r, 0) - at(r, 1)) * at(r, 2) / 100;
        default: return (at(r, 0) + at(r, 1) + at(r, 2) + at(r, 3) + at(r, 4)) - at(r, 6);
    }
}

void calculate(int section, std::vector<ZakatEntity*>& r, double goldPricePerGram) {
    const double limit = nisab(goldPricePerGram);
    const double net = netAmount(section, r);
    const bool liable = net > limit;
    switch (section) {
        case kProfession:
            set(r, 2, 12 * at(r, 0) + at(r, 1));
            set(r, 5, 12 * at(r, 3) + at(r, 4));
            set(r, 6, liable ? net : 0);
            set(r, 7, liable ? net / 40 : 0);
            break;
        case kBusiness:
            set(r, 3, net);
            set(r, 4, liable ? net : 0);
            set(r, 5, liable ? net / 40 : 0);
            break;
        default:
            set(r, 5, at(r, 0) + at(r, 1) + at(r, 2) + at(r, 3) + at(r, 4));
            set(r, 7, liable ? net : 0);
            set(r, 8, liable ? net / 40 : 0);
            break;
    }
}

double leadingNumber(const std::string& text) {
    // Digits, then at most one point and its digits: what the rows' filter admits.
    std::string number;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') number += c;
        else if (c == '.' && !point) { point = true; number += c; }
        else break;
    }
    if (number.empty() || number == ".") return 0;
    double v = std::strtod(number.c_str(), nullptr);
    return std::isfinite(v) ? v : 0;
}

AmountCheck checkAmount(const std::string& text, bool share) {
    int whole = 0, significant = 0;
    bool point = false, leading = true;
    for (char c : text) {
        if (c == '.') {
            if (point) break;  // what leadingNumber reads ends here
            point = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        if (leading && c == '0') {
            if (point) ++significant;  // zeros after the point still take a place
            continue;
        }
        leading = false;
        ++significant;
        if (!point) ++whole;
    }
    if (whole > kMaxWholeDigits || significant > kMaxSignificantDigits) return AmountCheck::TooLong;
    if (share && leadingNumber(text) > 100) return AmountCheck::ShareAbove100;
    return AmountCheck::Fits;
}

std::string editingText(double value) {
    if (value == 0) return "";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
}

Insertion judgeInsertion(const std::string& text) {
    if (text.empty()) return Insertion::Refuse;
    const char last = text.back();
    if (last == '\r') return Insertion::EndInput;
    if ((last >= '0' && last <= '9') || last == '.') return Insertion::Accept;
    return Insertion::Refuse;
}

std::string digitsOnly(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

}  // namespace zakat
