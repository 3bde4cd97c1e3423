#pragma once
// The zakat arithmetic: the three sections of amounts (wealth, a profession's income,
// a business), the nisab of 85 grams of gold, the gold price per gram from a price per
// troy ounce, and the reading and writing of the amounts the rows' fields hold.
#include <string>
#include <vector>

// One amount of a section: a typed one (editable) or one the section computes.
class ZakatEntity {
public:
    ZakatEntity(double value, std::string label, bool editable)
        : value(value), label(std::move(label)), editable(editable) {}

    double value = 0;
    std::string label;
    bool editable = false;
};

namespace zakat {

// Gold is quoted per troy ounce.
constexpr double kTroyOunceGrams = 31.1034768;
// The nisab: the value of 85 grams of gold.
constexpr double kNisabGrams = 85;

enum Section { kWealth = 0, kProfession = 1, kBusiness = 2 };

// The string keys of a section's rows and which of them the user types, in row order.
struct RowDefinition {
    const char* key;
    bool editable;
};
const std::vector<RowDefinition>& sectionRows(int section);

// US dollars per gram from US dollars per troy ounce.
double usdPerGram(double usdPerTroyOunce);
double nisab(double goldPricePerGram);

// Computes the section's computed rows from its typed rows, in row order, against the
// nisab of the price per gram; the zakat due is a fortieth of a net amount strictly
// above the nisab, and nothing at or below it.
void calculate(int section, std::vector<ZakatEntity*>& rows, double goldPricePerGram);
// The net amount the section weighs against the nisab (before the nisab decides).
double netAmount(int section, const std::vector<ZakatEntity*>& rows);

// The number a field's text begins with, read as far as it can continue a decimal
// number ("12.5.3" is 12.5, "" and "abc" are 0).
double leadingNumber(const std::string& text);
// What a row's typed text may be: an amount of at most 13 digits before the point and 15
// digits in all, the places after the point included (the arithmetic of a section stays exact: twelve months of
// such an amount and more are still whole in a double, and no digit is shown that was
// not typed), a share of ownership from 0 to 100 %.
enum class AmountCheck { Fits, TooLong, ShareAbove100 };
constexpr int kMaxWholeDigits = 13;
constexpr int kMaxSignificantDigits = 15;
AmountCheck checkAmount(const std::string& text, bool share);

// The value as a field shows it for editing: rounded, no separators, "" for 0.
std::string editingText(double value);

// What the rows' input filter does with an insertion, judged by its last character.
enum class Insertion { Accept, Refuse, EndInput };
Insertion judgeInsertion(const std::string& text);
// The digits of the text alone (the gold price field keeps nothing else).
std::string digitsOnly(const std::string& text);

}  // namespace zakat
