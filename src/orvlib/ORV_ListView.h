#pragma once
// The in-house vertical scrolling list.
//
// Rows come from a data source and only the rows in view exist as visible children;
// a row that leaves the view waits hidden in the pool until the data source takes it
// back through getReuseNode(). The list scrolls under one finger, glides after a
// fling (a per-frame step that slows by 1.02 each frame), may be pulled at most 50
// points past either end and springs back (0.2 s, back-out ease), zooms its rows with
// two fingers when zoomEnabled, and offers a long-press jump box when jumpEnabled.
//
// Geometry: the list is a layer at its parent's origin; viewRect is the visible area
// in the list's coordinates, set by the owner. A row's position is its top-left
// corner and its content hangs below it; rows are stacked without gaps. Drawing is
// clipped to viewRect taken as world points (the list being at the world origin), so
// a list that rides inside a moving page keeps the screen area it was given.
//
// Touch timing is read from the millisecond clock of the host bridge, which follows
// the engine's clock (pinned and stepped by the frames in headless runs).
#include <functional>

#include "engine/base/array.h"
#include "engine/render/label.h"
#include "engine/scene/layer.h"
#include "orvlib/ORV_ListViewItem.h"
#include "orvlib/ORV_ListViewProtocols.h"

class ORV_ListView : public ve::Layer, public ORV_ListViewJumpDelegate {
public:
    ORV_ListView();
    ~ORV_ListView() override;
    static ORV_ListView* create();
    const char* typeName() const override { return "ORV_ListView"; }

    // Creates the rows on first use, then recycles and adds rows at both ends.
    virtual void updateContent();
    // Fills the view from firstIndex down (the empty label when there are no rows).
    virtual void firstCreate();
    // The glide, once per frame.
    virtual void updateScroll(float dt);
    // The end of a bounce.
    virtual void endModifier();
    // Restacks the rows after the first (each below its predecessor).
    virtual void followFirstItem();
    // Restacks the rows before the last (each above its successor).
    virtual void followLastItem();
    // Restacks the rows after the first, each directly below its predecessor.
    virtual void refreshLastPosition();
    // Moves the content; false (and no movement) when the move would pass the range limit.
    virtual bool move(float dx, float dy);
    // Asks the data source again for every row in view and lays them out afresh.
    virtual void invalidate();
    virtual bool checkOutOfRange(float dx, float dy);
    virtual bool isItemOutOfSight(ORV_ListViewItem* item);
    // Strictly inside viewRect (the world point taken in the list's coordinates).
    virtual bool isTouchInArea(ve::Point point);
    virtual void setDelegate(ORV_ListViewDelegate* d) { delegate = d; }
    virtual void setDataSource(ORV_ListViewDataSource* d) { dataSource = d; }
    virtual void setJumpDelegate(ORV_ListViewJumpDelegate* d) { jumpDelegate = d; }
    // Scrolls by `rows` rows of `rowHeight` (positive: towards later rows), for the wheel
    // and the keys: row by row up to an end (the last part of a row there too), then
    // settles within the ends. False when it could not move at all.
    bool scrollRows(float rows, float rowHeight);
    // Glides until the row of the index is the first in view (docs/lists.md gives
    // the stopping rule near the end of the list). Touches are ignored meanwhile.
    virtual void scrollToIndex(int index);
    virtual void updateScrollToIndex(float dt);
    // Recreates the rows from the index (kept within the rows) and springs into place;
    // an index near the end shows the last rows with the last one on the bottom edge.
    virtual void jumpToIndex(int index);
    virtual void bounceBack();
    // Rebuilds the rows in view from the data source, keeping the first row's index
    // and position.
    virtual void resetListView();
    // Sum of the heights of the rows in view.
    virtual float getVisibleNodeHeight();
    // The long-press timer of the jump box, once per frame while a finger is held.
    virtual void getJumpScrollTime(float dt);
    // Starts the glide: direction +1 or -1, speed in units of 50 points per frame.
    virtual void performScroll(int direction, float speed);
    // The default jump box: shows jumpBox centred in the view, shows the index in
    // jumpLabel, and on release hides the box and jumps to the index.
    void showJumpBox(ORV_ListView* list) override;
    void hideJumpBox(ORV_ListView* list, int index) override;
    void jumpTo(ORV_ListView* list, int index) override;
    virtual void tellChildToStartZooming();
    virtual void tellChildToZooming();
    virtual void tellChildToEndZooming();
    // Sends every row in view to the pool and recreates the rows from firstIndex.
    virtual void recreateListViewData();

    // The first row of the pool, made visible; null when the pool is empty.
    ORV_ListViewItem* getReuseNode();
    // The first row in items that shows a part of itself below the view's top (right of
    // its left) edge, or the first row when none does.
    ORV_ListViewItem* firstVisibleItem();
    // Creates (when the data source has rows) or drops the scroll indicator.
    void setScrollBarEnable(bool on);

    void update(float dt) override;
    void visit(ve::Renderer& renderer, const ve::AffineTransform& parentToPixels, uint8_t parentOpacity) override;
    void onTouchesBegan(const ve::TouchList& touches) override;
    void onTouchesMoved(const ve::TouchList& touches) override;
    void onTouchesEnded(const ve::TouchList& touches) override;
    // A gesture the platform took away (the window lost focus): a pending or open jump
    // box and a zoom end, and the content springs back into place; nothing is tapped or
    // flung.
    void onTouchesCancelled(const ve::TouchList& touches) override;

    float zoomScale = 1.0f;
    int touchBeganTime = 0;
    float scrollSpeed = 0;
    int scrollDirection = 0;
    bool isInertiaScrolling = false;
    bool isScrollingToIndex = false;
    bool isBouncing = false;
    bool isZooming = false;
    int targetIndex = 0;
    int firstIndex = 0;
    float jumpTimer = 0;
    float jumpInterval = 1;
    int jumpIndex = 0;
    bool isJumpScrolling = false;
    bool isJumpPending = false;
    bool isLooping = false;
    int nextItemId = 0;
    ve::Point touchBeganPoint;
    ve::Array<ORV_ListViewItem>* items = nullptr;      // in view, in display order
    ve::Array<ORV_ListViewItem>* reusePool = nullptr;  // hidden, ready for reuse
    ve::Rect viewRect;
    ve::Node* jumpBox = nullptr;      // supplied by the owner
    ve::Label* jumpLabel = nullptr;   // supplied by the owner
    ve::Label* emptyLabel = nullptr;
    int bounceDirection = 0;
    bool touchBeganInArea = false;
    bool isHorizontal = false;
    ORV_ListViewDataSource* dataSource = nullptr;
    ORV_ListViewDelegate* delegate = nullptr;
    ORV_ListViewJumpDelegate* jumpDelegate = nullptr;
    bool jumpEnabled = false;
    bool zoomEnabled = false;
    bool clipEnabled = true;
    ve::LayerColor* scrollBar = nullptr;
    bool scrollBarEnabled = false;

    static constexpr float kRangeLimit = 50;     // how far the content may be pulled past an end
    static constexpr float kAddAhead = 30;       // a row is added above this close to the top
    static constexpr float kMaxFlingSpeed = 1.9f;
    static constexpr float kGlideStep = 50;      // points per frame at speed 1
    static constexpr float kGlideDecay = 1.02f;  // per frame
    static constexpr float kBounceSeconds = 0.2f;

protected:
    // ---- geometry along the list's axis
    // "Depth" grows in reading order: downward (-y) for vertical lists, rightward (x)
    // for horizontal ones. A row at depth d covers [d - lead, d - lead + extent): rows
    // hang from their position (lead 0) or, as pages, are centred on it.
    float depthOf(ORV_ListViewItem* item) const;
    float extentOf(ORV_ListViewItem* item) const;
    virtual float leadOf(ORV_ListViewItem* item) const { return 0; }
    float coverStart(ORV_ListViewItem* item) const;
    float coverEnd(ORV_ListViewItem* item) const;
    float viewStart() const;  // depth of the view's top (left) edge
    float viewEnd() const;    // depth of the view's bottom (right) edge
    // Where rows sit across the axis: the view's left (vertical) or bottom (horizontal).
    virtual float crossPosition() const;
    ve::Point pointAt(float depth) const;
    void place(ORV_ListViewItem* item, float depth);
    // Whether a row has left the view past its start (top, left) or end edge; a row out
    // of sight is one or the other.
    virtual bool isBeyondStart(ORV_ListViewItem* item);
    virtual bool isBeyondEnd(ORV_ListViewItem* item);
    // Whether a row should be added before the first row or after the last one.
    virtual bool wantsItemBefore(ORV_ListViewItem* first);
    virtual bool wantsItemAfter(ORV_ListViewItem* last);
    // Which end a bounce holds still while it runs (vertical 1 / horizontal -1: the
    // first row; the opposite sign: the last row).
    virtual int firstRowBounceDirection() const { return 1; }

    // ---- rows
    unsigned int itemCount();
    // The row of the index from the data source, taken out of the pool if it was there,
    // visible, with its index, and added as a child on its first visit.
    ORV_ListViewItem* acquireItem(int index);
    // Width (or height for horizontal lists) and zoom scale, then the row's layout.
    void layoutItem(ORV_ListViewItem* item);
    ORV_ListViewItem* fetchItem(int index);
    // Hides the row, puts it into the pool and tells it that it left the view.
    void poolItem(ORV_ListViewItem* item);
    void removeItemAt(size_t position);
    void clearItems();
    // The neighbour index before or after, wrapping when looping; -1 when there is none.
    int previousIndex(int index, bool wrap);
    int nextIndex(int index, bool wrap);
    // A start index within the rows (wrapped when looping, else clamped).
    int startIndex(int index);
    // Adds rows after the last one while the view is not filled (fillAfter) or before
    // the first one while the view's start is not covered (fillBefore).
    void fillAfter(bool wrap);
    void fillBefore(bool wrap);
    // Sum of the extents of the rows in items.
    float totalExtent() const;
    // When the rows end before the view's end edge, the earlier rows are brought in
    // before the first one until the view could be filled (or the data starts), so
    // that the bounce can put the last row on the end edge.
    void fillToCover();
    // Adds one row at either end; false when there is no neighbour.
    bool addItemBefore(bool wrap);
    bool addItemAfter(bool wrap);
    // The centred lists' creation: the row of firstIndex placed by `place` (from its own
    // size), then the rows after and before it until the view is covered.
    void createAroundFirstIndex(const std::function<ve::Point(ORV_ListViewItem*)>& place);
    // The centred lists' restack: around the row the bounce holds, or else the given row.
    void followAround(ORV_ListViewItem* centre);
    // Restacks the rows after (before) the row at the position in items.
    void restackAfter(size_t position);
    void restackBefore(size_t position);
    void restackAround(ORV_ListViewItem* anchor);
    // Whether the row shows the first or the last data index of a list that does not
    // wrap: only there does the range limit hold the content back.
    bool isDataStart(ORV_ListViewItem* item);
    bool isDataEnd(ORV_ListViewItem* item);
    // The range limit: whether the first data row would pass its limit (startPassed) or
    // the last would (endPassed) with a move toward the earlier rows or the later ones.
    bool rangeRefuses(bool startPassed, bool endPassed, bool towardStart);
    void showEmptyLabel(bool on);
    ORV_ListViewItem* findItem(int index);

    // ---- motion
    // Moves the content so that later rows come in (positive) or earlier ones.
    bool scrollAlong(float amount);
    // Animates the row to the target and marks the list bouncing until endModifier.
    enum class BounceHold { First, Last, Around };
    void startBounce(ORV_ListViewItem* item, ve::Point target, int direction, BounceHold hold);
    // Ends the bounce on a row that leaves the view.
    void dropBounce(ORV_ListViewItem* item);
    // The restack of the rows while a bounce runs, then the content update.
    void followBounce();
    // The standard end of a glide: clear it, then bounce.
    void stopGlide();
    void finishScrollToIndex(bool reached);
    void startJumpTimer();
    void stopJumpTimer();
    // The scroll indicator's place for the current content (single tall rows).
    void updateScrollBar();

    // ---- touches
    // The rows hit by a tap: the first row whose isClicked holds is reported.
    virtual void tapRows(ve::Point point);
    // The signed drag distance of a touch on the list's axis.
    float dragDistance(ve::Point now) const;
    void zoomStep(ve::Touch* a, ve::Touch* b);
    void endZoom();
    // Starts a glide when the touch end is a fling; false otherwise.
    virtual bool flingAt(float distance, int milliseconds);

    float tapThreshold_ = 20;
    int jumpDirection_ = 0;
    ORV_ListViewItem* bouncingItem_ = nullptr;  // the row the bounce animates (a child)
    BounceHold bounceHold_ = BounceHold::First;
};
