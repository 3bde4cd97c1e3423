#include "orvlib/ORV_CenteredListView.h"

using namespace ve;

ORV_CenteredListView* ORV_CenteredListView::create() { return makeAutoreleased<ORV_CenteredListView>(); }

void ORV_CenteredListView::updateContent() {
    ORV_ListView::updateContent();
    if (effectDelegate) effectDelegate->applyCenterEffect(items);
}

void ORV_CenteredListView::firstCreate() {
    createAroundFirstIndex([this](ORV_ListViewItem* item) {
        return Point(crossPosition(), centerPoint.y + item->getHeight() / 2);
    });
}

ORV_ListViewItem* ORV_CenteredListView::getNearCenterItem() {
    for (ORV_ListViewItem* item : *items) {
        const float top = item->getPositionY(), bottom = top - item->getHeight();
        if (top > centerPoint.y && bottom <= centerPoint.y) return item;
    }
    return nullptr;
}

bool ORV_CenteredListView::checkOutOfRange(float, float dy) {
    if (items->empty()) return true;
    ORV_ListViewItem* first = items->first();
    ORV_ListViewItem* last = items->last();
    const float lastBottom = last->getPositionY() - last->getHeight();
    return rangeRefuses(first->getPositionY() + dy < centerPoint.y + kLineMargin,
                        lastBottom + dy > centerPoint.y - kLineMargin, dy < 0);
}

void ORV_CenteredListView::bounceBack() {
    if (isBouncing) return;
    ORV_ListViewItem* centre = getNearCenterItem();
    if (!centre) return;
    RefPtr<ORV_ListViewItem> keep(centre);
    startBounce(centre, Point(centre->getPositionX(), centerPoint.y + centre->getHeight() / 2), 0, BounceHold::Around);
    if (auto* d = dynamic_cast<ORV_CenteredListViewDelegate*>(delegate)) d->centeredListViewItemOnCenter(this, centre);
}

void ORV_CenteredListView::followCenterItem() { followAround(getNearCenterItem()); }

void ORV_CenteredListView::resetListView() {
    clearItems();
    firstIndex = 0;
    firstCreate();
}
