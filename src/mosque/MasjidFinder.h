#pragma once
// The mosque finder: the mosques within a kilometre of the device, nearest first, with
// name, address and distance; a tap on one, or the map button for all, hands them to the
// host's map through the store key "selected_masjid".
//
// Entering the screen fixes the position through the host (the store-key protocol of
// the home screen: "retrievelocationstatus", "latitude_int", "longitude_int"), then asks
// the configured search source (MasjidSearch.h). While a look-up runs a dimmed overlay
// with a spinner covers the screen and the layout takes no touches. Refresh alternates
// between a new search at the known position and a new position fix.
#include <memory>
#include <string>
#include <vector>

#include "core/Dialog.h"
#include "engine/input/keys.h"
#include "engine/scene/layer.h"
#include "mosque/MasjidItem.h"
#include "mosque/MasjidSearch.h"
#include "orvlib/ORV_ListView.h"
#include "orvlib/ORV_ListViewProtocols.h"

namespace ve {
class HttpClient;
class HttpResponse;
class LayerColor;
class Label;
class Scene;
class Sprite;
namespace ui {
class TouchGroup;
class Widget;
enum class TouchEventType;
}  // namespace ui
}  // namespace ve

class MasjidFinder : public ve::Layer,
                     public ORV_ListViewDataSource,
                     public ORV_ListViewDelegate,
                     public DialogDelegate,
                     public ve::KeyboardDelegate {
public:
    // searchState
    enum SearchState { kSearching = 1, kPositionKnown = 2, kNetworkFailed = 3 };
    // Why a look-up ended (cancelAuto).
    enum CancelReason { kDone = 0, kHostFailed = 1, kTimedOut = 2, kNetworkFailure = 3 };
    static constexpr int kLayerTag = 1;
    static constexpr int kMapHintDialog = 91;
    static constexpr int kMapHintVisits = 5;
    static constexpr float kFirstPollSeconds = 1.5f;
    static constexpr float kTimeoutSeconds = 15;
    static constexpr float kToastSeconds = 2;
    static constexpr int kToastFontSize = 30;
    static constexpr float kSpinSeconds = 0.2f;

    // A new scene holding a new mosque finder tagged kLayerTag.
    static ve::Scene* scene();
    // The screen as the first of a launch (velmira --scene mosque): the shared sheet and
    // the settings, which the splash otherwise prepares, then scene().
    static ve::Scene* launchScene();
    static MasjidFinder* create();
    MasjidFinder();
    ~MasjidFinder() override;
    const char* typeName() const override { return "MasjidFinder"; }

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    unsigned int numberOfItems(ORV_ListView* list) override;
    ORV_ListViewItem* itemForIndex(ORV_ListView* list, unsigned int index) override;
    void listItemClickedWithPoint(ORV_ListView* list, ORV_ListViewItem* item, ve::Point point) override;
    void dialogShowed(int dialogId) override {}
    void dialogClosed(int dialogId, int button) override;
    // Desktop keys: Up/Down (and Page Up/Down, Home/End) choose a row, Enter opens it on
    // the map, F5 or Ctrl+R refreshes; the wheel scrolls.
    bool onKeyEvent(const ve::KeyEvent& e) override;
    bool onMouseWheel(const ve::WheelEvent& e) override;

    void autoMode();
    void updateLocation(float dt);
    void startGetNearMasjid();
    void GetNearMasjidCallback(ve::HttpClient* client, ve::HttpResponse* response);
    // The name of the place of the fix for the band, from the reverse-geocoding setting
    // the home screen uses too (the bundled place tables unless it names a web service).
    void startGetPlaceName();
    // Reads the answer into the list; false (nothing changed) when it is no search answer.
    bool generateListItem(std::string json);
    static bool compById(MasjidItem* a, MasjidItem* b);
    void cancelAuto(int reason);
    void showAll();
    void buttonEventListener(ve::ui::Widget* sender, ve::ui::TouchEventType type);

    std::vector<std::unique_ptr<MasjidItem>> items;
    double myLatitude = 0;
    double myLongitude = 0;
    float elapsed = 0;
    int searchState = kSearching;
    ve::LayerColor* overlay = nullptr;
    ve::Sprite* spinner = nullptr;
    ORV_ListView* list = nullptr;
    ve::ui::Widget* layout = nullptr;
    ve::ui::TouchGroup* layoutGroup = nullptr;
    // The row the keys have chosen (-1: none), shown by a frame round it.
    int chosenRow = -1;

private:
    void showOverlay();
    void handToMap(const std::string& selected);
    void setCaption(const std::string& name, const std::string& text);
    void showSummary();
    void choose(int row);
    void updateChoiceFrame();

    masjid_search::Source source_ = masjid_search::Source::None;
    bool dialogOpen_ = false;
    bool searched_ = false;       // an answer has been read
    bool positionKnown_ = false;  // a fix has come
    int lastFailure_ = kDone;     // how the last look-up ended
    std::string placeName_;       // of the fix; empty until (unless) the look-up names it
    bool nameAsked_ = false;      // the name of this fix has been asked for
    std::string pendingToast_;    // a failure's toast waiting for the map hint to close
};
