#pragma once
// One row of the zakat calculator's list: a green card (darker for the amounts the
// section computes) with the row's caption and a white box holding its amount in a
// text field. The row's content hangs below its position (548 × 170).
#include "engine/render/text_field.h"
#include "engine/scene/layer.h"
#include "orvlib/ORV_ListViewItem.h"
#include "zakat/ZakatCalculation.h"

class KalkulatorZakat;

class ZakatItem : public ORV_ListViewItem {
public:
    static constexpr float kWidth = 548;
    static constexpr float kHeight = 170;

    ZakatItem(ZakatEntity* entity, KalkulatorZakat* scene);
    static ZakatItem* create(ZakatEntity* entity, KalkulatorZakat* scene);
    const char* typeName() const override { return "ZakatItem"; }

    // Shows another entry (a recycled row): colour, caption and amount. A row that was
    // being edited hands its typed amount to its old entry first.
    void setItem(ZakatEntity* entity);
    // The amount as the field shows it when not editing; a field being typed in keeps
    // its text.
    void refreshValue();
    // The row left the view: an edit in progress is kept in its entry.
    void removeFromListView() override;

    KalkulatorZakat* scene = nullptr;
    ZakatEntity* entity = nullptr;  // not owned
    ve::LayerColor* background = nullptr;
    ve::Label* caption = nullptr;
    ve::TextFieldTTF* valueField = nullptr;
};
