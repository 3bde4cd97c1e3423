#pragma once
// The built-in province lists of Indonesia, Malaysia, Singapore and Brunei and the
// cities of a province. Lists are new arrays owned by the caller (ve::RefPtr).
#include <string>

#include "engine/base/array.h"
#include "prayer/place_entities.h"

class CitiesFunction {
public:
    // The provinces (states, districts) of "ID", "MY", "SG" or "BN"; empty otherwise.
    static ve::RefPtr<ve::Array<ProvinceEntity>> getProvince(const char* countryId);
    // Cities of that province of "ID", "MY", "BN", the one city of "SG"; empty otherwise.
    static ve::RefPtr<ve::Array<CityEntity>> getCities(const char* countryId, int provinceId);
    // The zone of an Indonesian province.
    static const char* getTimeZone(int provinceId);
};
