#pragma once
// The records of the place lists: countries, provinces (or initial letters) and
// cities. Reference counted, so that they live in engine arrays.
#include <string>

#include "engine/base/ref.h"

class CountryEntity : public ve::Ref {
public:
    CountryEntity(std::string id_, std::string name_) : id(std::move(id_)), name(std::move(name_)) {}
    std::string id;    // two-letter code such as "ID"
    std::string name;
};

class ProvinceEntity : public ve::Ref {
public:
    ProvinceEntity(int id_, std::string name_) : id(id_), name(std::move(name_)) {}
    int id;  // position in its country's list, 0-based; -1 for no province
    std::string name;
};

class CityEntity : public ve::Ref {
public:
    CityEntity(std::string countryCode_, std::string name_, std::string latitude_, std::string longitude_,
               std::string timeZoneId_, long population_ = 0)
        : countryCode(std::move(countryCode_)),
          name(std::move(name_)),
          latitude(std::move(latitude_)),
          longitude(std::move(longitude_)),
          timeZoneId(std::move(timeZoneId_)),
          population(population_) {}
    std::string countryCode;
    std::string name;
    std::string latitude;   // decimal degrees as written in the file
    std::string longitude;
    std::string timeZoneId; // such as "Asia/Jakarta"
    long population;        // GeoNames' count; 0 when unknown (places under 1,000 people)
};
