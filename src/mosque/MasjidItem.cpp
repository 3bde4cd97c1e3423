#include "mosque/MasjidItem.h"

#include <sstream>

#include "orvlib/ORV_Function.h"

MasjidItem::MasjidItem(std::string id_, std::string placeId_, std::string masjidName_, std::string alamat_,
                       double latitude_, double longitude_, float jarak_)
    : id(std::move(id_)),
      placeId(std::move(placeId_)),
      masjidName(std::move(masjidName_)),
      latitude(latitude_),
      longitude(longitude_),
      alamat(std::move(alamat_)),
      jarak(jarak_) {}

std::string MasjidItem::to_string() const {
    std::ostringstream out;
    out.precision(10);
    out << "{\"id\": " << ORV_Function::jsonString(id) << ",\"placeId\": " << ORV_Function::jsonString(placeId)
        << ",\"masjidName\": " << ORV_Function::jsonString(masjidName)
        << ",\"alamat\": " << ORV_Function::jsonString(alamat) << ",\"latitude\": " << latitude
        << ",\"longitude\": " << longitude << ",\"jarak\": " << jarak << "}";
    return out.str();
}
