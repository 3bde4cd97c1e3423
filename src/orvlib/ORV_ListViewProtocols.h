#pragma once
// The interfaces of the in-house lists: the source of rows, the delegates that hear
// of taps, the first row, zooming and centring, the long-press jump box and the
// effect applied to the rows of the centred lists. None of them is owned by a list.
#include "engine/base/array.h"
#include "engine/base/geometry.h"

class ORV_ListView;
class ORV_ListViewItem;

class ORV_ListViewDataSource {
public:
    virtual ~ORV_ListViewDataSource() = default;
    virtual unsigned int numberOfItems(ORV_ListView* list) = 0;
    // A row showing the index: a recycled one from list->getReuseNode() when there is
    // one, else a new row.
    virtual ORV_ListViewItem* itemForIndex(ORV_ListView* list, unsigned int index) = 0;
};

class ORV_ListViewDelegate {
public:
    virtual ~ORV_ListViewDelegate() = default;
    virtual void listItemClicked(ORV_ListView* list, ORV_ListViewItem* item) {}
    virtual void listItemClickedWithPoint(ORV_ListView* list, ORV_ListViewItem* item, ve::Point point) {}
    // The row of the index is now the first in view.
    virtual void firstItemIndex(ORV_ListView* list, int index) {}
    virtual void listViewStartZoom(ORV_ListView* list) {}
    virtual void listViewZoom(ORV_ListView* list, float delta) {}
    virtual void listViewEndZoom(ORV_ListView* list) {}
};

class ORV_CenteredListViewDelegate : public ORV_ListViewDelegate {
public:
    // The row has settled on the centre line (told when it starts settling).
    virtual void centeredListViewItemOnCenter(ORV_ListView* list, ORV_ListViewItem* item) {}
};

class ORV_CenterHorizontalListViewDelegate : public ORV_ListViewDelegate {
public:
    void listItemClicked(ORV_ListView* list, ORV_ListViewItem* item) override {}
    void listItemClickedWithPoint(ORV_ListView* list, ORV_ListViewItem* item, ve::Point point) override {}
    // The page has settled on the centre point (told when it starts settling).
    virtual void centeredListViewItemOnCenter(ORV_ListView* list, ORV_ListViewItem* item) {}
};

class ORV_ListViewJumpDelegate {
public:
    virtual ~ORV_ListViewJumpDelegate() = default;
    virtual void showJumpBox(ORV_ListView* list) {}
    virtual void hideJumpBox(ORV_ListView* list, int index) {}
    virtual void jumpTo(ORV_ListView* list, int index) {}
};

class ORV_CenterEffectDelegate {
public:
    virtual ~ORV_CenterEffectDelegate() = default;
    // Called after every content update of a centred list with the rows in view.
    virtual void applyCenterEffect(ve::Array<ORV_ListViewItem>* visibleItems) {}
};
