#include "prayer/CitiesFunction.h"

#include <cstring>
#include <vector>

#include "engine/base/log.h"
#include "prayer/PlaceFiles.h"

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

// Cities of one province file ("name,latitude,longitude,population" lines), all in one zone.
void readProvinceFile(ve::Array<CityEntity>& cities, const char* countryId, const std::string& file,
                      const std::string& zone) {
    ve::log("getCities %s", file.c_str());
    for (const auto& row : place_files::readPlaces(file, 3)) {
        cities.push(ve::make<CityEntity>(countryId, row[0], row[1], row[2], zone, place_files::count(row, 3)).get());
    }
}

}  // namespace

std::vector<CitiesFunction::ProvinceSource> CitiesFunction::provinceSources(const char* countryId) {
    std::vector<ProvinceSource> out;
    const auto* names = provincesOf(countryId);
    if (!names) return out;
    std::string id = countryId;
    for (std::size_t i = 0; i < names->size(); ++i) {
        std::string n = std::to_string(i);
        if (id == "ID") out.push_back({(*names)[i], "indonesia/" + n + ".dat", getTimeZone(static_cast<int>(i))});
        else if (id == "MY") out.push_back({(*names)[i], "malaysia/" + n + ".dat", "Asia/Kuala_Lumpur"});
        else if (id == "BN") out.push_back({(*names)[i], "brunei/" + n + ".dat", "Asia/Brunei"});
        else out.push_back({(*names)[i], "", "Asia/Singapore"});
    }
    return out;
}

ve::RefPtr<ve::Array<ProvinceEntity>> CitiesFunction::getProvince(const char* countryId) {
    ve::log("getProvince with Country : %s", countryId ? countryId : "");
    auto provinces = ve::make<ve::Array<ProvinceEntity>>();
    int i = 0;
    for (const auto& p : provinceSources(countryId)) provinces->push(ve::make<ProvinceEntity>(i++, p.name).get());
    return provinces;
}

ve::RefPtr<ve::Array<CityEntity>> CitiesFunction::getCities(const char* countryId, int provinceId) {
    auto cities = ve::make<ve::Array<CityEntity>>();
    if (!countryId) return cities;
    if (std::strcmp(countryId, "SG") == 0) {
        // One city, whatever the province.
        cities->push(ve::make<CityEntity>("SG", kSingaporeCity[0], kSingaporeCity[1], kSingaporeCity[2],
                                          "Asia/Singapore").get());
        return cities;
    }
    auto sources = provinceSources(countryId);
    if (provinceId < 0 || provinceId >= static_cast<int>(sources.size())) return cities;
    const auto& source = sources[static_cast<std::size_t>(provinceId)];
    readProvinceFile(*cities, countryId, source.file, source.zone);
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
