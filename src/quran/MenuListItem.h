#pragma once
// Rows of the surah menu. MenuListItem: the last-read row (row 0), the bookmarks entry
// (kBookmarksRow) and one row per surah (row n: number, Latin name, name picture, and
// a play or a download button). SearchHitItem: one hit of the menu's search (a surah,
// or an ayah with its words highlighted).
#include <string>
#include <vector>

#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/scene/layer.h"
#include "orvlib/ORV_ClickSprite.h"
#include "orvlib/ORV_ListViewItem.h"
#include "quran/QuranSearch.h"

class MenuQuranDelegate;

class MenuListItem : public ORV_ListViewItem {
public:
    static constexpr int kBookmarksRow = -1;
    static constexpr float kRowHeight = 64;
    static constexpr int kPlayTag = 0;
    static constexpr int kDownloadTag = 99;

    MenuListItem(int row, MenuQuranDelegate* delegate);
    static MenuListItem* create(int row, MenuQuranDelegate* delegate);
    const char* typeName() const override { return "MenuListItem"; }
    float getHeight() override { return kRowHeight; }
    // Refills the row for another row number.
    void setMenuListItem(int row);

    int row = 0;
    MenuQuranDelegate* delegate = nullptr;
    ve::LayerColor* numberSquare = nullptr;
    ve::LayerColor* nameBand = nullptr;
    ve::Label* numberLabel = nullptr;
    ve::Label* nameLabel = nullptr;
    ve::Sprite* arabicName = nullptr;
    ORV_ClickSprite* playButton = nullptr;
    ORV_ClickSprite* downloadButton = nullptr;
    ve::Sprite* lastReadIcon = nullptr;

private:
    int shownPicture_ = -1;  // the surah whose name picture is loaded
};

class SearchHitItem : public ORV_ListViewItem {
public:
    static constexpr float kRowHeight = 84;
    static SearchHitItem* create();
    SearchHitItem();
    const char* typeName() const override { return "SearchHitItem"; }
    float getHeight() override { return kRowHeight; }
    void setHit(const QuranSearchHit& hit, int position);

    // The shown words of the snippet: each piece and whether it matched.
    struct Piece {
        std::string text;
        bool matched = false;
    };
    // The pieces of a one-line snippet of the text around its first match: at most
    // `before` bytes (whole characters and words) ahead of it.
    static std::vector<Piece> snippet(const QuranSearchHit& hit, std::size_t before = 40);
    // The text cut to `width` at 22 points with "…" at its end, or the whole text if it
    // fits (with "…" after it when `more` text follows).
    static std::string cutToWidth(const std::string& text, float width, const std::string& font, bool more = false);

    ve::LayerColor* band = nullptr;
    ve::LayerColor* referenceSquare = nullptr;
    ve::Label* referenceLabel = nullptr;
    ve::Label* titleLabel = nullptr;
    ve::Node* snippetNode = nullptr;  // the snippet's labels and highlights
    QuranSearchHit hit;
};
