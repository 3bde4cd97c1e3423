#pragma once
// A vertical list with a centre line: the row on the line is the current choice.
// Rows share one height. A drag is held back once the first or the last row reaches
// the line; on release the row on the line springs so that its middle lies on it,
// and an ORV_CenteredListViewDelegate hears of that row at once.
#include "orvlib/ORV_ListView.h"

class ORV_CenteredListView : public ORV_ListView {
public:
    static ORV_CenteredListView* create();
    const char* typeName() const override { return "ORV_CenteredListView"; }

    // The vertical update, then the effect delegate with the rows in view.
    void updateContent() override;
    // The row of firstIndex with its middle on the line, then the rows below and above.
    void firstCreate() override;
    bool checkOutOfRange(float dx, float dy) override;
    void bounceBack() override;
    // Every row to the pool, firstIndex 0, and the rows created afresh.
    void resetListView() override;

    void setEffectDelegate(ORV_CenterEffectDelegate* d) { effectDelegate = d; }
    // The first row in view whose top is above the line and whose bottom is at or
    // below it; null when the line lies outside every row.
    ORV_ListViewItem* getNearCenterItem();
    // Restacks the rows above and below the centre row and updates the content.
    void followCenterItem();

    ve::Point centerPoint;
    ORV_CenterEffectDelegate* effectDelegate = nullptr;

    static constexpr float kLineMargin = 2;  // how far an end row may pass the line
};
