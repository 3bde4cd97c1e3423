#pragma once
// The detail pages of the active collection: one item per page in a centred horizontal
// pager over the whole `currentList` that wraps at both ends. A page stacks the item's
// blocks (texts on "rounded.png", framed pictures, Arabic lines on "ayyah_netral.png")
// and scrolls vertically when taller than the view. The recitation plays when a page
// with one on the device comes to the centre; a missing one can be downloaded. The
// reference panel shows a prayer's sources, the share panel posts its title. Pushed
// over the menu (KD_SceneMenu) and popped when left. Layout "RizAvedoz.ExportJson".
#include <string>
#include <vector>

#include "collections/KD_Downloader.h"
#include "collections/KD_GlobalVariables.h"
#include "core/Dialog.h"
#include "engine/input/keys.h"
#include "engine/ui/armature.h"
#include "orvlib/ORVLib_Delegate.h"
#include "orvlib/ORV_CenterHorizontalListView.h"
#include "orvlib/ORV_ListView.h"
#include "orvlib/ORV_ParentLayer.h"
#include "quran/AyahModel.h"

namespace ve::ui {
class Button;
class TouchGroup;
class Widget;
enum class TouchEventType;
}  // namespace ve::ui

// One page: the blocks of a record stacked in `content`, scrolled by `innerList`.
class KD_ListItem : public ORV_ListViewItem, public ORV_ListViewDataSource {
public:
    static KD_ListItem* create(ListMenuEntity* entity);
    explicit KD_ListItem(ListMenuEntity* entity);
    const char* typeName() const override { return "KD_ListItem"; }
    // Throws the old blocks away and builds the record's.
    void setEntity(ListMenuEntity* entity);

    unsigned int numberOfItems(ORV_ListView*) override { return 1; }
    ORV_ListViewItem* itemForIndex(ORV_ListView*, unsigned int) override { return content.get(); }

    ve::RefPtr<ListMenuEntity> entity;
    ve::RefPtr<ORV_ListViewItem> content;
    ORV_ListView* innerList = nullptr;

private:
    void buildContent();
    std::vector<AyatList> lines_;  // the line models the Arabic views draw
};

class KD_DoaDetail2 : public ORV_ParentLayer,
                      public ORV_ListViewDataSource,
                      public SocialDelegate,
                      public ORV_CenterHorizontalListViewDelegate,
                      public KD_DownloaderDelegate,
                      public DialogDelegate,
                      public ve::KeyboardDelegate {
public:
    static constexpr int kSceneTag = 7261;
    static constexpr int kLayerTag = 1;
    static constexpr int kNextDialog = 0, kPrevDialog = 1;
    // The pager's and the pages' view, and the centre the pages snap to.
    static constexpr float kViewBottom = 84, kViewHeight = 700, kCentreY = 422;

    static ve::Scene* scene();
    static KD_DoaDetail2* create();
    KD_DoaDetail2();
    ~KD_DoaDetail2() override;
    const char* typeName() const override { return "KD_DoaDetail2"; }

    void onTouchesBegan(const ve::TouchList& touches) override;
    void onTouchesMoved(const ve::TouchList& touches) override;
    void onTouchesEnded(const ve::TouchList& touches) override;
    void keyBackClicked() override;
    void onEnter() override;
    void onExit() override;
    // Left / Right turn the page (as the arrow buttons), Up / Down, Page Up / Page Down and
    // the wheel scroll it, Space plays or pauses the recitation.
    bool onKeyEvent(const ve::KeyEvent& e) override;
    bool onMouseWheel(const ve::WheelEvent& e) override;

    unsigned int numberOfItems(ORV_ListView* list) override;
    ORV_ListViewItem* itemForIndex(ORV_ListView* list, unsigned int index) override;
    void socialSuccessed(std::string message, int code) override;
    void socialFailed(std::string message, int code) override;
    void centeredListViewItemOnCenter(ORV_ListView* list, ORV_ListViewItem* item) override;
    void downloadStart() override {}
    void downloadStatusChange(std::string) override {}
    void downloadError(std::string message) override;
    void downloadCanceled() override;
    void downloadFinish(int code) override;
    void dialogShowed(int) override {}
    void dialogClosed(int dialogId, int button) override;

    void buttonEventListener(ve::ui::Widget* sender, ve::ui::TouchEventType type);
    void pausePlayAudio();
    void stopAudio();
    void updateAudioSequence(float dt);
    void nextPage();
    void prevPage();
    void shareFacebook();
    void shareTwitter();
    void showMenu(int n);
    void showFinished();
    void showDownloadButton(bool missing);
    void showDownloadAnimation(bool on);
    // The title shown and shared: the reading language's when the record has two or more.
    std::string titleOf(const ListMenuEntity* record) const;
    // Scrolls the centred page's content by the distance (positive: further down the page).
    void scrollPage(float distance);
    ve::ui::Widget* widget(const std::string& name) const;

    ve::Point touchStart;
    std::string audioPath;
    bool paused = false;
    bool downloading = false;
    int downloadingId = -1;
    bool sharing = false;
    bool referenceOpen = false, shareOpen = false;
    int pendingMenu = -1;
    int lastEntityId = -1;
    ORV_CenterHorizontalListView* pager = nullptr;
    KD_ListItem* currentItem = nullptr;
    ve::RefPtr<ListMenuEntity> currentEntity;
    bool verticalGesture = true;
    bool directionChosen = false;
    ve::RefPtr<ve::ui::Armature> globe;
    ve::RefPtr<ve::ui::Armature> downloadingAnimation;
    ve::ui::Widget* layout = nullptr;
    // The layout's play / pause button, found once: the per-frame playback step sets it.
    ve::ui::Button* soundButton = nullptr;

private:
    void showReference();
    void startShare();
    ve::ui::TouchGroup* layoutGroup_ = nullptr;
    bool panelMoving_ = false;
};
