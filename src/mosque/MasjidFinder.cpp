#include "mosque/MasjidFinder.h"

#include <algorithm>
#include <cstdio>

#include "app/SceneController.h"
#include "core/DialogUtils.h"
#include "core/GlobalVariables.h"
#include "core/Theme.h"
#include "engine/base/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/scene/action.h"
#include "engine/scene/director.h"
#include "engine/services/http_client.h"
#include "engine/services/user_default.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_group.h"
#include "engine/ui/widget.h"
#include "mosque/MasjidListItem.h"
#include "prayer/LocationLookups.h"
#include "orvlib/AppSettings.h"
#include "orvlib/ORV_FileUtils.h"
#include "orvlib/ORV_Function.h"

using namespace ve;

namespace {

constexpr int kSpinActionTag = 71;
constexpr float kPlaceFontSize = 24;  // the band's place name; the coordinates under it are 16
constexpr float kPlaceWidth = 614 - 62 - 16;
constexpr int kListZ = 5;  // above the layout's panels, below "fg" (z 10) with the overlay
const Rect kListRect(0, 46, 614, 740);
constexpr int kRowsInView = static_cast<int>(740 / MasjidListItem::kHeight);

// The interface language's code for the localized name tags of OpenStreetMap.
std::string languageCode() {
    switch (GlobalVariables::getInstance()->language) {
        case 1: return "en";
        case 2: return "ms";
        default: return "id";
    }
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// ---------------------------------------------------------------- construction

Scene* MasjidFinder::scene() {
    return Scene::holding(create(), kLayerTag);
}

Scene* MasjidFinder::launchScene() {
    SpriteFrameCache::instance().addSpriteFramesWithFile(Theme::sheet("DavazuRiruve0.plist"));
    GlobalVariables::getInstance();
    return scene();
}

MasjidFinder* MasjidFinder::create() { return makeAutoreleased<MasjidFinder>(); }

MasjidFinder::MasjidFinder() {
    GlobalVariables* settings = GlobalVariables::getInstance();
    SpriteFrameCache::instance().addSpriteFramesWithFile(Theme::sheet("MasjidFinder0.plist"));

    layoutGroup = ui::TouchGroup::create();
    addChild(layoutGroup);
    layout = ui::loadLayout("MasjidFinder.ExportJson");
    if (layout) {
        layoutGroup->addWidget(layout);
        ui::setFontOfLabels(layout, settings->fontName);
        for (const char* name : {"Button_Refresh", "btn_back", "Button_Map"})
            if (auto* b = layout->find<ui::Button>(name))
                b->addTouchEventListener([this](ui::Widget* w, ui::TouchEventType t) { buttonEventListener(w, t); });
        setCaption("title_1", GlobalVariables::getString("mosquefinder"));
    }

    list = ORV_ListView::create();
    list->setName("masjidList");
    list->viewRect = kListRect;
    list->clipEnabled = true;
    list->isLooping = false;
    list->setDataSource(this);
    list->setDelegate(this);
    // The screen's own empty panel says it; the list's plain label stays unseen.
    if (list->emptyLabel) list->emptyLabel->setString("");
    if (layout) layout->addChild(list, kListZ);
    else addChild(list, kListZ);
    list->updateContent();

    const Size win = Director::instance().getWinSize();
    overlay = LayerColor::create(Color4B{0, 0, 0, 187}, win.width, win.height);
    overlay->setName("overlay");
    overlay->setVisible(false);
    spinner = Sprite::createWithSpriteFrameName("rotate.png");
    if (spinner) {
        spinner->setPosition(win.width / 2, win.height / 2);
        overlay->addChild(spinner);
    }
    ui::Widget* fg = layout ? layout->findWidget("fg") : nullptr;
    if (fg) fg->addChild(overlay);
    else addChild(overlay, 900);
    setKeypadEnabled(true);

    // The map hint, on the first five visits.
    UserDefault& store = UserDefault::instance();
    const int shown = store.getInteger("mapMsgCount", 0);
    if (shown < kMapHintVisits) {
        dialogOpen_ = true;
        DialogUtils::getInstance()->showDialog(this, kMapHintDialog, "", GlobalVariables::getString("map_message"),
                                               true, false, false, this, "", false, false);
        store.setInteger("mapMsgCount", shown + 1);
        store.flush();
    }
    showSummary();
}

MasjidFinder::~MasjidFinder() { Director::instance().keyboardDispatcher().removeDelegate(this); }

void MasjidFinder::onEnter() {
    Layer::onEnter();
    log("ON ENTER");
    Director::instance().keyboardDispatcher().addDelegate(this);
    autoMode();
}

void MasjidFinder::onExit() {
    Director::instance().keyboardDispatcher().removeDelegate(this);
    unschedule(&MasjidFinder::updateLocation);
    Layer::onExit();
}

void MasjidFinder::setCaption(const std::string& name, const std::string& text) {
    if (!layout) return;
    if (auto* t = layout->find<ui::Text>(name)) t->setString(text);
}

// ---------------------------------------------------------------- the position

void MasjidFinder::showOverlay() {
    overlay->setVisible(true);
    if (spinner) {
        spinner->stopActionByTag(kSpinActionTag);
        Action* spin = RepeatForever::create(RotateBy::create(kSpinSeconds, 360));
        spin->setTag(kSpinActionTag);
        spinner->runAction(spin);
    }
    searchState = kSearching;
    if (layoutGroup) layoutGroup->setTouchEnabled(false);
    showSummary();
}

void MasjidFinder::autoMode() {
    showOverlay();
    UserDefault::instance().setInteger("retrievelocationstatus", 0);
    ORV_FileUtils::getStringJava(GlobalVariables::getClassName(), "updateLocationJNI");
    elapsed = 0;
    schedule(&MasjidFinder::updateLocation);
    log("Getting location data...");
}

void MasjidFinder::updateLocation(float dt) {
    elapsed += dt;
    if (elapsed < kFirstPollSeconds || searchState != kSearching) return;
    UserDefault& store = UserDefault::instance();
    const int status = store.getInteger("retrievelocationstatus", 0);
    if (status == -1) {
        unschedule(&MasjidFinder::updateLocation);
        log("auto_fail");
        cancelAuto(kHostFailed);
    } else if (status == 1) {
        const float latitude = static_cast<float>(store.getInteger("latitude_int", -6175030)) / 1000000.0f;
        const float longitude = static_cast<float>(store.getInteger("longitude_int", 106826908)) / 1000000.0f;
        myLatitude = latitude;
        myLongitude = longitude;
        GlobalVariables* s = GlobalVariables::getInstance();
        s->latitude = latitude;
        s->longitude = longitude;
        unschedule(&MasjidFinder::updateLocation);
        positionKnown_ = true;
        searchState = kPositionKnown;
        placeName_.clear();
        nameAsked_ = false;
        startGetNearMasjid();
    } else if (status == 0 && elapsed > kTimeoutSeconds) {
        unschedule(&MasjidFinder::updateLocation);
        cancelAuto(kTimedOut);
        log("Auto fail Timeout");
    }
}

// ---------------------------------------------------------------- the search

void MasjidFinder::startGetNearMasjid() {
    log("Getting Near Masjid...");
    source_ = masjid_search::configuredSource();
    const std::string url =
        masjid_search::searchUrl(source_, static_cast<float>(myLatitude), static_cast<float>(myLongitude));
    if (url.empty()) {
        log("Getting Near Masjid: no search service is set (service.place_search, service.overpass)");
        GetNearMasjidCallback(nullptr, nullptr);
        return;
    }
    log("Getting Near Masjid... %s", maskedUrl(url).c_str());
    auto* request = new HttpRequest();
    request->setUrl(url);
    // The request keeps the screen until its answer has come.
    request->setResponseCallback(this, [this](HttpClient* c, HttpResponse* r) { GetNearMasjidCallback(c, r); });
    HttpClient::getInstance().send(request);
    request->release();
}

void MasjidFinder::startGetPlaceName() {
    const std::string url = location_lookups::placeNameUrl(AppSettings::geocodeService(), static_cast<float>(myLatitude),
                                                           static_cast<float>(myLongitude));
    auto* request = new HttpRequest();
    request->setUrl(url);
    const double latitude = myLatitude, longitude = myLongitude;
    request->setResponseCallback(this, [this, latitude, longitude](HttpClient*, HttpResponse* r) {
        if (latitude != myLatitude || longitude != myLongitude) return;  // a later fix asks for its own
        std::string name;
        if (r && r->isSucceed() && r->getResponseCode() == 200 &&
            location_lookups::placeName(r->getResponseDataString(), &name) == location_lookups::PlaceNameResult::Found)
            placeName_ = name;
        showSummary();
    });
    HttpClient::getInstance().send(request);
    request->release();
}

void MasjidFinder::GetNearMasjidCallback(HttpClient*, HttpResponse* response) {
    if (response && response->isSucceed() && response->getResponseCode() == 200 &&
        generateListItem(response->getResponseDataString())) {
        cancelAuto(kDone);
        return;
    }
    // The HTTP client or the reading has logged the cause.
    log("Please check your internet connection");
    searchState = kNetworkFailed;
    cancelAuto(kNetworkFailure);
}

bool MasjidFinder::generateListItem(std::string json) {
    std::vector<MasjidItem> found;
    std::string problem;
    masjid_search::Reading reading =
        source_ == masjid_search::Source::Overpass
            ? masjid_search::readOverpassElements(json, myLatitude, myLongitude, languageCode(),
                                                  GlobalVariables::getString("mosque"), &found, &problem)
            : masjid_search::readPlaceResults(json, myLatitude, myLongitude, &found, &problem);
    // An answer that is not the search's (a web page, a cut body, an error status, a
    // query that ran out of time before it found anything) is a failed search.
    if (reading == masjid_search::Reading::Unparsable || (found.empty() && !problem.empty())) {
        log("ERROR the mosque search answer is not the expected answer: %s", problem.c_str());
        searched_ = false;
        return false;
    }
    if (!problem.empty()) log("The mosque search answer says: %s", problem.c_str());
    items.clear();
    chosenRow = -1;
    for (auto& m : found) items.push_back(std::make_unique<MasjidItem>(std::move(m)));
    std::stable_sort(items.begin(), items.end(),
                     [](const std::unique_ptr<MasjidItem>& a, const std::unique_ptr<MasjidItem>& b) {
                         return compById(a.get(), b.get());
                     });
    searched_ = true;
    list->firstIndex = 0;
    list->recreateListViewData();
    return true;
}

bool MasjidFinder::compById(MasjidItem* a, MasjidItem* b) { return a->jarak < b->jarak; }

void MasjidFinder::cancelAuto(int reason) {
    if (reason == kHostFailed || reason == kTimedOut || reason == kNetworkFailure) {
        const std::string text = GlobalVariables::getString(reason == kNetworkFailure ? "make_sure" : "auto_fail");
        // Never over the map hint and its button: the toast waits for the hint to close.
        if (dialogOpen_) pendingToast_ = text;
        else DialogUtils::getInstance()->showToast(this, kToastSeconds, GlobalVariables::getInstance()->fontName, text,
                                                   kToastFontSize);
    }
    lastFailure_ = reason;
    // The place's name once the search has ended: its look-up (the bundled tables read on
    // first use) never holds the search up.
    if (positionKnown_ && !nameAsked_) {
        nameAsked_ = true;
        startGetPlaceName();
    }
    overlay->setVisible(false);
    if (spinner) spinner->stopActionByTag(kSpinActionTag);
    if (layoutGroup) layoutGroup->setTouchEnabled(!dialogOpen_);
    showSummary();
}

// The band's count and position, and the empty list's message.
void MasjidFinder::showSummary() {
    if (!layout) return;
    const bool known = positionKnown_;
    std::string info;
    if (searched_ && items.size() == 1)
        info = GlobalVariables::getString("mosque_count_one");
    else if (searched_)
        info = replaced(GlobalVariables::getString("mosque_count"), "{n}", std::to_string(items.size()));
    else if (searchState == kSearching && !positionKnown_)
        info = GlobalVariables::getString("message_get_location");
    setCaption("Label_Info", info);
    // The place's name, the coordinates small under it; the coordinates alone until the
    // name has come (or where no place is near).
    char position[64] = "";
    if (known) std::snprintf(position, sizeof position, "%.5f, %.5f", myLatitude, myLongitude);
    const bool named = known && !placeName_.empty();
    if (auto* t = layout->find<ui::Text>("Label_Position")) {
        t->setStringFitted(named ? placeName_ : position, kPlaceFontSize, TextBox{kPlaceWidth, kPlaceFontSize * 1.3f, 18, 1});
    }
    setCaption("Label_Coordinates", named ? position : "");
    if (ui::Widget* pin = layout->findWidget("pinIcon")) pin->setVisible(known);
    // An empty list says why: no mosque in the radius, or the look-up that failed.
    std::string why;
    if (items.empty() && !overlay->isVisible()) {
        if (lastFailure_ == kNetworkFailure) why = GlobalVariables::getString("make_sure");
        else if (lastFailure_ == kHostFailed || lastFailure_ == kTimedOut) why = GlobalVariables::getString("auto_fail");
        else if (searched_) why = GlobalVariables::getString("mosque_none");
    }
    if (ui::Widget* panel = layout->findWidget("emptyPanel")) panel->setVisible(!why.empty());
    setCaption("Label_Empty", why);
    // OpenStreetMap's data carries its attribution wherever it is shown.
    const bool osm = source_ == masjid_search::Source::Overpass ||
                     (source_ == masjid_search::Source::None &&
                      masjid_search::configuredSource() == masjid_search::Source::Overpass);
    if (ui::Widget* footer = layout->findWidget("footer")) footer->setVisible(osm);
}

// ---------------------------------------------------------------- the map

void MasjidFinder::handToMap(const std::string& selected) {
    UserDefault& store = UserDefault::instance();
    store.setString("selected_masjid", selected);
    store.flush();
    ORV_FileUtils::getStringJava(GlobalVariables::getClassName(), "openMap");
}

void MasjidFinder::showAll() {
    std::string all = "[";
    for (size_t i = 0; i < items.size(); ++i) all += (i ? "," : "") + items[i]->to_string();
    handToMap(all + "]");
}

void MasjidFinder::listItemClickedWithPoint(ORV_ListView*, ORV_ListViewItem* item, Point) {
    if (overlay->isVisible() || dialogOpen_ || !item) return;
    if (item->index < 0 || item->index >= static_cast<int>(items.size())) return;
    choose(item->index);
    handToMap(items[static_cast<size_t>(item->index)]->to_string());
}

// ---------------------------------------------------------------- the list

unsigned int MasjidFinder::numberOfItems(ORV_ListView*) { return static_cast<unsigned int>(items.size()); }

ORV_ListViewItem* MasjidFinder::itemForIndex(ORV_ListView* l, unsigned int index) {
    const MasjidItem& masjid = *items[index];
    auto* row = static_cast<MasjidListItem*>(l->getReuseNode());
    if (row) row->setMasjidListItem(masjid, static_cast<int>(index));
    else row = MasjidListItem::create(masjid, static_cast<int>(index));
    row->setChosen(static_cast<int>(index) == chosenRow);
    return row;
}

void MasjidFinder::choose(int row) {
    if (items.empty()) return;
    chosenRow = std::clamp(row, 0, static_cast<int>(items.size()) - 1);
    ORV_ListViewItem* first = list->firstVisibleItem();
    const int top = first ? first->index : 0;
    if (chosenRow < top) list->jumpToIndex(chosenRow);
    else if (chosenRow >= top + kRowsInView) list->jumpToIndex(chosenRow - kRowsInView + 1);
    updateChoiceFrame();
}

void MasjidFinder::updateChoiceFrame() {
    if (!list->items) return;
    for (ORV_ListViewItem* r : *list->items)
        if (auto* row = dynamic_cast<MasjidListItem*>(r)) row->setChosen(row->index == chosenRow);
}

// ---------------------------------------------------------------- input

void MasjidFinder::buttonEventListener(ui::Widget* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::Ended || !sender) return;
    const std::string& name = sender->getName();
    if (name == "Button_Refresh") {
        if (searchState != kPositionKnown) {
            autoMode();
        } else {
            showOverlay();
            startGetNearMasjid();
        }
    } else if (name == "Button_Map") {
        showAll();
    } else if (name == "btn_back") {
        keyBackClicked();
    }
}

void MasjidFinder::keyBackClicked() {
    DialogUtils* dialogs = DialogUtils::getInstance();
    if (dialogOpen_ && dialogs->dialogShowing) {
        dialogs->closedDialog();
        return;
    }
    SceneController::getInstance()->showDavazuRiruveScene();
}

void MasjidFinder::dialogClosed(int dialogId, int) {
    if (dialogId != kMapHintDialog) return;
    dialogOpen_ = false;
    if (!pendingToast_.empty()) {
        DialogUtils::getInstance()->showToast(this, kToastSeconds, GlobalVariables::getInstance()->fontName,
                                              pendingToast_, kToastFontSize);
        pendingToast_.clear();
    }
    if (layoutGroup) layoutGroup->setTouchEnabled(!overlay->isVisible());
}

bool MasjidFinder::onKeyEvent(const KeyEvent& e) {
    if (dialogOpen_ || !e.down()) return false;
    const bool idle = !overlay->isVisible();
    switch (e.code) {
        case key::F5: if (idle) buttonEventListener(layout ? layout->findWidget("Button_Refresh") : nullptr,
                                                    ui::TouchEventType::Ended);
            return true;
        case 'r':
            if (!e.ctrl) return false;
            if (idle)
                buttonEventListener(layout ? layout->findWidget("Button_Refresh") : nullptr, ui::TouchEventType::Ended);
            return true;
        case key::Up: choose(chosenRow < 0 ? 0 : chosenRow - 1); return true;
        case key::Down: choose(chosenRow + 1); return true;
        case key::PageUp: choose(std::max(0, chosenRow) - kRowsInView); return true;
        case key::PageDown: choose(std::max(0, chosenRow) + kRowsInView); return true;
        case key::Home: choose(0); return true;
        case key::End: choose(static_cast<int>(items.size()) - 1); return true;
        case key::Enter:
            if (!idle || items.empty()) return true;
            if (chosenRow < 0) choose(0);
            else handToMap(items[static_cast<size_t>(chosenRow)]->to_string());
            return true;
        default: return false;
    }
}

bool MasjidFinder::onMouseWheel(const WheelEvent& e) {
    if (dialogOpen_ || items.empty()) return false;
    // One notch moves a row; the ends stay in place.
    list->scrollRows(-std::clamp(e.dy, -10.0f, 10.0f), MasjidListItem::kHeight);
    return true;
}
