// The home screen's location: the automatic look-up (the host's position fix, then the
// time zone and the place name from the web services) with its wait overlay, and the
// manual choice from the country, province or initial-letter and city lists.
#include <cstdlib>

#include "core/DialogUtils.h"
#include "core/GlobalVariables.h"
#include "core/Toast.h"
#include "engine/base/log.h"
#include "engine/render/scale9_sprite.h"
#include "engine/scene/action.h"
#include "engine/scene/director.h"
#include "engine/services/clock.h"
#include "engine/services/http_client.h"
#include "engine/services/time_zone.h"
#include "engine/services/user_default.h"
#include "engine/ui/armature.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_group.h"
#include "orvlib/AppSettings.h"
#include "orvlib/ORV_FileUtils.h"
#include "prayer/CitiesFunction.h"
#include "prayer/LocationLookups.h"
#include "home/MainScene.h"

using namespace ve;

namespace {

constexpr float kToastSeconds = 2;
constexpr int kToastFontSize = 30;
constexpr int kWaitZ = 900;  // above the layout, below dialogs and toasts

Point waitPanelHidden(const Size& win, const Size& panel) { return {win.width / 2, win.height + panel.height}; }

}  // namespace

// ---------------------------------------------------------------- the wait overlay

void MainScene::buildWaitOverlay() {
    const Size win = Director::instance().getWinSize();
    waitLayer = LayerColor::create(Color4B{0, 0, 0, 144}, win.width, win.height);
    waitLayer->setVisible(false);
    addChild(waitLayer, kWaitZ);
    waitPanel = Scale9Sprite::createWithSpriteFrameName("box_toast.png");
    waitPanel->setPreferredSize(Size(win.width - 60, 400));
    waitPanel->setPosition(win.width / 2, win.height / 2);
    waitLayer->addChild(waitPanel);
    const Size panel = waitPanel->getContentSize();
    waitLabel = Label::create(GlobalVariables::getString("message_get_location"),
                              GlobalVariables::getInstance()->fontName, 30);
    Toast::wrapLabel(waitLabel);
    waitLabel->setPosition(panel.width / 2, 80);
    waitPanel->addChild(waitLabel);
    globe = ui::Armature::create("GlobeAnimation.ExportJson", "NewAnimation2");
    if (globe) {
        globe->setPosition(panel.width / 2, 250);
        waitPanel->addChild(globe.get(), 11);
    }
}

void MainScene::setWaitText(const std::string& text) {
    if (!waitLabel) return;
    waitLabel->setString(text);
    Toast::wrapLabel(waitLabel);
}

void MainScene::removeBgAuto() {
    if (waitLayer) waitLayer->setVisible(false);
    if (globe) globe->stop();
}

// ---------------------------------------------------------------- the automatic look-up

void MainScene::autoMode() {
    menuMode = 3;
    locationStep = kWaitingForDevice;
    busy = true;
    updateLayoutTouch();

    const Size win = Director::instance().getWinSize();
    if (waitLayer) {
        waitLayer->setVisible(true);
        waitPanel->stopAllActions();
        waitPanel->runAction(EaseBackOut::create(MoveTo::create(0.3f, Point(win.width / 2, win.height / 2))));
    }
    if (globe) globe->play(0);

    UserDefault::instance().setInteger("retrievelocationstatus", 0);
    ORV_FileUtils::getStringJava(GlobalVariables::getClassName(), "updateLocationJNI");
    elapsed = 0;
    schedule(&MainScene::updateLocation);
    log("Getting location data...");
}

void MainScene::updateLocation(float dt) {
    elapsed += dt;
    if (elapsed < kFirstPollSeconds || locationStep != kWaitingForDevice) return;
    UserDefault& store = UserDefault::instance();
    int status = store.getInteger("retrievelocationstatus", 0);
    if (status == -1) {
        unschedule(&MainScene::updateLocation);
        log("auto_fail");
        cancelAuto(kHostFailed);
    } else if (status == 1) {
        pendingLatitude = static_cast<float>(store.getInteger("latitude_int", -6175030) / 1000000.0);
        pendingLongitude = static_cast<float>(store.getInteger("longitude_int", 106826908) / 1000000.0);
        log("Success getLocation : %0.2f / %0.2f", pendingLatitude, pendingLongitude);
        GlobalVariables* s = GlobalVariables::getInstance();
        s->latitude = pendingLatitude;
        s->longitude = pendingLongitude;
        unschedule(&MainScene::updateLocation);
        setTitle("lokasiButton", GlobalVariables::getString("automatic_mode"));
        locationStep = kWaitingForTimeZone;
        startGetTimezone();
    } else if (status == 0 && elapsed > kLookupTimeoutSeconds) {
        unschedule(&MainScene::updateLocation);
        cancelAuto(kTimedOut);
        log("Auto fail");
        show(8);
    }
}

void MainScene::startGetTimezone() {
    setWaitText(GlobalVariables::getString("message_get_timezone"));
    std::string url = location_lookups::timeZoneUrl(AppSettings::timezoneService(), pendingLatitude, pendingLongitude,
                                                    Clock::instance().nowSeconds());
    log("Getting timezone... %s", maskedUrl(url).c_str());
    sendLookup(url, &MainScene::getTimeZoneCallback);
}

// A GET of the address whose answer comes to the member; the screen is kept meanwhile.
void MainScene::sendLookup(const std::string& url, void (MainScene::*callback)(HttpClient*, HttpResponse*)) {
    auto* request = new HttpRequest();
    request->setUrl(url);
    request->setResponseCallback(this, [this, callback](HttpClient* c, HttpResponse* r) { (this->*callback)(c, r); });
    HttpClient::getInstance().send(request);
    request->release();
}

void MainScene::getTimeZoneCallback(HttpClient*, HttpResponse* response) {
    std::string body = response ? response->getResponseDataString() : "";
    // An answer without a readable offset is no answer: the time zone would become 0.
    std::optional<double> seconds;
    if (response && response->isSucceed() && response->getResponseCode() == 200)
        seconds = location_lookups::rawOffsetSeconds(body);
    if (!seconds) {
        lookupFailed();
        return;
    }
    float hours = static_cast<float>(*seconds / 3600);
    log("string timezone : %s", body.c_str());
    UserDefault& store = UserDefault::instance();
    const int zone = static_cast<int>(hours);  // whole hours, toward zero
    store.setInteger("timeZone", zone);
    store.flush();
    GlobalVariables* s = GlobalVariables::getInstance();
    s->latitude = pendingLatitude;
    s->longitude = pendingLongitude;
    s->timeZone = zone;
    // The zone itself, when the answer names one, decides the offset of every date;
    // a zone left from an earlier place must not stay.
    s->timeZoneId = location_lookups::timeZoneId(body).value_or("");
    s->autoMode = true;
    store.setInteger("isnew", 0);
    store.flush();
    cancelAuto(kDone);
    locationStep = kFinished;
    s->saveSetting();
    firstPlacePending = false;
    refreshCounter();
    startGetLocationName();
}

void MainScene::startGetLocationName() {
    setWaitText(GlobalVariables::getString("message_get_place_name"));
    GlobalVariables* s = GlobalVariables::getInstance();
    std::string url = location_lookups::placeNameUrl(AppSettings::geocodeService(), s->latitude, s->longitude);
    log("Getting location name... %s", maskedUrl(url).c_str());
    sendLookup(url, &MainScene::getLocationNameCallback);
}

void MainScene::getLocationNameCallback(HttpClient*, HttpResponse* response) {
    if (!response || !response->isSucceed() || response->getResponseCode() != 200) {
        lookupFailed();
        return;
    }
    GlobalVariables* s = GlobalVariables::getInstance();
    std::string body = response->getResponseDataString();
    std::string name;
    switch (location_lookups::placeName(body, &name)) {
        case location_lookups::PlaceNameResult::Found:
            s->locationName = name;
            setLocationText(name);
            break;
        case location_lookups::PlaceNameResult::Unparsable: log("ERROR PARSE %s", body.c_str()); break;
        case location_lookups::PlaceNameResult::NoMatch: break;
    }
    cancelAuto(kDone);
    locationStep = kFinished;
    s->saveSetting();
    // During the first start the schedule stays.
    if (!s->firstRun) {
        setTitle("lokasiButton", s->locationName);
        show(6);
    }
}

// A web look-up that failed: the toast, then the manual panel.
void MainScene::lookupFailed() {
    log("Please check your internet connection");
    locationStep = kNetworkFailed;
    cancelAuto(kNetworkFailure);
    show(8);
}

void MainScene::cancelAuto(int reason) {
    if (reason == kHostFailed || reason == kTimedOut || reason == kNetworkFailure) {
        DialogUtils::getInstance()->showToast(this, kToastSeconds, GlobalVariables::getInstance()->fontName,
                                              GlobalVariables::getString(reason == kNetworkFailure ? "make_sure" : "auto_fail"),
                                              kToastFontSize);
    }
    if (waitPanel) {
        const Size win = Director::instance().getWinSize();
        waitPanel->stopAllActions();
        waitPanel->runAction(Sequence::create(
            DelayTime::create(reason == kDone ? 0.2f : 2.4f),
            EaseBackIn::create(MoveTo::create(0.3f, waitPanelHidden(win, waitPanel->getContentSize()))),
            CallFunc::create([this] { removeBgAuto(); })));
    }
    GlobalVariables* s = GlobalVariables::getInstance();
    busy = false;
    // The first start's look-up runs over the schedule: once it is done the back key is
    // the schedule's again (or that of a panel or dialog the user has opened since),
    // rather than that of a location panel that is not there.
    if (s->firstRun && reason == kDone) {
        if (menuMode == 3) menuMode = 0;
    } else {
        menuMode = 4;
    }
    locationStep = kIdle;
    updateLayoutTouch();
    // The look-up is over: the globe stops now (the panel slides away after the toast), so
    // that nothing keeps the window drawing under the next panel.
    if (globe) globe->stop();

    if (s->firstRun && (reason == kHostFailed || reason == kTimedOut)) {
        menuMode = 5;
        preselectSavedChoice();
        show(11);
    }
}

// ---------------------------------------------------------------- the manual choice

bool MainScene::hasProvinceList(const std::string& countryId) const {
    return !CitiesFunction::provinceSources(countryId.c_str()).empty();
}

// The saved country, its province at provinceId and that province's city at cityId, on
// the buttons of the manual panel, when the country has a province list.
void MainScene::preselectSavedChoice() {
    GlobalVariables* s = GlobalVariables::getInstance();
    if (!countries || !hasProvinceList(s->countryId)) return;
    int index = FunctionDaily::getCountryIndexFromId(s->countryId, countries.get());
    if (index < 0) return;
    s->countryIndex = index;
    selectedCountry = countries->at(static_cast<size_t>(index));
    setTitle("countryButton", selectedCountry->name);
    setText("provinceLabel", GlobalVariables::getString("province"));
    provinces = CitiesFunction::getProvince(selectedCountry->id.c_str());
    if (s->provinceId < 0 || s->provinceId >= static_cast<int>(provinces->count())) return;
    selectedProvince = provinces->at(static_cast<size_t>(s->provinceId));
    setTitle("provinceButton", selectedProvince->name);
    provinceCities = CitiesFunction::getCities(selectedCountry->id.c_str(), selectedProvince->id);
    if (s->cityId < 0 || s->cityId >= static_cast<int>(provinceCities->count())) return;
    selectedCity = provinceCities->at(static_cast<size_t>(s->cityId));
    setTitle("cityButton", selectedCity->name);
}

void MainScene::addLocationRows(int kind, int* initialRow) {
    switch (kind) {
        case kCountryList:
            if (!countries) return;
            for (size_t i = 0; i < countries->count(); ++i) addRow(static_cast<int>(i), countries->at(i)->name);
            *initialRow = std::max(0, FunctionDaily::getCountryIndexFromId(panelCountryId(), countries.get()));
            break;
        case kProvinceList:
            if (!provinces) return;
            for (ProvinceEntity* p : *provinces) addRow(p->id, p->name);
            *initialRow = selectedProvince && selectedProvince->id >= 0 ? selectedProvince->id : 0;
            break;
        case kCityList: {
            const auto& cities = panelCities();
            if (!cities) return;
            for (CityEntity* c : *cities) {
                addRow(0, c->name);
                dialogEntries->at(dialogEntries->count() - 1)->weight = c->population;  // ranks the search's hits
            }
            // The chosen city when it is in this list, else the first.
            *initialRow = 0;
            for (size_t i = 0; selectedCity && i < cities->count(); ++i)
                if (cities->at(i) == selectedCity.get()) *initialRow = static_cast<int>(i);
            break;
        }
        case kLetterList:
            for (int c = 'A'; c <= 'Z'; ++c) addRow(c, std::string(1, static_cast<char>(c)));
            *initialRow = std::max(0, selectedProvince ? selectedProvince->id : 0);
            break;
        default: break;
    }
}

std::string MainScene::panelCountryId() const {
    return selectedCountry && !selectedCountry->id.empty() ? selectedCountry->id
                                                           : GlobalVariables::getInstance()->countryId;
}

// The cities the city list offers: the chosen province's, or, in a country without
// provinces, those of the chosen initial letter (all of them before a letter is chosen).
const ve::RefPtr<ve::Array<CityEntity>>& MainScene::panelCities() const {
    static const ve::RefPtr<ve::Array<CityEntity>> none;
    if (hasProvinceList(panelCountryId())) return selectedProvince && selectedProvince->id >= 0 ? provinceCities : none;
    return prefixCities ? prefixCities : countryCities;
}

// Until a city is chosen the city button asks for one; the place stays as it was.
void MainScene::awaitCity() {
    selectedCity = nullptr;
    setTitle("cityButton", GlobalVariables::getString("choosecity"));
}

void MainScene::applyCity(CityEntity* city) {
    if (!city) return;
    GlobalVariables* s = GlobalVariables::getInstance();
    setLocationText(city->name);
    s->latitude = static_cast<float>(std::atof(city->latitude.c_str()));
    s->longitude = static_cast<float>(std::atof(city->longitude.c_str()));
    pendingLatitude = s->latitude;
    pendingLongitude = s->longitude;
    s->timeZone = static_cast<int>(FunctionDaily::getTimezoneOffset(city->timeZoneId));
    s->timeZoneId = ve::TimeZone::find(city->timeZoneId) ? city->timeZoneId : "";
    s->locationName = city->name;
    if (selectedCountry) s->countryId = selectedCountry->id;
    // The schedule behind the panels follows the choice at once.
    firstPlacePending = false;
    refreshCounter();
}

// Choosing a country, a province or an initial letter only narrows the lists: the place
// (and the stored choice) changes when a city is chosen, so backing out keeps the old one.
void MainScene::chooseLocation(int kind, int index) {
    GlobalVariables* s = GlobalVariables::getInstance();
    const size_t i = static_cast<size_t>(index);
    switch (kind) {
        case kCountryList: {
            if (!countries || i >= countries->count()) return;
            selectedCountry = countries->at(i);
            setTitle("countryButton", selectedCountry->name);
            prefixCities = nullptr;
            if (hasProvinceList(selectedCountry->id)) {
                provinces = CitiesFunction::getProvince(selectedCountry->id.c_str());
                setText("provinceLabel", GlobalVariables::getString("province"));
                if (provinces->empty()) return;
                selectedProvince = provinces->at(0);
                setTitle("provinceButton", selectedProvince->name);
                provinceCities = CitiesFunction::getCities(selectedCountry->id.c_str(), selectedProvince->id);
            } else {
                setText("provinceLabel", GlobalVariables::getString("cityprefix"));
                setTitle("provinceButton", "-");
                cityPrefixIndex = 0;
                cityIndex = 0;
                countryCities = FunctionDaily::getCitiesByCountry(selectedCountry->id);
                selectedProvince = make<ProvinceEntity>(-1, "-");
            }
            awaitCity();
            break;
        }
        case kProvinceList: {
            if (!provinces || i >= provinces->count() || !selectedCountry) return;
            selectedProvince = provinces->at(i);
            setTitle("provinceButton", selectedProvince->name);
            provinceCities = CitiesFunction::getCities(selectedCountry->id.c_str(), selectedProvince->id);
            awaitCity();
            break;
        }
        case kCityList: {
            const auto& cities = panelCities();
            if (!cities || i >= cities->count()) return;
            selectedCity = cities->at(i);
            setTitle("cityButton", selectedCity->name);
            log("selectedCity = %s|%s", selectedCity->latitude.c_str(), selectedCity->longitude.c_str());
            applyCity(selectedCity.get());
            s->provinceId = selectedProvince ? std::max(0, selectedProvince->id) : 0;
            s->cityId = index;
            break;
        }
        case kLetterList: {
            if (!countryCities || countryCities->empty()) return;
            cityPrefixIndex = index;
            cityIndex = 0;
            selectedProvince = make<ProvinceEntity>(index, "");
            const char upper = static_cast<char>('A' + index), lower = static_cast<char>('a' + index);
            prefixCities = make<Array<CityEntity>>();
            for (CityEntity* c : *countryCities)
                if (!c->name.empty() && (c->name[0] == upper || c->name[0] == lower)) prefixCities->push(c);
            if (prefixCities->empty()) prefixCities = nullptr;  // no city of that letter: all of them
            setTitle("provinceButton", std::string(1, upper));
            awaitCity();
            break;
        }
        default: break;
    }
}
