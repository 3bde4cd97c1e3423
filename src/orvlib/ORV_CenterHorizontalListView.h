#pragma once
// Horizontal pages of one common width w that snap to a centre point: the page whose
// span x - w/2 ... x + w/2 holds the point is the current one. Pages are centred on
// their positions. A drag is held back once the first or last page is half a page
// past the point; on release the centre page springs onto the point and an
// ORV_CenterHorizontalListViewDelegate hears of it at once. changePage and
// scrollToPoint turn pages by program, a fixed step per frame.
#include "orvlib/ORV_HorizontalListView.h"

class ORV_CenterHorizontalListView : public ORV_HorizontalListView {
public:
    ORV_CenterHorizontalListView();
    static ORV_CenterHorizontalListView* create();
    const char* typeName() const override { return "ORV_CenterHorizontalListView"; }

    // The horizontal update, then the effect delegate with the pages in view.
    void updateContent() override;
    // The page of firstIndex on the centre point, then the pages right and left of it.
    void firstCreate() override;
    bool checkOutOfRange(float dx, float dy) override;
    void bounceBack() override;
    // Every page to the pool, then the content updated (recreated from firstIndex).
    void resetListView() override;
    // Glides (i - centre index) * w / 8 points per frame until page i is at the centre.
    void scrollToIndex(int index) override;
    void updateScrollToIndex(float dt) override;

    using ORV_ListView::setDelegate;
    void setDelegate(ORV_CenterHorizontalListViewDelegate* d) { delegate = d; }
    void setEffectDelegate(ORV_CenterEffectDelegate* d) { effectDelegate = d; }
    ORV_ListViewItem* getNearCenterItem();
    // Restacks the pages left and right of the centre page and updates the content.
    void followCenterItem();

    // Turns n pages: n * w in steps of n * w / 25 (6w/25 for more than one page forward).
    void changePage(int n);
    // Moves the content by the distance (positive: to the left) in 15 equal steps.
    void scrollToPoint(float distance);
    void updateScrollToPoint(float dt);

    ve::Point centerPoint;
    ORV_CenterEffectDelegate* effectDelegate = nullptr;
    bool isAutoScrolling = false;
    float autoScrollStep = 0;
    float autoScrollRemaining = 0;
    int autoScrollFrames = 0;  // frames of the current paging

protected:
    float crossPosition() const override { return centerPoint.y; }
    float leadOf(ORV_ListViewItem* item) const override { return item->getWidth() / 2; }
    // Taps are measured against pages centred on their positions, 50 points of slack.
    void tapRows(ve::Point point) override;

private:
    void startAutoScroll(float remaining, float step);
    void stopScrollToIndex();
};
