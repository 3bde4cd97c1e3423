#pragma once
// The full-screen chooser: a dimmed window, a centred list whose row on the middle band
// is the choice, an accept tab on the left edge and a reject tab on the right. It slides
// down into place, reports the chosen index (or -1 when there is nothing to choose) and
// slides away. Shown through DialogUtils::showDialogListView.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/array.h"
#include "engine/render/label.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/text_field.h"
#include "engine/scene/layer.h"
#include "orvlib/ORV_CenteredListView.h"
#include "orvlib/ORV_ClickSprite.h"

// One row of a list dialog: the caller's key for it, its text, and an optional object.
class DialogListViewEntity : public ve::Ref {
public:
    DialogListViewEntity(int key, std::string label) : key(key), label(std::move(label)) {}
    DialogListViewEntity(int key, std::string label, ve::Ref* extra)
        : key(key), label(std::move(label)), extra(extra) {}
    static DialogListViewEntity* create(int key, std::string label, ve::Ref* extra = nullptr) {
        return ve::makeAutoreleased<DialogListViewEntity>(key, std::move(label), extra);
    }

    int key = 0;
    std::string label;
    bool active = true;          // kept for the caller; the list dialog does not read it
    long weight = 0;             // orders search hits that match alike, heaviest first (a place's population)
    ve::Ref* extra = nullptr;    // not retained
};

class DialogListView;

class DialogListViewDelegate {
public:
    virtual ~DialogListViewDelegate() = default;
    virtual void dialogListViewShowed(DialogListView* dialog) = 0;
    virtual void dialogListViewClosed(DialogListView* dialog) = 0;
    // The position of the chosen entity in the caller's array, or -1.
    virtual void dialogListViewItemChoosed(DialogListView* dialog, int index) = 0;
};

// A row: a light band the width of the window and the entity's text, dark grey, centred,
// in one size; a long text takes a second line, then is cut with "…".
class DialogListViewItem : public ORV_ListViewItem {
public:
    static DialogListViewItem* create();
    const char* typeName() const override { return "DialogListViewItem"; }
    void setEntity(DialogListViewEntity* entity);
    void setLabel(const std::string& text);

    ve::Label* label = nullptr;
    DialogListViewEntity* entity = nullptr;  // held by the dialog's array
    float fontSize = kFontSize;

    static constexpr float kRowHeight = 106;
    static constexpr float kFontSize = 34;
    static constexpr float kTextInset = 220;  // the text stays clear of the two tabs (100 each)
    static constexpr float kMaxTextHeight = 100;  // two lines of kFontSize in the row

    DialogListViewItem();

protected:
    ve::Scale9Sprite* background = nullptr;
};

class DialogListView : public ve::Layer,
                       public ve::KeyboardDelegate,
                       public ORV_CenteredListViewDelegate,
                       public ORV_ListViewDataSource {
public:
    // `title` heads the dialog (the setting's name; none when empty); `searchable` adds a
    // field above the rows that narrows them to those containing what is typed.
    static DialogListView* create(int dialogId, const std::string& title = "", bool searchable = false);
    ~DialogListView() override;
    const char* typeName() const override { return "DialogListView"; }

    // Touch on, visible, the rows reloaded and selectedIndex centred; it slides down from
    // above the screen in 0.3 s, then the delegate hears dialogListViewShowed.
    void showDialog();
    // Touch off; it slides up out of the screen in 0.3 s, then the delegate hears
    // dialogListViewClosed and the dialog leaves its parent.
    void hideDialog();
    // Reports the centred row as chosen, then hides.
    void endSelected();
    void setVisible(bool visible) override;
    void setTouchEnabled(bool on) override;
    void setEntities(ve::Array<DialogListViewEntity>* rows);
    bool isHiding() const { return hiding_; }

    unsigned int numberOfItems(ORV_ListView* list) override;
    ORV_ListViewItem* itemForIndex(ORV_ListView* list, unsigned int index) override;
    void centeredListViewItemOnCenter(ORV_ListView* list, ORV_ListViewItem* item) override;
    void listItemClicked(ORV_ListView* list, ORV_ListViewItem* item) override {}
    // A tap on a row brings it to the line; a tap on the row on the line chooses it.
    void listItemClickedWithPoint(ORV_ListView* list, ORV_ListViewItem* item, ve::Point point) override;
    // A lift on the accept tab chooses the centred row; on the reject tab it only hides.
    void onTouchesEnded(const ve::TouchList& touches) override;
    // Up / Down and the wheel move a row, Page Up / Down a screen, Home / End to the ends,
    // Enter chooses; letters jump to the first row starting with them (typed within a
    // second of each other they make a word). Escape is the back key's (it cancels). Keys
    // held with Ctrl or Alt are not its own.
    bool onKeyEvent(const ve::KeyEvent& e) override;
    bool onMouseWheel(const ve::WheelEvent& e) override;
    void update(float dt) override;
    // Keys and the wheel are heard while the dialog is on stage.
    void onEnter() override;
    void onExit() override;

    // Rows in view: positions in the caller's array, all of them in order, or the hits of
    // a search, best first.
    const std::vector<int>& shownRows() const { return shown_; }
    // Puts the row at `position` among the shown rows on the line (kept within them).
    void centreRow(int position);
    // Narrows the rows to those whose text contains `query` (case and accents ignored) and
    // ranks them as people mean a search: the row that is the text itself, then rows
    // starting with it, then rows with a word starting with it ("Kota Surabaya" for
    // "surab"), then the rest; alike hits by weight, then in the caller's order. The best
    // hit is put on the line. An empty query shows every row again, the chosen one on the line.
    void setQuery(const std::string& query);
    // What the line says when a search matches nothing (then ✓ and Enter choose nothing);
    // "Nothing matches" unless the caller names its rows ("No city matches").
    void setNoMatchText(const std::string& text);
    bool canChoose() const { return !shown_.empty(); }
    ve::TextFieldTTF* searchField = nullptr;
    ve::Label* titleLabel = nullptr;
    DialogListViewItem* noMatchRow = nullptr;  // the line's band and text while a search matches nothing

    int dialogId = 0;
    ORV_CenteredListView* listView = nullptr;
    int selecting = 0;
    int selectedIndex = -1;
    ve::Array<DialogListViewEntity>* entities = nullptr;  // retained while the dialog lives
    DialogListViewDelegate* delegate = nullptr;
    // Heard when the dialog has slid away and again when it is destroyed (whoever shows it
    // uses it to let go of it).
    std::function<void(const DialogListView*)> onGone;
    ORV_ClickSprite* yesButton = nullptr;
    ORV_ClickSprite* noButton = nullptr;

private:
    void build(const std::string& title, bool searchable);
    int shownPosition(int entityIndex) const;
    void typeAhead(char letter);
    void showChoosable();
    bool hiding_ = false;
    std::vector<int> shown_;
    std::vector<std::string> keys_;  // search keys of the entities
    std::string query_;
    std::string typed_;
    double typedAt_ = -10;
};
