#pragma once
// The calculation methods the settings list offers, in its order: the six classic
// rows (stored values 0..5, their fixed names), then the authorities of Indonesia,
// Malaysia and Singapore (stored values 7..9, named in the interface's language).
#include <string>
#include <vector>

struct CalculationMethodRow {
    int stored;             // the value of "calculationMethod"
    const char* longName;   // the list's text (English for the authorities)
    const char* shortName;  // the settings button's title
    const char* nameKey;    // string key of the localized long name, or null for a fixed text
};

const std::vector<CalculationMethodRow>& calculationMethodRows();
// The row of a stored value; the Egyptian row for a value the list does not offer
// (the calculator computes those with the Egyptian row too).
const CalculationMethodRow& calculationMethodRow(int stored);
// Position of that row in the list.
int calculationMethodIndex(int stored);
// The long name in the current interface language.
std::string calculationMethodName(const CalculationMethodRow& row);
