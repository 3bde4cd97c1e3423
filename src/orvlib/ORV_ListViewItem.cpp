#include "orvlib/ORV_ListViewItem.h"

using namespace ve;

ORV_ListViewItem* ORV_ListViewItem::create() { return makeAutoreleased<ORV_ListViewItem>(); }

bool ORV_ListViewItem::isClicked(Point point) {
    Point p = convertToNodeSpace(point);
    const float w = getWidth(), h = getHeight();
    if (p.x < 0 || p.x > w) return false;
    switch (anchorMode) {
        case kContentAbove: return p.y >= 0 && p.y <= h;
        case kContentCentred: return p.y >= -h / 2 && p.y <= h / 2;
        default: return p.y >= -h && p.y <= 0;
    }
}
