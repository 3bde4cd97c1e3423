#pragma once
// The menu of the active collection (prayers, hadith or names of God, `contentKind`):
// one row per item with its number and caption in the reading language and, for the
// prayers and hadith, the play button of a recitation on the device or its download
// button. A row opens the detail pages (KD_DoaDetail2, pushed over this menu); back
// goes home. Layouts "Menu.ExportJson" and "MenuItem.ExportJson" (docs/collections.md).
#include <string>

#include "collections/KD_Downloader.h"
#include "collections/KD_GlobalVariables.h"
#include "core/Dialog.h"
#include "engine/base/array.h"
#include "engine/input/keys.h"
#include "engine/ui/armature.h"
#include "orvlib/ORV_ParentLayer.h"

namespace ve::ui {
class Button;
class ListView;
class TouchGroup;
class Widget;
enum class TouchEventType;
}  // namespace ve::ui

class KD_SceneMenu : public ORV_ParentLayer,
                     public KD_DownloaderDelegate,
                     public DialogDelegate,
                     public ve::KeyboardDelegate {
public:
    static constexpr int kSceneTag = 7260;
    static constexpr int kLayerTag = 1;
    static constexpr int kCancelDialog = 0;

    static ve::Scene* scene();
    static KD_SceneMenu* create();
    KD_SceneMenu();
    ~KD_SceneMenu() override;
    const char* typeName() const override { return "KD_SceneMenu"; }

    // Entering the stage (first shown, or the detail above popped): the downloader's
    // delegate again and, but for the names, the row buttons refreshed.
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    // Up / Down and the wheel scroll the rows, Page Up / Page Down by a screen, Home / End
    // to the first and last rows.
    bool onKeyEvent(const ve::KeyEvent& e) override;
    bool onMouseWheel(const ve::WheelEvent& e) override;
    // Scrolls the rows by the distance in points (positive: toward the later rows).
    void scrollRows(float distance);

    void downloadStart() override {}
    void downloadStatusChange(std::string) override {}
    void downloadError(std::string message) override;
    void downloadCanceled() override;
    void downloadFinish(int code) override;
    void dialogShowed(int dialogId) override {}
    void dialogClosed(int dialogId, int button) override;

    void loadItemList();
    void itemClickedEventListener(ve::ui::Widget* sender, ve::ui::TouchEventType type);
    void buttonPlayEventListener(ve::ui::Widget* sender, ve::ui::TouchEventType type);
    void buttonDownloadEventListener(ve::ui::Widget* sender, ve::ui::TouchEventType type);
    void buttonEventListener(ve::ui::Widget* sender, ve::ui::TouchEventType type);
    void showDownloadButton(int index, bool missing);
    void showDownloadAnimation(ve::ui::Widget* button, bool on, int index);
    void refreshDownloadStatus();
    // The row widget of the index (null past the end).
    ve::ui::Widget* row(int index) const;

    bool downloading = false;
    ve::ui::Widget* pressedButton = nullptr;
    ve::RefPtr<ve::Array<ve::ui::Widget>> rows;
    ve::RefPtr<ve::Array<KD_DoaMenuItem>> menuList;
    std::string playingPath;
    ve::RefPtr<ve::ui::Armature> downloadingAnimation;
    ve::ui::Widget* layout = nullptr;
    ve::ui::ListView* list = nullptr;

private:
    void leave();
    bool recitationMissing(int index) const;
    ve::ui::TouchGroup* layoutGroup_ = nullptr;
};
