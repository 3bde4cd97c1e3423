#pragma once
// One row of the mosque list (614 × 100, hanging from its top-left corner): the
// distance in a grey box over its unit in a green box on the left, the name and the
// address beside them; odd rows are striped.
#include <string>

#include "mosque/MasjidItem.h"
#include "orvlib/ORV_ListViewItem.h"

namespace ve {
class Label;
class LayerColor;
class Scale9Sprite;
}  // namespace ve

class MasjidListItem : public ORV_ListViewItem {
public:
    static constexpr float kHeight = 100;
    static constexpr float kWidth = 614;

    static MasjidListItem* create(const MasjidItem& item, int index);
    MasjidListItem();
    const char* typeName() const override { return "MasjidListItem"; }

    // Shows the item at the row index (a recycled row is re-filled the same way).
    void setMasjidListItem(const MasjidItem& item, int index);
    // The frame of the row chosen with the keys.
    void setChosen(bool chosen);

    // The distance as shown: above 1000 m the kilometres and "KM", else the metres and
    // "M", each rounded by "%1.0f" (1500 m → "2" "KM", 1000 m → "1000" "M").
    static void distanceText(float jarak, std::string* number, std::string* unit);

    MasjidItem item{"", "", "", "", 0, 0, 0};
    ve::LayerColor* stripe = nullptr;
    ve::Label* distanceLabel = nullptr;
    ve::Label* unitLabel = nullptr;
    ve::Label* nameLabel = nullptr;
    ve::Label* addressLabel = nullptr;
    ve::Scale9Sprite* choiceFrame = nullptr;
};
