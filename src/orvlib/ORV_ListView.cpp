#include "orvlib/ORV_ListView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/render/clip_node.h"
#include "engine/render/renderer.h"
#include "engine/scene/action.h"
#include "orvlib/ORV_Function.h"

using namespace ve;

namespace {

constexpr int kBounceActionTag = 0x4f52;  // the bounce animation on a row

}  // namespace

ORV_ListView::ORV_ListView() {
    items = Array<ORV_ListViewItem>::create();
    reusePool = Array<ORV_ListViewItem>::create();
    items->retain();
    reusePool->retain();
    emptyLabel = Label::create("--- empty ---", "Arial", 20);
    emptyLabel->setVisible(false);
    addChild(emptyLabel);
    jumpDelegate = this;
    setTouchEnabled(true);
}

ORV_ListView::~ORV_ListView() {
    log("listview di release ");
    log("node count : %zu", items->count());
    log("reuse node count : %zu", reusePool->count());
    if (bouncingItem_) bouncingItem_->stopActionByTag(kBounceActionTag);
    items->release();
    reusePool->release();
}

ORV_ListView* ORV_ListView::create() { return makeAutoreleased<ORV_ListView>(); }

// ---- geometry

float ORV_ListView::depthOf(ORV_ListViewItem* item) const {
    return isHorizontal ? item->getPositionX() : -item->getPositionY();
}

float ORV_ListView::extentOf(ORV_ListViewItem* item) const {
    return isHorizontal ? item->getWidth() : item->getHeight();
}

float ORV_ListView::coverStart(ORV_ListViewItem* item) const { return depthOf(item) - leadOf(item); }
float ORV_ListView::coverEnd(ORV_ListViewItem* item) const { return coverStart(item) + extentOf(item); }

float ORV_ListView::viewStart() const { return isHorizontal ? viewRect.minX() : -viewRect.maxY(); }
float ORV_ListView::viewEnd() const { return isHorizontal ? viewRect.maxX() : -viewRect.minY(); }

float ORV_ListView::crossPosition() const { return isHorizontal ? viewRect.minY() : viewRect.minX(); }

Point ORV_ListView::pointAt(float depth) const {
    return isHorizontal ? Point(depth, crossPosition()) : Point(crossPosition(), -depth);
}

void ORV_ListView::place(ORV_ListViewItem* item, float depth) { item->setPosition(pointAt(depth)); }

bool ORV_ListView::isItemOutOfSight(ORV_ListViewItem* item) { return isBeyondStart(item) || isBeyondEnd(item); }

bool ORV_ListView::isBeyondStart(ORV_ListViewItem* item) {
    return item->getPositionY() - item->getHeight() > viewRect.maxY();
}

bool ORV_ListView::isBeyondEnd(ORV_ListViewItem* item) { return item->getPositionY() < viewRect.minY(); }

bool ORV_ListView::wantsItemBefore(ORV_ListViewItem* first) {
    return first->getPositionY() <= viewRect.maxY() + kAddAhead;
}

bool ORV_ListView::wantsItemAfter(ORV_ListViewItem* last) {
    return last->getPositionY() - last->getHeight() >= viewRect.minY();
}

bool ORV_ListView::isTouchInArea(Point point) {
    Point p = convertToNodeSpace(point);
    return p.x > viewRect.minX() && p.x < viewRect.maxX() && p.y > viewRect.minY() && p.y < viewRect.maxY();
}

// ---- rows

unsigned int ORV_ListView::itemCount() { return dataSource ? dataSource->numberOfItems(this) : 0; }

ORV_ListViewItem* ORV_ListView::acquireItem(int index) {
    if (!dataSource || index < 0) return nullptr;
    ORV_ListViewItem* item = dataSource->itemForIndex(this, static_cast<unsigned int>(index));
    if (!item) return nullptr;
    // A source that keeps its own rows may hand back one that waits in the pool.
    reusePool->remove(item);
    item->index = index;
    item->setVisible(true);
    if (!item->isInList) {
        item->itemId = nextItemId++;
        item->isInList = true;
        addChild(item);
    }
    return item;
}

void ORV_ListView::layoutItem(ORV_ListViewItem* item) {
    item->scale = zoomScale;
    if (isHorizontal) item->height = viewRect.size.height;
    else item->width = viewRect.size.width;
    item->invalidate();
}

ORV_ListViewItem* ORV_ListView::fetchItem(int index) {
    ORV_ListViewItem* item = acquireItem(index);
    if (item) layoutItem(item);
    return item;
}

ORV_ListViewItem* ORV_ListView::getReuseNode() {
    ORV_ListViewItem* item = reusePool->first();
    if (!item) return nullptr;
    RefPtr<ORV_ListViewItem> keep(item);
    reusePool->removeAt(0);
    item->setVisible(true);
    return item;
}

void ORV_ListView::dropBounce(ORV_ListViewItem* item) {
    if (!isBouncing || item != bouncingItem_) return;
    item->stopActionByTag(kBounceActionTag);
    bouncingItem_ = nullptr;
    isBouncing = false;
    unscheduleUpdate();
}

void ORV_ListView::poolItem(ORV_ListViewItem* item) {
    dropBounce(item);
    item->setVisible(false);
    reusePool->push(item);
    item->removeFromListView();
}

void ORV_ListView::removeItemAt(size_t position) {
    RefPtr<ORV_ListViewItem> item(items->at(position));
    if (!item) return;
    items->removeAt(position);
    poolItem(item.get());
}

void ORV_ListView::clearItems() {
    while (!items->empty()) removeItemAt(0);
}

int ORV_ListView::previousIndex(int index, bool wrap) {
    int n = static_cast<int>(itemCount());
    if (n == 0 || index > n) return -1;
    if (index - 1 >= 0) return index - 1;
    return wrap && isLooping ? n - 1 : -1;
}

int ORV_ListView::nextIndex(int index, bool wrap) {
    int n = static_cast<int>(itemCount());
    if (n == 0 || index < -1) return -1;
    if (index + 1 < n) return index + 1;
    return wrap && isLooping ? 0 : -1;
}

int ORV_ListView::startIndex(int index) {
    int n = static_cast<int>(itemCount());
    if (n == 0) return 0;
    if (isLooping) return ((index % n) + n) % n;
    return std::clamp(index, 0, n - 1);
}

bool ORV_ListView::addItemBefore(bool wrap) {
    ORV_ListViewItem* first = items->first();
    int i = first ? previousIndex(first->index, wrap) : -1;
    ORV_ListViewItem* item = i >= 0 ? fetchItem(i) : nullptr;
    if (!item) return false;
    place(item, depthOf(first) - extentOf(item));
    items->insert(0, item);
    return true;
}

bool ORV_ListView::addItemAfter(bool wrap) {
    ORV_ListViewItem* last = items->last();
    int i = last ? nextIndex(last->index, wrap) : -1;
    ORV_ListViewItem* item = i >= 0 ? fetchItem(i) : nullptr;
    if (!item) return false;
    place(item, depthOf(last) + extentOf(last));
    items->push(item);
    return true;
}

// Rows without extent never fill the view: a run of them as long as the data ends
// the filling, so that a looping list of empty rows cannot spin.
void ORV_ListView::fillAfter(bool wrap) {
    unsigned flat = 0, n = itemCount();
    while (!items->empty() && coverEnd(items->last()) <= viewEnd()) {
        if (!addItemAfter(wrap)) break;
        flat = extentOf(items->last()) > 0 ? 0 : flat + 1;
        if (flat > n) break;
    }
}

void ORV_ListView::fillBefore(bool wrap) {
    unsigned flat = 0, n = itemCount();
    while (!items->empty() && coverStart(items->first()) >= viewStart()) {
        if (!addItemBefore(wrap)) break;
        flat = extentOf(items->first()) > 0 ? 0 : flat + 1;
        if (flat > n) break;
    }
}

void ORV_ListView::restackAfter(size_t position) {
    for (size_t k = position + 1; k < items->count(); ++k) {
        ORV_ListViewItem* prev = items->at(k - 1);
        place(items->at(k), depthOf(prev) + extentOf(prev));
    }
}

void ORV_ListView::restackBefore(size_t position) {
    for (size_t k = position; k-- > 0;) {
        ORV_ListViewItem* row = items->at(k);
        place(row, depthOf(items->at(k + 1)) - extentOf(row));
    }
}

void ORV_ListView::restackAround(ORV_ListViewItem* anchor) {
    int at = items->indexOf(anchor);
    if (at < 0) return;
    restackBefore(static_cast<size_t>(at));
    restackAfter(static_cast<size_t>(at));
}

bool ORV_ListView::isDataStart(ORV_ListViewItem* item) { return !isLooping && item->index <= 0; }

// A move that brings in rows not yet in view (earlier ones while the first row is not
// the first of the data, later ones likewise) is never refused: so a list that was
// jumped near its end, with its last row high in the view, can be pulled back down.
bool ORV_ListView::rangeRefuses(bool startPassed, bool endPassed, bool towardStart) {
    ORV_ListViewItem* first = items->first();
    ORV_ListViewItem* last = items->last();
    if (startPassed && isDataStart(first) && (towardStart || isDataEnd(last))) return true;
    return endPassed && isDataEnd(last) && (!towardStart || isDataStart(first));
}

bool ORV_ListView::isDataEnd(ORV_ListViewItem* item) {
    return !isLooping && item->index >= static_cast<int>(itemCount()) - 1;
}

void ORV_ListView::showEmptyLabel(bool on) {
    emptyLabel->setVisible(on);
    if (on) emptyLabel->setPosition(viewRect.midX(), viewRect.midY());
}

ORV_ListViewItem* ORV_ListView::firstVisibleItem() {
    for (ORV_ListViewItem* item : *items)
        if (coverEnd(item) > viewStart()) return item;
    return items->first();
}

ORV_ListViewItem* ORV_ListView::findItem(int index) {
    for (ORV_ListViewItem* item : *items)
        if (item->index == index) return item;
    return nullptr;
}

float ORV_ListView::totalExtent() const {
    float total = 0;
    for (ORV_ListViewItem* item : *items) total += extentOf(item);
    return total;
}

void ORV_ListView::fillToCover() {
    while (!items->empty() && !isDataStart(items->first()) && totalExtent() < viewEnd() - viewStart() &&
           addItemBefore(false)) {
    }
}

float ORV_ListView::getVisibleNodeHeight() {
    float h = 0;
    for (ORV_ListViewItem* item : *items) h += item->getHeight();
    return h;
}

// ---- building and recycling

void ORV_ListView::createAroundFirstIndex(const std::function<Point(ORV_ListViewItem*)>& placeFirst) {
    if (!items->empty()) return;
    if (itemCount() == 0) { showEmptyLabel(true); return; }
    showEmptyLabel(false);
    firstIndex = startIndex(firstIndex);
    ORV_ListViewItem* item = fetchItem(firstIndex);
    if (!item) return;
    item->setPosition(placeFirst(item));
    items->push(item);
    fillAfter(true);
    fillBefore(true);
    if (delegate) delegate->firstItemIndex(this, firstIndex);
}

void ORV_ListView::followAround(ORV_ListViewItem* centre) {
    if (isBouncing && bouncingItem_) centre = bouncingItem_;
    if (!centre) return;
    restackAround(centre);
    updateContent();
}

void ORV_ListView::firstCreate() {
    if (itemCount() == 0) { showEmptyLabel(true); return; }
    showEmptyLabel(false);
    firstIndex = startIndex(firstIndex);
    ORV_ListViewItem* item = fetchItem(firstIndex);
    if (!item) return;
    place(item, viewStart());
    items->push(item);
    fillAfter(true);
    if (delegate) delegate->firstItemIndex(this, firstIndex);
}

// Each end is settled in turn. One step removes a row that has left the view there and adds
// one where the view needs it; steps repeat while they only remove or only add, so
// that content moving more than a row per frame keeps the view filled. A step that
// both removes and adds has swapped the row waiting just outside the view, and ends.
// The last row left is kept even out of sight: it holds the list's place, and the
// other end grows from it.
void ORV_ListView::updateContent() {
    if (items->empty()) { firstCreate(); return; }
    for (size_t guard = items->count() + itemCount() + 2; guard-- > 0;) {
        bool removed = false, added = false;
        if (items->count() > 1 && isBeyondStart(items->first())) { removeItemAt(0); removed = true; }
        if (wantsItemBefore(items->first())) added = addItemBefore(true);
        if (removed == added) break;
    }
    if (delegate) delegate->firstItemIndex(this, firstVisibleItem()->index);
    for (size_t guard = items->count() + itemCount() + 2; guard-- > 0;) {
        bool removed = false, added = false;
        if (items->count() > 1 && isBeyondEnd(items->last())) { removeItemAt(items->count() - 1); removed = true; }
        if (wantsItemAfter(items->last())) added = addItemAfter(true);
        if (removed == added) break;
    }
}

void ORV_ListView::resetListView() {
    const unsigned int n = itemCount();
    showEmptyLabel(n == 0);
    if (items->empty()) { updateContent(); return; }
    ORV_ListViewItem* first = items->first();
    const float depth = depthOf(first);
    const int index = first->index;
    clearItems();
    if (n == 0) return;
    ORV_ListViewItem* item = fetchItem(startIndex(index));
    if (!item) return;
    place(item, depth);
    items->push(item);
    fillAfter(false);
    if (delegate) delegate->firstItemIndex(this, item->index);
    fillToCover();
    bounceBack();
}

void ORV_ListView::recreateListViewData() {
    clearItems();
    firstCreate();
}

void ORV_ListView::jumpToIndex(int index) {
    clearItems();
    firstIndex = index;
    firstCreate();
    fillToCover();
    bounceBack();
}

void ORV_ListView::invalidate() {
    if (items->empty()) { updateContent(); return; }
    const float depth = depthOf(items->first());
    const int n = static_cast<int>(itemCount());
    for (size_t k = 0; k < items->count(); ++k) {
        RefPtr<ORV_ListViewItem> old(items->at(k));
        if (old->index < 0 || old->index >= n) continue;
        ORV_ListViewItem* fresh = acquireItem(old->index);
        if (!fresh || fresh == old.get()) continue;
        items->removeAt(k);
        items->insert(k, fresh);
        poolItem(old.get());
    }
    for (ORV_ListViewItem* item : *items) layoutItem(item);
    place(items->first(), depth);
    restackAfter(0);
    updateContent();
}

// ---- motion

bool ORV_ListView::checkOutOfRange(float dx, float dy) {
    if (items->empty()) return true;
    ORV_ListViewItem* first = items->first();
    ORV_ListViewItem* last = items->last();
    const float lastBottom = last->getPositionY() - last->getHeight();
    return rangeRefuses(first->getPositionY() + dy < viewRect.maxY() - kRangeLimit,
                        lastBottom + dy > viewRect.minY() + kRangeLimit, dy < 0);
}

bool ORV_ListView::move(float dx, float dy) {
    if (items->empty()) return true;
    if (checkOutOfRange(dx, dy)) return false;
    ORV_ListViewItem* first = items->first();
    first->setPosition(first->getPosition() + Vec2(dx, dy));
    refreshLastPosition();
    updateContent();
    updateScrollBar();
    return true;
}

bool ORV_ListView::scrollRows(float rows, float rowHeight) {
    bool moved = false;
    const float sign = rows < 0 ? -1.0f : 1.0f;
    for (float left = std::fabs(rows) * rowHeight; left > 0.5f;) {
        float step = std::min(left, rowHeight);
        while (step >= 1 && !move(0, sign * step)) step /= 2;  // the last part of the way to an end
        if (step < 1) break;
        moved = true;
        left -= step;
    }
    bounceBack();
    return moved;
}

bool ORV_ListView::scrollAlong(float amount) { return isHorizontal ? move(-amount, 0) : move(0, amount); }

void ORV_ListView::refreshLastPosition() { restackAfter(0); }
void ORV_ListView::followFirstItem() { restackAfter(0); }

void ORV_ListView::followLastItem() {
    if (!items->empty()) restackBefore(items->count() - 1);
}

void ORV_ListView::performScroll(int direction, float speed) {
    scrollDirection = direction;
    scrollSpeed = speed;
    isInertiaScrolling = true;
    schedule(&ORV_ListView::updateScroll);
}

void ORV_ListView::updateScroll(float) {
    const float step = kGlideStep * scrollSpeed * static_cast<float>(scrollDirection);
    bool moved = isHorizontal ? move(step, 0) : move(0, step);
    if (!moved) { stopGlide(); return; }
    scrollSpeed /= kGlideDecay;
    if (scrollSpeed < 0.01f) stopGlide();
}

void ORV_ListView::stopGlide() {
    scrollSpeed = 0;
    isInertiaScrolling = false;
    unschedule(&ORV_ListView::updateScroll);
    bounceBack();
}

void ORV_ListView::startBounce(ORV_ListViewItem* item, Point target, int direction, BounceHold hold) {
    isBouncing = true;
    bounceDirection = direction;
    bounceHold_ = hold;
    bouncingItem_ = item;
    Action* a = Sequence::create(EaseBackOut::create(MoveTo::create(kBounceSeconds, target)),
                                 CallFunc::create([this] { endModifier(); }));
    a->setTag(kBounceActionTag);
    item->runAction(a);
    scheduleUpdate();
}

void ORV_ListView::bounceBack() {
    if (isBouncing || items->empty()) return;
    ORV_ListViewItem* first = items->first();
    ORV_ListViewItem* last = items->last();
    if (depthOf(first) > viewStart()) {
        startBounce(first, pointAt(viewStart()), firstRowBounceDirection(), BounceHold::First);
    } else if (depthOf(last) + extentOf(last) < viewEnd()) {
        // Rows that end short of the view sit from its start edge, but only when they
        // are all the rows there are: otherwise the last row goes to the end edge.
        const float total = totalExtent();
        float depth = isDataStart(first) && total < viewEnd() - viewStart() ? viewStart() + total - extentOf(last)
                                                                             : viewEnd() - extentOf(last);
        startBounce(last, pointAt(depth), -firstRowBounceDirection(), BounceHold::Last);
    }
}

void ORV_ListView::followBounce() {
    switch (bounceHold_) {
        case BounceHold::First: followFirstItem(); break;
        case BounceHold::Last: followLastItem(); break;
        case BounceHold::Around: restackAround(bouncingItem_); break;
    }
    updateContent();
}

void ORV_ListView::update(float) {
    if (isBouncing) followBounce();
}

// The scheduler runs before the actions in a frame, so the last restack of the bounce
// is done here, once the animated row has reached its place.
void ORV_ListView::endModifier() {
    const bool wasBouncing = isBouncing;
    isBouncing = false;
    unscheduleUpdate();
    if (wasBouncing) followBounce();
    bouncingItem_ = nullptr;
}

void ORV_ListView::scrollToIndex(int index) {
    if (index < 0 || index >= static_cast<int>(itemCount()) || items->empty()) return;
    if (isInertiaScrolling) {
        isInertiaScrolling = false;
        unschedule(&ORV_ListView::updateScroll);
    }
    targetIndex = index;
    scrollSpeed = static_cast<float>(index - firstVisibleItem()->index);
    isScrollingToIndex = true;
    if (scrollSpeed == 0) { finishScrollToIndex(findItem(index) != nullptr); return; }
    schedule(&ORV_ListView::updateScrollToIndex);
}

// Each frame the content moves by scrollSpeed. The glide ends when the target row has
// come to the view's start edge (it is then put exactly there), or when the range
// limit refuses the move because the target lies too near the end to become the first
// row; either way the list then springs into place.
void ORV_ListView::updateScrollToIndex(float) {
    bool moved = scrollAlong(scrollSpeed);
    ORV_ListViewItem* target = findItem(targetIndex);
    bool reached = target && (scrollSpeed > 0 ? depthOf(target) <= viewStart() : depthOf(target) >= viewStart());
    if (reached || !moved) finishScrollToIndex(reached);
}

void ORV_ListView::finishScrollToIndex(bool reached) {
    isScrollingToIndex = false;
    scrollSpeed = 0;
    unschedule(&ORV_ListView::updateScrollToIndex);
    if (ORV_ListViewItem* target = reached ? findItem(targetIndex) : nullptr) {
        place(target, viewStart());
        restackAround(target);
        updateContent();
    }
    bounceBack();
}

// ---- jump box

void ORV_ListView::startJumpTimer() {
    isJumpPending = true;
    jumpTimer = 0;
    schedule(&ORV_ListView::getJumpScrollTime);
}

void ORV_ListView::stopJumpTimer() {
    isJumpPending = false;
    isJumpScrolling = false;
    jumpTimer = 0;
    unschedule(&ORV_ListView::getJumpScrollTime);
}

void ORV_ListView::getJumpScrollTime(float dt) {
    jumpTimer += dt;
    if (isJumpPending) {
        if (jumpTimer < 1.0f) return;
        isJumpPending = false;
        isJumpScrolling = true;
        jumpTimer = 0;
        jumpInterval = 1.0f;
        jumpDirection_ = 0;
        jumpIndex = items->empty() ? 0 : firstVisibleItem()->index;
        if (jumpDelegate) jumpDelegate->showJumpBox(this);
        return;
    }
    if (!isJumpScrolling) { stopJumpTimer(); return; }
    if (jumpTimer < jumpInterval || jumpDirection_ == 0) return;
    jumpTimer = 0;
    const int last = std::max(0, static_cast<int>(itemCount()) - 1);
    // Vertical lists count down the rows as the finger goes down; horizontal ones
    // count up as it goes left.
    const int step = isHorizontal ? jumpDirection_ : -jumpDirection_;
    jumpIndex = std::clamp(jumpIndex + step, 0, last);
    if (jumpDelegate) jumpDelegate->jumpTo(this, jumpIndex);
}

void ORV_ListView::showJumpBox(ORV_ListView*) {
    if (!jumpBox) return;
    jumpBox->setPosition(viewRect.midX(), viewRect.midY());
    jumpBox->setVisible(true);
}

void ORV_ListView::jumpTo(ORV_ListView*, int index) {
    if (jumpLabel) jumpLabel->setString(std::to_string(index));
}

void ORV_ListView::hideJumpBox(ORV_ListView*, int index) {
    if (jumpBox) jumpBox->setVisible(false);
    jumpToIndex(index);
}

// ---- zoom

void ORV_ListView::tellChildToStartZooming() {
    for (ORV_ListViewItem* item : *items) item->startZooming();
}

void ORV_ListView::tellChildToZooming() {
    for (ORV_ListViewItem* item : *items) item->zooming();
}

void ORV_ListView::tellChildToEndZooming() {
    for (ORV_ListViewItem* item : *items) item->endZooming();
}

void ORV_ListView::zoomStep(Touch* a, Touch* b) {
    if (!isZooming) {
        if (!isHorizontal) {
            tellChildToStartZooming();
            if (delegate) delegate->listViewStartZoom(this);
        }
        isZooming = true;
    }
    Vec2 a0 = a->previousLocation(), a1 = a->location(), b0 = b->previousLocation(), b1 = b->location();
    bool opposite = (a1.x - a0.x) * (b1.x - b0.x) < 0 || (a1.y - a0.y) * (b1.y - b0.y) < 0;
    if (!opposite) return;
    auto distance = [this](Vec2 p, Vec2 q) {
        Vec2 d = p - q;
        if (isHorizontal) d = Vec2(std::trunc(d.x), std::trunc(d.y));
        return d.length();
    };
    const float delta = (distance(a1, b1) - distance(a0, b0)) / 400.0f;
    zoomScale = std::clamp(zoomScale + delta, 0.3f, 1.5f);
    if (delegate) delegate->listViewZoom(this, delta);
    if (isHorizontal) {
        if (!delegate) invalidate();
        return;
    }
    tellChildToZooming();
    invalidate();
}

void ORV_ListView::endZoom() {
    isZooming = false;
    if (isHorizontal) return;
    if (delegate) delegate->listViewEndZoom(this);
    tellChildToEndZooming();
}

// ---- scroll indicator

void ORV_ListView::setScrollBarEnable(bool on) {
    if (!on || isHorizontal) {  // horizontal lists have no indicator
        if (scrollBar) scrollBar->removeFromParent(true);
        scrollBar = nullptr;
        scrollBarEnabled = false;
        return;
    }
    if (!scrollBar && itemCount() > 0) {
        const float h = viewRect.size.height;
        scrollBar = LayerColor::create(Color4B(50, 120, 123, 255), 5, h / 2);
        scrollBar->ignoreAnchorPointForPosition(false);
        scrollBar->setAnchorPoint({1, 1});
        scrollBar->setOpacity(0);
        addChild(scrollBar, 100);
    }
    scrollBarEnabled = scrollBar != nullptr;
    updateScrollBar();
}

// The indicator hangs from the view's top right corner; for a single row taller than
// the view it slides down by half the view as the row scrolls through.
void ORV_ListView::updateScrollBar() {
    if (!scrollBarEnabled || !scrollBar) return;
    const float h = viewRect.size.height;
    float y = h / 2;
    ORV_ListViewItem* last = items->last();
    if (last && last->getHeight() > h) {
        const float range = last->getHeight() - h;
        const float m = std::max(0.0f, std::min(range, last->getPositionY() - viewRect.maxY()));
        y = h / 2 - (h / 2) * m / range;
    }
    scrollBar->setPosition(viewRect.midX() + viewRect.size.width / 2 - 7, viewRect.midY() + y);
}

// ---- drawing

void ORV_ListView::visit(Renderer& renderer, const AffineTransform& parentToPixels, uint8_t parentOpacity) {
    if (!visible_ || !clipEnabled) { Layer::visit(renderer, parentToPixels, parentOpacity); return; }
    AffineTransform worldToPixels = parent_ ? parentToPixels.after(parent_->worldToNodeTransform()) : parentToPixels;
    renderer.pushClip(clipRectFor(worldToPixels, viewRect));
    Layer::visit(renderer, parentToPixels, parentOpacity);
    renderer.popClip();
}

// ---- touches

float ORV_ListView::dragDistance(Point now) const {
    return isHorizontal ? touchBeganPoint.x - now.x : now.y - touchBeganPoint.y;
}

void ORV_ListView::tapRows(Point point) {
    RefPtr<ORV_ListViewItem> hit;
    for (ORV_ListViewItem* item : *items) {
        if (item->isClicked(point)) { hit = item; break; }
    }
    if (!hit || !delegate) return;
    delegate->listItemClicked(this, hit.get());
    delegate->listItemClickedWithPoint(this, hit.get(), point);
}

// A touch of 1 to 200 ms is a fling: speed |d| / ms, capped; the content follows the
// finger up (+1) or down (-1).
bool ORV_ListView::flingAt(float distance, int ms) {
    if (ms < 1 || ms > 200) return false;
    performScroll(distance < 0 ? -1 : 1, std::min(std::fabs(distance) / static_cast<float>(ms), kMaxFlingSpeed));
    return true;
}

void ORV_ListView::onTouchesBegan(const TouchList& touches) {
    if (touches.empty()) return;
    if (scrollBarEnabled && scrollBar) {
        scrollBar->stopAllActions();
        scrollBar->runAction(FadeTo::create(0.2f, 255));
    }
    if (isScrollingToIndex) return;
    if (isInertiaScrolling) stopGlide();
    if (touches.size() != 1) return;
    const Point p = touches[0]->location();
    touchBeganPoint = p;
    touchBeganTime = ORV_Function::getMilisecond();
    if (jumpEnabled && !isJumpPending && !isJumpScrolling) startJumpTimer();
    touchBeganInArea = isTouchInArea(p);
}

void ORV_ListView::onTouchesMoved(const TouchList& touches) {
    if (touches.empty() || isScrollingToIndex) return;
    if (touches.size() >= 2 && zoomEnabled) { zoomStep(touches[0], touches[1]); return; }
    if (isZooming) return;
    Touch* t = touches[0];
    const Point p = t->location();
    if (isJumpPending) {
        bool moved = isHorizontal ? t->delta() != Vec2() : p.distance(touchBeganPoint) > 20;
        if (moved) stopJumpTimer();
    }
    if (isJumpScrolling) {
        const float d = dragDistance(p);
        jumpDirection_ = d < 0 ? -1 : d > 0 ? 1 : 0;
        jumpInterval = d == 0 ? 1.0f : 1.0f / std::fabs(d / 20.0f);
        return;
    }
    if (isTouchInArea(p)) {
        Vec2 step = p - t->previousLocation();
        if (isHorizontal) move(step.x, 0);
        else move(0, step.y);
    } else if (touchBeganInArea) {
        bounceBack();
    }
}

void ORV_ListView::onTouchesCancelled(const TouchList&) {
    if (isJumpScrolling && jumpBox) jumpBox->setVisible(false);
    stopJumpTimer();
    if (isZooming) endZoom();
    touchBeganInArea = false;
    if (!isScrollingToIndex && !isInertiaScrolling) bounceBack();
}

void ORV_ListView::onTouchesEnded(const TouchList& touches) {
    if (touches.empty()) return;
    if (scrollBarEnabled && scrollBar) {
        scrollBar->stopAllActions();
        scrollBar->runAction(Sequence::create(DelayTime::create(1.0f), FadeOut::create(0.5f)));
    }
    const Point p = touches[0]->location();
    if (isJumpPending) stopJumpTimer();
    if (isJumpScrolling) {
        stopJumpTimer();
        if (jumpDelegate) jumpDelegate->hideJumpBox(this, jumpIndex);
        return;
    }
    if (isScrollingToIndex) return;
    if (isZooming) { endZoom(); return; }
    if (isTouchInArea(p)) {
        const float d = dragDistance(p);
        if (std::fabs(d) < tapThreshold_) {
            tapRows(p);
            bounceBack();
        } else if (!flingAt(d, ORV_Function::getMilisecond() - touchBeganTime)) {
            bounceBack();
        }
    }
    touchBeganInArea = false;
}
