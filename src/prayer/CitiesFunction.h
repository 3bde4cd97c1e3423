#pragma once
// The built-in province lists of Indonesia, Malaysia, Singapore and Brunei and the
// cities of a province. Lists are new arrays owned by the caller (ve::RefPtr).
#include <string>
#include <vector>

#include "engine/base/array.h"
#include "prayer/PlaceEntities.h"

class CitiesFunction {
public:
    // The provinces (states, districts) of "ID", "MY", "SG" or "BN"; empty otherwise.
    static ve::RefPtr<ve::Array<ProvinceEntity>> getProvince(const char* countryId);
    // Cities of that province of "ID", "MY", "BN", the one city of "SG"; empty otherwise.
    static ve::RefPtr<ve::Array<CityEntity>> getCities(const char* countryId, int provinceId);
    // The zone of an Indonesian province.
    static const char* getTimeZone(int provinceId);

    // One province of "ID", "MY", "SG" or "BN": its name, the table of its cities
    // ("indonesia/5.dat"; empty for Singapore, whose one city is built in) and their
    // zone. Pure (no log, no engine objects), so usable on any thread.
    struct ProvinceSource {
        std::string name;
        std::string file;
        std::string zone;
    };
    static std::vector<ProvinceSource> provinceSources(const char* countryId);
    // Singapore's built-in city: name, latitude and longitude as written.
    static constexpr const char* kSingaporeCity[3] = {"Singapura", "1.293780", "103.852997"};
};
