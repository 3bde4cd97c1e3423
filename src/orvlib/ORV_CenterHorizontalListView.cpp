#include "orvlib/ORV_CenterHorizontalListView.h"

#include "engine/base/log.h"

using namespace ve;

ORV_CenterHorizontalListView::ORV_CenterHorizontalListView() { tapThreshold_ = 50; }

ORV_CenterHorizontalListView* ORV_CenterHorizontalListView::create() {
    return makeAutoreleased<ORV_CenterHorizontalListView>();
}

void ORV_CenterHorizontalListView::updateContent() {
    ORV_HorizontalListView::updateContent();
    if (effectDelegate) effectDelegate->applyCenterEffect(items);
}

void ORV_CenterHorizontalListView::firstCreate() {
    createAroundFirstIndex([this](ORV_ListViewItem*) { return centerPoint; });
}

ORV_ListViewItem* ORV_CenterHorizontalListView::getNearCenterItem() {
    for (ORV_ListViewItem* item : *items) {
        const float x = item->getPositionX(), half = item->getWidth() / 2;
        if (x - half <= centerPoint.x && centerPoint.x <= x + half) return item;
    }
    return nullptr;
}

bool ORV_CenterHorizontalListView::checkOutOfRange(float dx, float) {
    if (items->empty()) return true;
    ORV_ListViewItem* first = items->first();
    ORV_ListViewItem* last = items->last();
    const float half = first->getWidth() / 2;
    return rangeRefuses(first->getPositionX() + dx > centerPoint.x + half,
                        last->getPositionX() + dx < centerPoint.x - half, dx > 0);
}

void ORV_CenterHorizontalListView::bounceBack() {
    if (isBouncing) return;
    ORV_ListViewItem* centre = getNearCenterItem();
    if (!centre) return;
    RefPtr<ORV_ListViewItem> keep(centre);
    startBounce(centre, Point(centerPoint.x, centre->getPositionY()), 0, BounceHold::Around);
    if (auto* d = dynamic_cast<ORV_CenterHorizontalListViewDelegate*>(delegate))
        d->centeredListViewItemOnCenter(this, centre);
}

void ORV_CenterHorizontalListView::followCenterItem() { followAround(getNearCenterItem()); }

void ORV_CenterHorizontalListView::resetListView() {
    clearItems();
    updateContent();
}

void ORV_CenterHorizontalListView::tapRows(Point point) {
    if (items->empty()) return;
    ORV_HorizontalListView::tapRows(Point(point.x + items->first()->getWidth() / 2, point.y));
}

// ---- programmatic paging

void ORV_CenterHorizontalListView::scrollToIndex(int index) {
    ORV_ListViewItem* centre = getNearCenterItem();
    if (index < 0 || index >= static_cast<int>(itemCount()) || !centre) return;
    targetIndex = index;
    scrollSpeed = static_cast<float>(index - centre->index) * centre->getWidth() / 40;
    isScrollingToIndex = true;
    schedule(&ORV_ListView::updateScrollToIndex);
}

// Each frame the pages move by 5 * speed. The glide ends when page i is at the centre;
// it also ends when the range limit refuses the move, and a page that was passed over
// (more than a page per frame) is reached by a jump instead.
void ORV_CenterHorizontalListView::updateScrollToIndex(float) {
    const bool moved = move(-5 * scrollSpeed, 0);
    ORV_ListViewItem* centre = getNearCenterItem();
    if (centre && centre->index == targetIndex) {
        log("updateScrollToIndex ORV_Center %.2f", centre->getPositionX());
        stopScrollToIndex();
        bounceBack();
        return;
    }
    const bool passed = centre && !isLooping &&
                        (scrollSpeed > 0 ? centre->index > targetIndex : centre->index < targetIndex);
    if (passed) {
        stopScrollToIndex();
        jumpToIndex(targetIndex);
    } else if (!moved) {
        stopScrollToIndex();
        bounceBack();
    }
}

void ORV_CenterHorizontalListView::stopScrollToIndex() {
    isScrollingToIndex = false;
    scrollSpeed = 0;
    unschedule(&ORV_ListView::updateScrollToIndex);
    if (isBouncing && bouncingItem_) dropBounce(bouncingItem_);
}

void ORV_CenterHorizontalListView::changePage(int n) {
    if (items->empty()) return;
    const float w = items->first()->getWidth();
    startAutoScroll(n * w, n > 1 ? -6 * w / 25 : -n * w / 25);
}

void ORV_CenterHorizontalListView::scrollToPoint(float distance) { startAutoScroll(distance, -distance / 15); }

void ORV_CenterHorizontalListView::startAutoScroll(float remaining, float step) {
    autoScrollRemaining = remaining;
    autoScrollStep = step;
    autoScrollFrames = 0;
    isAutoScrolling = true;
    schedule(&ORV_CenterHorizontalListView::updateScrollToPoint);
}

// A step of zero would never use up the distance: it ends the paging at once.
void ORV_CenterHorizontalListView::updateScrollToPoint(float) {
    if (autoScrollStep != 0) {
        move(autoScrollStep, 0);
        autoScrollRemaining += autoScrollStep;
        ++autoScrollFrames;
    }
    const bool done = autoScrollStep == 0 || (autoScrollStep < 0 && autoScrollRemaining <= 0) ||
                      (autoScrollStep > 0 && autoScrollRemaining >= 0);
    if (!done) return;
    isAutoScrolling = false;
    unschedule(&ORV_CenterHorizontalListView::updateScrollToPoint);
    bounceBack();
}
