#include "orvlib/ORV_HorizontalListView.h"

#include <algorithm>
#include <cmath>

using namespace ve;

ORV_HorizontalListView::ORV_HorizontalListView() { isHorizontal = true; }

ORV_HorizontalListView* ORV_HorizontalListView::create() { return makeAutoreleased<ORV_HorizontalListView>(); }

bool ORV_HorizontalListView::isBeyondStart(ORV_ListViewItem* item) {
    return item->getPositionX() + item->getWidth() < viewRect.minX();
}

bool ORV_HorizontalListView::isBeyondEnd(ORV_ListViewItem* item) {
    return item->getPositionX() - item->getWidth() / 2 > viewRect.maxX();
}

bool ORV_HorizontalListView::wantsItemBefore(ORV_ListViewItem* first) {
    return first->getPositionX() - first->getWidth() / 4 >= viewRect.minX() - kAddAhead;
}

bool ORV_HorizontalListView::wantsItemAfter(ORV_ListViewItem* last) {
    return viewRect.maxX() >= last->getPositionX() + last->getWidth() / 2;
}

bool ORV_HorizontalListView::checkOutOfRange(float dx, float) {
    if (items->empty()) return true;
    ORV_ListViewItem* first = items->first();
    ORV_ListViewItem* last = items->last();
    return rangeRefuses(first->getPositionX() + dx - first->getWidth() / 2 > viewRect.minX() + kRangeLimit,
                        last->getPositionX() + dx + last->getWidth() < viewRect.maxX() - kRangeLimit, dx > 0);
}

float ORV_HorizontalListView::getVisibleNodeWidth() {
    float w = 0;
    for (ORV_ListViewItem* item : *items) w += item->getWidth();
    return w;
}

// A touch of 1 to 500 ms is a fling when flings are on: speed is the whole points of
// the distance by the milliseconds, capped; a leftward swipe (d > 0) glides left.
bool ORV_HorizontalListView::flingAt(float distance, int ms) {
    if (!flingEnabled || ms < 1 || ms > 500) return false;
    const float speed = static_cast<float>(static_cast<int>(std::fabs(distance)) / ms);
    performScroll(distance > 0 ? -1 : 1, std::min(speed, kMaxFlingSpeed));
    return true;
}
