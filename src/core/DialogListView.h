#pragma once
// The full-screen chooser: a dimmed window, a centred list whose row on the middle band
// is the choice, an accept tab on the left edge and a reject tab on the right. It slides
// down into place, reports the chosen index (or -1 when there is nothing to choose) and
// slides away. Shown through DialogUtils::showDialogListView.
#include <string>

#include "engine/base/array.h"
#include "engine/render/label.h"
#include "engine/render/scale9_sprite.h"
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

// A row: a light band the width of the window and the entity's text, grey, centred.
class DialogListViewItem : public ORV_ListViewItem {
public:
    static DialogListViewItem* create();
    const char* typeName() const override { return "DialogListViewItem"; }
    void setEntity(DialogListViewEntity* entity);
    // Back to size 40, the text, and once smaller when the text is taller than 70.
    void setLabel(const std::string& text);

    ve::Label* label = nullptr;
    DialogListViewEntity* entity = nullptr;  // held by the dialog's array
    float fontSize = kFontSize;

    static constexpr float kRowHeight = 106;
    static constexpr float kFontSize = 40;
    static constexpr float kMaxTextHeight = 70;

    DialogListViewItem();

protected:
    ve::Scale9Sprite* background = nullptr;
};

class DialogListView : public ve::Layer, public ORV_CenteredListViewDelegate, public ORV_ListViewDataSource {
public:
    static DialogListView* create(int dialogId);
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
    // A lift on the accept tab chooses the centred row; on the reject tab it only hides.
    void onTouchesEnded(const ve::TouchList& touches) override;

    int dialogId = 0;
    ORV_CenteredListView* listView = nullptr;
    int selecting = 0;
    int selectedIndex = -1;
    ve::Array<DialogListViewEntity>* entities = nullptr;  // retained while the dialog lives
    DialogListViewDelegate* delegate = nullptr;
    ORV_ClickSprite* yesButton = nullptr;
    ORV_ClickSprite* noButton = nullptr;

private:
    void build();
    bool hiding_ = false;
};
