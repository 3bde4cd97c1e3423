#include "prayer/cities_function.h"

#include <cstring>
#include <vector>

#include "engine/base/log.h"
#include "prayer/place_files.h"

namespace {

const std::vector<const char*> kIndonesia = {
    "Aceh", "Bali", "Bangka-Belitung", "Banten", "Bengkulu", "DKI Jakarta", "Gorontalo", "Jambi", "Jawa Barat",
    "Jawa Tengah", "Jawa Timur", "Kalimantan Barat", "Kalimantan Selatan", "Kalimantan Tengah", "Kalimantan Timur",
    "Kepulauan Riau", "Lampung", "Maluku", "Maluku Utara", "Nusa Tenggara Barat", "Nusa Tenggara Timur", "Papua",
    "Papua Barat", "Riau", "Sulawesi Barat", "Sulawesi Selatan", "Sulawesi Tengah", "Sulawesi Tenggara",
    "Sulawesi Utara", "Sumatra Barat", "Sumatra Selatan", "Sumatra Utara", "Yogyakarta"};
const std::vector<const char*> kMalaysia = {
    "Johor", "Kedah", "Kelantan", "Kuala Lumpur", "Labuan", "Melaka", "Negeri Sembilan", "Pahang",
    "Penang", "Perak", "Perlis", "Putrajaya", "Sabah", "Sarawak", "Selangor", "Terengganu"};
const std::vector<const char*> kSingapore = {"Singapura"};
const std::vector<const char*> kBrunei = {"Belait", "Brunei-Muara", "Temburong", "Tutong"};

const std::vector<const char*>* provincesOf(const char* countryId) {
    if (!countryId) return nullptr;
    if (std::strcmp(countryId, "ID") == 0) return &kIndonesia;
    if (std::strcmp(countryId, "MY") == 0) return &kMalaysia;
    if (std::strcmp(countryId, "SG") == 0) return &kSingapore;
    if (std::strcmp(countryId, "BN") == 0) return &kBrunei;
    return nullptr;
}

// Cities of one province file ("name,latitude,longitude" lines), all in one zone
// unless the country's zone depends on the province.
void readProvinceFile(ve::Array<CityEntity>& cities, const char* countryId, const std::string& file,
                      const char* zone) {
    ve::log("getCities %s", file.c_str());
    for (const auto& row : place_files::readTable(file)) {
        if (row.size() < 3) continue;
        cities.push(ve::make<CityEntity>(countryId, row[0], row[1], row[2], zone).get());
    }
}

}  // namespace

ve::RefPtr<ve::Array<ProvinceEntity>> CitiesFunction::getProvince(const char* countryId) {
    ve::log("getProvince with Country : %s", countryId ? countryId : "");
    auto provinces = ve::make<ve::Array<ProvinceEntity>>();
    if (const auto* names = provincesOf(countryId)) {
        for (std::size_t i = 0; i < names->size(); ++i)
            provinces->push(ve::make<ProvinceEntity>(static_cast<int>(i), (*names)[i]).get());
    }
    return provinces;
}

ve::RefPtr<ve::Array<CityEntity>> CitiesFunction::getCities(const char* countryId, int provinceId) {
    auto cities = ve::make<ve::Array<CityEntity>>();
    if (!countryId) return cities;
    std::string n = std::to_string(provinceId);
    if (std::strcmp(countryId, "ID") == 0) {
        readProvinceFile(*cities, countryId, "indonesia/" + n + ".dat", getTimeZone(provinceId));
    } else if (std::strcmp(countryId, "MY") == 0) {
        readProvinceFile(*cities, countryId, "malaysia/" + n + ".dat", "Asia/Kuala_Lumpur");
    } else if (std::strcmp(countryId, "BN") == 0) {
        readProvinceFile(*cities, countryId, "brunei/" + n + ".dat", "Asia/Brunei");
    } else if (std::strcmp(countryId, "SG") == 0) {
        cities->push(ve::make<CityEntity>("SG", "Singapura", "1.293780", "103.852997", "Asia/Singapore").get());
    }
    return cities;
}

const char* CitiesFunction::getTimeZone(int provinceId) {
    switch (provinceId) {
        case 1: case 6: case 12: case 14: case 19: case 20: case 24: case 25: case 26: case 27: case 28:
            return "Asia/Makassar";
        case 17: case 18: case 21: case 22:
            return "Asia/Jayapura";
        default:
            return "Asia/Jakarta";
    }
}
