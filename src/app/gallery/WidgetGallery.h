#pragma once
// The widget gallery (velmira --scene widgets): the in-house lists and overlays on one
// screen, in the interface language, to be looked at and driven by script.
//
//   "namesList"  a long list: the names of Allah with their meanings
//   "monthList"  a centred, looping list of the Hijri months under a band
//   "pager"      pages of the prayers that snap to the centre ("pageLabel" counts them)
//   "btnDialog"  the exit dialog (yes, no and rate)
//   "btnToast"   a toast
//   "btnList"    a list dialog of the Hijri corrections
//   "statusLabel" the last answer of a dialog or list dialog, or the month chosen
#include <string>
#include <vector>

#include "core/DialogUtils.h"
#include "orvlib/ORV_CenterHorizontalListView.h"
#include "orvlib/ORV_CenteredListView.h"
#include "orvlib/ORV_ParentLayer.h"

class WidgetGallery : public ORV_ParentLayer,
                      public ORV_ListViewDataSource,
                      public ORV_CenteredListViewDelegate,
                      public ORV_ClickSpriteDelegate,
                      public DialogDelegate,
                      public DialogListViewDelegate {
public:
    // A scene holding a new gallery; registers the shared sheet and loads the settings
    // and string tables first, as the splash does.
    static ve::Scene* scene();
    WidgetGallery();
    ~WidgetGallery() override;
    const char* typeName() const override { return "WidgetGallery"; }

    unsigned int numberOfItems(ORV_ListView* list) override;
    ORV_ListViewItem* itemForIndex(ORV_ListView* list, unsigned int index) override;
    void centeredListViewItemOnCenter(ORV_ListView* list, ORV_ListViewItem* item) override;
    void clickSpriteClicked(ORV_ClickSprite* sprite) override;
    void dialogShowed(int dialogId) override;
    void dialogClosed(int dialogId, int button) override;
    void dialogListViewShowed(DialogListView* dialog) override;
    void dialogListViewClosed(DialogListView* dialog) override;
    void dialogListViewItemChoosed(DialogListView* dialog, int index) override;
    void keyBackClicked() override;

    ORV_ListView* namesList = nullptr;
    ORV_CenteredListView* monthList = nullptr;
    ORV_CenterHorizontalListView* pager = nullptr;
    ve::Label* statusLabel = nullptr;
    ve::Label* pageLabel = nullptr;
    ve::Array<DialogListViewEntity>* corrections = nullptr;

    static constexpr int kExitDialog = 7;
    static constexpr int kCorrectionDialog = 5;

private:
    struct Pages : ORV_CenterHorizontalListViewDelegate {
        WidgetGallery* owner = nullptr;
        void centeredListViewItemOnCenter(ORV_ListView* list, ORV_ListViewItem* item) override;
    };
    void buildHeader();
    void buildLists();
    void buildButtons();
    ve::Label* caption(const std::string& key, float x, float y);
    void setListsTouch(bool on);

    std::vector<std::pair<std::string, std::string>> names_;  // name, meaning
    std::vector<std::string> months_;
    std::vector<std::string> prayers_;
    Pages pages_;
    int correction_ = 0;
};
