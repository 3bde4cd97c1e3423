#pragma once
// The Quran screen: the surah menu, the reading panel with its list of ayahs, the
// settings, share and audio panels, the download status bar and box, and recitation
// playback (reader playback of the open list, menu playback of a whole surah).
// One layout, "Quran.ExportJson", holds every panel; panels slide by its named
// animations (docs/quran-reader.md).
//
// Two levels: the menu shows (lastAnimation 0) or the reading panel shows (any other
// value); the settings, share and audio panels over the reading panel only change
// panelState. Everything runs on the engine's main thread: the generation and the two
// playback steps are per-frame callbacks, the downloader reports through its delegate.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Dialog.h"
#include "core/DialogListView.h"
#include "engine/base/array.h"
#include "engine/scene/layer.h"
#include "orvlib/ORVLib_Delegate.h"
#include "orvlib/ORV_ListView.h"
#include "quran/AyahModel.h"
#include "quran/Downloader.h"
#include "quran/RecitationSequence.h"

namespace ve {
class LayerColor;
class Sprite;
namespace ui {
class Armature;
class Button;
class Text;
class TextField;
class TouchGroup;
class Widget;
enum class TouchEventType;
}  // namespace ui
}  // namespace ve

class AyatAndTranslationView;
class MenuQuranDelegate;

class ReadQuranScene : public ve::Layer,
                       public ORV_ListViewDelegate,
                       public ORV_ListViewDataSource,
                       public DownloaderDelegate,
                       public SocialDelegate,
                       public DialogListViewDelegate,
                       public DialogDelegate,
                       public ve::KeyboardDelegate {
public:
    static constexpr int kLayerTag = 1;
    static constexpr int kTranslationDialog = 0;
    static constexpr float kSpinnerSeconds = 0.5f;
    static constexpr float kSwipeUnits = 100;
    static constexpr float kMinZoom = 0.5f, kMaxZoom = 1.5f;
    static constexpr float kKeyZoomStep = 0.1f;
    static constexpr float kWheelScroll = 60;  // points per wheel notch
    static constexpr float kKeyScroll = 60;    // points per arrow key
    // The surah menu's area, without and with the status bar under it.
    static constexpr ve::Rect kMenuRect{0, 47, 614, 809};
    static constexpr ve::Rect kMenuRectWithStatus{0, 47, 614, 729};

    // A new scene holding one new reader layer (tag kLayerTag).
    static ve::Scene* scene();
    static ReadQuranScene* create();
    ReadQuranScene();
    ~ReadQuranScene() override;
    const char* typeName() const override { return "ReadQuranScene"; }

    // ---- the stage and input
    void onEnter() override;
    void onExit() override;
    void onTouchesBegan(const ve::TouchList& touches) override;
    void onTouchesMoved(const ve::TouchList& touches) override;
    void onTouchesEnded(const ve::TouchList& touches) override;
    void keyBackClicked() override { back(); }
    bool onKeyEvent(const ve::KeyEvent& e) override;
    bool onMouseWheel(const ve::WheelEvent& e) override;

    // ---- reading list (data source and delegate)
    unsigned int numberOfItems(ORV_ListView* list) override;
    ORV_ListViewItem* itemForIndex(ORV_ListView* list, unsigned int index) override;
    void firstItemIndex(ORV_ListView* list, int index) override;
    void listItemClickedWithPoint(ORV_ListView* list, ORV_ListViewItem* item, ve::Point point) override;
    void listViewZoom(ORV_ListView* list, float delta) override;

    // ---- downloader, sharing and dialogs
    void downloadStart() override;
    void downloadStatusChange(std::string text) override;
    void downloadError(std::string text) override;
    void downloadCanceled() override;
    void downloadFinish(int kind) override;
    void socialSuccessed(std::string message, int code) override;
    void socialFailed(std::string message, int code) override;
    void dialogListViewShowed(DialogListView* dialog) override;
    void dialogListViewClosed(DialogListView* dialog) override;
    void dialogListViewItemChoosed(DialogListView* dialog, int index) override;
    void dialogShowed(int dialogId) override {}
    void dialogClosed(int dialogId, int button) override;

    // ---- panels and navigation
    void showAnimation(int type);
    void showAnimationFinished();
    void threadGenerateContent(float dt);
    void nextPage();
    void previousPage();
    void changeSurah(int surah);
    void back();
    void buttonEventListener(ve::ui::Widget* sender, ve::ui::TouchEventType type);
    void showAudioAndNav();
    void hidingAudioAndNav();
    // Closes the settings and share sheets and the audio bar without animation.
    void closeSheets();
    // Opens the reading panel on currentSurah at currentAyah (the menu's row taps).
    void openReader();
    // Opens the reader on an ayah, selected unless `select` is false (bookmarks, search hits).
    void openAt(int surah, int ayah, bool select = true);
    void toggleBookmark();
    void cycleRepeatMode();
    void showBookmarkList();
    // The search field's text changed or was entered.
    void searchChanged(bool entered);
    void releaseSearch();

    // ---- the translation choice: asks the source for its list, then shows it
    void openTranslationChoice();
    void showTranslationChoice(const std::set<int>& offered);

    // ---- downloads
    void showDownloadingStatus();
    void hideDownloadingStatus();
    void showPlayStatusMenu();
    void showDownloadProgress();
    void cancelDownload();

    // ---- playback
    void showAudioChange();
    void doPlay();
    void audioManager(float dt);
    void doAudioForward();
    void doAudioBackward();
    void doMenuPlayAudio();
    void audioManagerMenu(float dt);
    void playMenuPressed();
    void showMenuPlaybackStatus();
    void playPressed();
    // Reader playback follows a RecitationSequence: each recital's file plays, the one
    // after it is queued to follow without a gap (unless a pause lies between).
    RecitationOptions recitationOptions() const;
    void startRecital(const Recital& r);
    void queueFollowing();
    void showRecital();
    bool recitedRowInView(int index) const;  // the row of the index is wholly in view
    void skipRecital(bool forward);
    bool adoptQueued();  // true when the queued recital has begun (it is recital_ now)
    std::string recitalFile(const Recital& r) const;
    // The surah's recitation is on the device; if not, its download starts (once).
    bool surahRecitationReady(int surah);
    Recital recital_;                 // what plays now, while recitalActive_
    bool recitalActive_ = false;
    std::optional<Recital> queued_;   // queued to follow recital_
    unsigned musicStarts_ = 0;        // the audio engine's count when recital_ started
    float pauseLeft_ = -1;            // seconds of the pause still to wait; -1 before it began
    bool awaitingSurah_ = false;      // continuous: the next surah's files are downloading
    bool recitalShown_ = false;       // the list shows recital_ marked
    RecitationOptions recitation_;    // the stored options but the repeat mode

    // Ending reader playback and ending menu playback (used by the menu).
    void endReaderPlayback();
    void endMenuPlayback();

    // ---- the reading record (ReadQuranKhatam.cpp)
    static constexpr float kReadSeconds = 1.5f;   // in view this long, an ayah counts as read
    static constexpr float kShownPart = 0.5f;     // of the row (or of the view) that must show
    static constexpr float kReadingTick = 0.25f;  // how often the rows in view are looked at
    static constexpr int kKhatamDialog = 10, kKhatamDateDialog = 11, kKhatamResetDialog = 12;
    static constexpr int kKhatamResetEntry = 4;
    // Counts the ayahs that stayed in view (a fling passes them by).
    void trackReading(float dt);
    // The menu footer: the progress, the streak and today's portion.
    void refreshKhatamFooter();
    std::string khatamProgressText();
    std::string khatamTodayText();
    // The plan choice (a tap on the footer), the end dates, and the reset's answer.
    void showKhatamChoices();
    void showKhatamDates();
    bool khatamChosen(int index);  // false when the list dialog was not the khatam's
    void khatamResetAnswered(int button);

    // ---- memorisation controls (ReadQuranMemorise.cpp)
    static constexpr int kMemoriseDialog = 20, kAyahRepeatDialog = 21, kRangeFromDialog = 22, kRangeToDialog = 23,
                         kRangeRepeatDialog = 24, kPauseDialog = 25;
    // "Button_Memorise" in the audio bar: its title tells the repetition ("3×", "∞", "2–5").
    void addMemoriseButton();
    void refreshMemoriseButton();
    void showMemoriseChoices();
    void showMemoriseList(int mode, const std::string& title, const std::vector<std::string>& labels, int initial);
    bool memoriseChosen(int index);  // false when the list dialog was not one of these

    // ---- sharing
    void shareTwitter();
    void shareFacebook();
    NewAyat* sharedAyah() const;

    // ---- fields in the order the reader knows them
    std::unique_ptr<MenuQuranDelegate> menuDelegate;
    ORV_ListView* menuList = nullptr;
    ve::ui::Widget* statusBar = nullptr;
    ve::ui::Widget* detailBox = nullptr;
    ve::ui::Button* cancelButton = nullptr;
    ve::ui::Button* cancelDetailButton = nullptr;
    ve::ui::Button* playMenuButton = nullptr;
    ve::ui::Text* statusLabel = nullptr;
    ve::ui::Text* detailLabel = nullptr;
    ve::ui::Text* titleLabel = nullptr;
    std::string playingSurahName;  // "1. Al-Fātiḥah" of menu playback
    bool menuPaused = false;
    bool menuPlaying = false;
    ORV_ListViewItem* selectedItem = nullptr;
    bool bismillahPending = false;
    bool bismillahPlayed = false;
    int panelState = 0;
    int selectedIndex = -1;
    int titleSurah = -1;
    ve::Point touchStart;
    ve::Point gestureStart;
    bool swipeActive = false;
    ORV_ListView* readingList = nullptr;
    AyatList ayahs;
    float elapsed = 0;
    ve::LayerColor* overlay = nullptr;
    ve::Sprite* spinner = nullptr;
    int audioIndex = -1;
    int lastAnimation = 0;
    bool animating = false;
    NewAyat* selectedAyah = nullptr;
    int playingSurah = 1;
    int dialogMode = 0;
    ve::RefPtr<ve::Array<DialogListViewEntity>> translationChoices;
    int pendingTranslationId = 0;

    ve::ui::Widget* layout = nullptr;
    ve::ui::TouchGroup* layoutGroup = nullptr;
    ve::ui::Armature* statusArmature = nullptr;
    ve::ui::Armature* detailArmature = nullptr;
    ve::ui::TextField* searchField = nullptr;
    // The ayah to select once the surah is generated (bookmarks and search), 0 for none.
    int pendingSelectAyah = 0;

    // Widgets of the layout by name (null when the layout lacks one).
    ve::ui::Widget* widget(const std::string& name) const;
    ve::ui::Button* button(const std::string& name) const;
    ve::ui::Text* text(const std::string& name) const;

private:
    std::vector<NewAyat*> ayahPointers() const;
    void showMenuBeneath(bool on);
    void setReadingRect(const ve::Rect& rect);
    void setMenuRect(const ve::Rect& rect);
    void showOnOff(const std::string& buttonName, bool on);
    void showGlyphSet();
    void refreshSettingTexts();
    void refreshSurahInfo();
    void regenerate();
    // Shows the overlay with its turning spinner while a surah is generated.
    void showSpinner();
    void setButtonPicture(ve::ui::Button* b, const std::string& frame, int tag);
    void setRepeatPicture();
    void refreshBookmarkButton();
    void updateListTouch();
    void clampZoom(float delta);
    void zoomKeeping(float y, float delta);
    void startRecitation(const std::string& path);
    void setProgress(const std::string& barName, float fraction);
    bool listDialogOpen_ = false;
    int stripPage_ = 0;  // the mushaf page the surah strip shows
    std::map<NewAyat*, float> shownFor_;  // seconds each row in view has been shown
    bool detachingSearch_ = false;
};
