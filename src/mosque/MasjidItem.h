#pragma once
// One mosque of a nearby search: what the service says of the place and its distance
// from the device. The map hand-over ("selected_masjid") is built from to_string().
#include <string>

class MasjidItem {
public:
    MasjidItem(std::string id, std::string placeId, std::string masjidName, std::string alamat, double latitude,
               double longitude, float jarak);

    // {"id": "…","placeId": "…","masjidName": "…","alamat": "…","latitude": …,"longitude": …,"jarak": …}:
    // a colon and one space after each key, a comma without space between members;
    // the texts as JSON strings (quotation mark, reverse solidus and control characters
    // escaped, every other character as it is), the numbers in the general format with
    // ten significant digits.
    std::string to_string() const;

    std::string id;          // the service's id of the place
    std::string placeId;     // the service's place id
    std::string masjidName;
    double latitude;         // degrees
    double longitude;        // degrees
    std::string alamat;      // the address
    float jarak;             // metres from the device
};
