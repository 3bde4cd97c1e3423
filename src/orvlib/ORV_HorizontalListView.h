#pragma once
// The list laid out along x: rows from the left of the view, each at (x, view bottom)
// with its height set to the view's, the next at x + width. Drags, flings, the glide,
// the bounce and the jump box work on x; a fling lasts 1 to 500 ms and its speed is
// whole points per whole millisecond. There is no scroll indicator.
#include "orvlib/ORV_ListView.h"

class ORV_HorizontalListView : public ORV_ListView {
public:
    ORV_HorizontalListView();
    static ORV_HorizontalListView* create();
    const char* typeName() const override { return "ORV_HorizontalListView"; }

    bool checkOutOfRange(float dx, float dy) override;
    // Sum of the widths of the rows in view.
    virtual float getVisibleNodeWidth();

    bool flingEnabled = true;

protected:
    // A row is out of sight once its whole width lies left of the view or its middle has
    // passed the right edge.
    bool isBeyondStart(ORV_ListViewItem* item) override;
    bool isBeyondEnd(ORV_ListViewItem* item) override;
    bool wantsItemBefore(ORV_ListViewItem* first) override;
    bool wantsItemAfter(ORV_ListViewItem* last) override;
    int firstRowBounceDirection() const override { return -1; }
    bool flingAt(float distance, int milliseconds) override;
};
