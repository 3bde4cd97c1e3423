#pragma once
// The surah menu's data source and delegate, and the delegate of its row buttons.
// List rows: the last-read row, the bookmarks entry (while bookmarks exist), then the
// 114 surahs; while a search is shown, its hits instead.
#include <array>
#include <vector>

#include "orvlib/ORV_ClickSprite.h"
#include "orvlib/ORV_ListView.h"
#include "quran/QuranSearch.h"

class ReadQuranScene;
class MenuListItem;

class MenuQuranDelegate : public ORV_ListViewDataSource, public ORV_ListViewDelegate, public ORV_ClickSpriteDelegate {
public:
    explicit MenuQuranDelegate(ReadQuranScene* scene);

    unsigned int numberOfItems(ORV_ListView* list) override;
    ORV_ListViewItem* itemForIndex(ORV_ListView* list, unsigned int index) override;
    void listItemClickedWithPoint(ORV_ListView* list, ORV_ListViewItem* item, ve::Point point) override;
    void clickSpriteClicked(ORV_ClickSprite* sprite) override;
    // Recomputes recitationAvailable for reciter 0.
    void refreshFileAvailable();
    // The menu row (0 last read, MenuListItem::kBookmarksRow, n surah n) of a list index.
    int rowForIndex(unsigned int index) const;
    // Buttons are shown unless menu playback runs unpaused.
    bool buttonsShown() const;

    // Shows the hits of a search instead of the surahs; an empty list with `searching`
    // false returns to the surahs.
    void showHits(std::vector<QuranSearchHit> hits, bool searching);
    bool searching = false;
    std::vector<QuranSearchHit> hits;

    std::array<bool, 114> recitationAvailable{};
    ReadQuranScene* scene = nullptr;  // not owned
    int bookmarkCount = 0;            // QuranVariable's, taken with the list's length
};
