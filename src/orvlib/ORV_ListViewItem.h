#pragma once
// One row of the in-house scrolling lists. The list places a row by its position and
// sets its width (vertical lists) or height (horizontal lists) and the zoom scale
// before every layout; the row lays its content out in invalidate().
#include "engine/base/geometry.h"
#include "engine/scene/node.h"

class ORV_ListViewItem : public ve::Node {
public:
    // Where the row's content lies relative to its position.
    enum AnchorMode { kContentBelow = 0, kContentAbove = 1, kContentCentred = 2 };

    static ORV_ListViewItem* create();
    const char* typeName() const override { return "ORV_ListViewItem"; }

    virtual float getWidth() { return width; }
    virtual float getHeight() { return height; }
    // Lays the row out for the current width and scale.
    virtual void invalidate() {}
    // Whether the world point lies in the width × height box of the row, placed by the
    // anchor mode (below, above or centred on the row's position).
    virtual bool isClicked(ve::Point point);
    // The row has left the view (it waits in the pool now).
    virtual void removeFromListView() {}
    virtual void startZooming() {}
    virtual void zooming() {}
    virtual void endZooming() {}

    int index = -1;       // data index shown
    int itemId = -1;      // serial given by the list when first added
    bool isInList = false;
    float width = 0;
    float height = 0;
    float scale = 1.0f;   // the list's zoom scale
    int anchorMode = kContentBelow;
};
