#pragma once
// The calculation methods the settings list offers, in its order: the six classic
// rows (stored values 0..5), then the authorities of Indonesia, Malaysia and Singapore
// (stored values 7..9); all named in the interface's language.
#include <string>
#include <vector>

class GlobalVariables;

struct CalculationMethodRow {
    int stored;             // the value of "calculationMethod"
    const char* longName;   // the list's text (English for the authorities)
    const char* shortName;  // the settings button's title
    const char* nameKey;    // string key of the localized long name, or null for a fixed text
    const char* shortKey = nullptr;  // string key of the localized title, or null where it reads alike
};

const std::vector<CalculationMethodRow>& calculationMethodRows();
// The row of a stored value; the Egyptian row for a value the list does not offer
// (the calculator computes those with the Egyptian row too).
const CalculationMethodRow& calculationMethodRow(int stored);
// Position of that row in the list.
int calculationMethodIndex(int stored);
// The long name in the current interface language.
std::string calculationMethodName(const CalculationMethodRow& row);
// The settings button's title in the current interface language.
std::string calculationMethodShortName(const CalculationMethodRow& row);

// The method of a country's authority (ISO 3166 alpha-2 code): Indonesia Kemenag,
// Malaysia and Brunei JAKIM, Singapore MUIS, Saudi Arabia and the Gulf states Umm
// al-Qura, Egypt Egyptian, Pakistan, India, Bangladesh and Afghanistan Karachi, the
// United States and Canada ISNA, any other the Muslim World League.
int authorityMethod(const std::string& countryCode);
// The country of a zone in the system's zone table (zone.tab), or "" for none.
std::string zoneCountry(const std::string& zoneId);
// The country of the settings' place: in automatic mode its zone's (when the zone
// table knows it), else the chosen country.
std::string placeCountry(const GlobalVariables& settings);
int authorityMethodOfPlace(const GlobalVariables& settings);
// The method the times are computed with, from the store and the settings' place: the
// stored method when it was chosen (or kept from an earlier version), else the place's
// authority's.
int storedMethodInForce();
