#pragma once
// Lists on the headless stage. Rows are plain list rows of a given height (or width)
// that count their layouts and departures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/stage_fixture.h"
#include "orvlib/ORV_CenterHorizontalListView.h"
#include "orvlib/ORV_CenteredListView.h"
#include "orvlib/ORV_ListView.h"

namespace lists_test {

struct Row : ORV_ListViewItem {
    int layouts = 0;
    int departures = 0;
    void invalidate() override { ++layouts; }
    void removeFromListView() override { ++departures; }
};

// A data source of `count` rows, each `size` high (or wide for horizontal lists),
// taking rows from the pool before making new ones.
struct Rows : ORV_ListViewDataSource {
    unsigned count = 0;
    float size = 100;
    bool horizontal = false;
    std::function<float(unsigned)> sizeOf;  // per-row sizes when set
    int created = 0;
    std::vector<unsigned> asked;
    unsigned int numberOfItems(ORV_ListView*) override { return count; }
    ORV_ListViewItem* itemForIndex(ORV_ListView* list, unsigned int index) override {
        asked.push_back(index);
        auto* row = static_cast<Row*>(list->getReuseNode());
        if (!row) {
            row = ve::makeAutoreleased<Row>();
            ++created;
        }
        float s = sizeOf ? sizeOf(index) : size;
        if (horizontal) row->width = s;
        else row->height = s;
        return row;
    }
};

// Records the delegate calls as short texts: "click 3", "point 3", "first 3", "zoom",
// "centre 3", ...
struct Calls : ORV_CenteredListViewDelegate {
    std::vector<std::string> log;
    std::vector<float> zoomDeltas;
    void listItemClicked(ORV_ListView*, ORV_ListViewItem* i) override { log.push_back("click " + std::to_string(i->index)); }
    void listItemClickedWithPoint(ORV_ListView*, ORV_ListViewItem* i, ve::Point) override {
        log.push_back("point " + std::to_string(i->index));
    }
    void firstItemIndex(ORV_ListView*, int index) override { firsts.push_back(index); }
    void listViewStartZoom(ORV_ListView*) override { log.push_back("zoom start"); }
    void listViewZoom(ORV_ListView*, float d) override { zoomDeltas.push_back(d); }
    void listViewEndZoom(ORV_ListView*) override { log.push_back("zoom end"); }
    void centeredListViewItemOnCenter(ORV_ListView*, ORV_ListViewItem* i) override {
        log.push_back("centre " + std::to_string(i->index));
    }
    std::vector<int> firsts;
};

struct PageCalls : ORV_CenterHorizontalListViewDelegate {
    std::vector<int> centred;
    std::vector<int> clicked;
    void centeredListViewItemOnCenter(ORV_ListView*, ORV_ListViewItem* i) override { centred.push_back(i->index); }
    void listItemClicked(ORV_ListView*, ORV_ListViewItem* i) override { clicked.push_back(i->index); }
};

class ListTest : public testing_support::StageTest {
protected:
    // A list of the kind on the stage with the view rectangle and the rows.
    template <class L = ORV_ListView>
    L* makeList(ve::Rect view, Rows& rows, ORV_ListViewDelegate* delegate = nullptr) {
        L* list = L::create();
        list->viewRect = view;
        list->setDataSource(&rows);
        list->setDelegate(delegate);
        ve::Director::instance().getRunningScene()->addChild(list);
        return list;
    }

    static std::vector<int> indices(ORV_ListView* list) {
        std::vector<int> out;
        for (ORV_ListViewItem* i : *list->items) out.push_back(i->index);
        return out;
    }
};

}  // namespace lists_test
