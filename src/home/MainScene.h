#pragma once
// The home screen: today's prayer times with the live countdown to the next prayer,
// the Hijri date and the days to the next holiday, the Qibla compass, the settings
// panel with its lists, the location panels (the automatic look-up and the manual
// country, province or initial-letter and city lists), the notification switches and
// the exit. One layout, "DavazuRiruve_1.ExportJson", holds every panel; panels slide
// by the layout's named animations (docs/home-screen.md).
//
// Menu modes (which panel takes the back key):
//   0 schedule, 1 settings, 2 Qibla, 3 automatic location running, 4 location
//   settings, 5 manual location, 6 notification settings, 7 exit dialog open.
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "alarms/AlarmTexts.h"
#include "core/Dialog.h"
#include "core/DialogListView.h"
#include "engine/base/array.h"
#include "engine/scene/layer.h"
#include "engine/ui/armature.h"
#include "engine/ui/text.h"
#include "orvlib/ORV_ClickSprite.h"
#include "orvlib/ORV_ParentLayer.h"
#include "orvlib/ORVLib_Delegate.h"
#include "prayer/FunctionDaily.h"
#include "prayer/PlaceEntities.h"

namespace ve {
class HttpClient;
class HttpResponse;
class LayerColor;
class Scale9Sprite;
class Label;
namespace ui {
class Button;
class CheckBox;
class ImageView;
class TouchGroup;
class Widget;
enum class TouchEventType;
enum class CheckBoxEventType;
}  // namespace ui
}  // namespace ve

class MainScene : public ORV_ParentLayer,
                  public DialogListViewDelegate,
                  public DialogDelegate,
                  public ORV_ClickSpriteDelegate,
                  public StandardDelegate {
public:
    // The heading of a list dialog: the name of the setting it chooses.
    static std::string listTitle(int kind);
    // "1 day", "2 days" (the unit's key, or its "_one" form for one and minus one).
    static std::string countOf(int n, const std::string& unitKey);
    static constexpr int kSceneTag = 7234;
    static constexpr int kLayerTag = 1;
    static constexpr int kExitDialog = 7;
    // Once, for a store of an earlier version still computing with its old default: the
    // place's authority computes otherwise; Yes switches to it, No keeps the old method.
    static constexpr int kMethodNoticeDialog = 8;
    // Settings lists (dialog ids): the location lists 0, 1, 2, 9 and the settings 3 … 8.
    enum ListKind {
        kCountryList = 0, kProvinceList = 1, kCityList = 2, kMethodList = 3, kJuristicList = 4,
        kCorrectionList = 5, kLanguageList = 6, kReminderList = 7, kSoundList = 8, kLetterList = 9,
        // The high-latitude rule; the user's minutes: which prayer, then how many.
        kHighLatitudeList = 10, kAdjustPrayerList = 11, kAdjustMinutesList = 12, kHijriCalendarList = 13,
        // The sahur reminder's minutes before imsak.
        kSahurList = 14,
        // The look: following the desktop, light, dark (the store's "theme" 0..2).
        kThemeList = 15
    };
    // Progress of the automatic look-up.
    enum LocationStep { kIdle = 0, kWaitingForDevice = 1, kWaitingForTimeZone = 2, kNetworkFailed = 3, kFinished = 9 };
    // Why the automatic look-up ended.
    enum CancelReason { kDone = 0, kHostFailed = 1, kTimedOut = 2, kNetworkFailure = 3 };

    static constexpr float kFirstPollSeconds = 1.5f;
    static constexpr float kLookupTimeoutSeconds = 25;
    static constexpr float kSwipePoints = 50;

    // A new scene tagged 7234 holding a new home screen tagged 1.
    static ve::Scene* scene();
    // The same, entering its settings at once (after the look changed there).
    static ve::Scene* sceneWithSettingsOpen();
    static MainScene* create();
    MainScene();
    ~MainScene() override;
    const char* typeName() const override { return "MainScene"; }

    // ---- the stage and input
    void onEnter() override;
    void onExit() override;
    void onTouchesBegan(const ve::TouchList& touches) override;
    void onTouchesMoved(const ve::TouchList& touches) override;
    void onTouchesEnded(const ve::TouchList& touches) override;
    void didAccelerate(double x, double y, double z, double timestamp) override;
    void keyBackClicked() override;

    // ---- delegates
    void dialogListViewShowed(DialogListView* dialog) override;
    void dialogListViewClosed(DialogListView* dialog) override;
    void dialogListViewItemChoosed(DialogListView* dialog, int index) override;
    void dialogShowed(int dialogId) override {}
    void dialogClosed(int dialogId, int button) override;
    // The desktop's file chooser's answer (MainSceneSound.cpp): a sound file, or why none.
    void standardSuccessed(std::string first, std::string path, int code) override;
    void standardFailed(std::string first, std::string chooser, int code) override;
    // The sound list's rows after the sounds: "Choose a sound file…", Fajr's file, and
    // "Fajr: the same sound" while Fajr has a file of its own.
    static constexpr int kChooseSoundFile = -1, kChooseFajrFile = -2, kFajrSameSound = -3;
    void addSoundFileRows();
    void soundFileRowChosen(int key);
    int choosingSoundFor_ = 0;  // the row that opened the chooser, while it is open
    void clickSpriteClicked(ORV_ClickSprite* sprite) override {}

    // ---- panels
    // Slides to a state (0 … 11) by its named animation; nothing while one runs.
    void show(int state);
    void showFinished();

    // ---- the schedule
    void refreshCounter();
    void updateCounterPrayer(float dt);
    void scheduleCounter();
    void animateNextSholah(int unused);
    void stopAnimation();

    // ---- settings and language
    void loadSetting();
    void setLanguage();
    void refreshLanguageAll();
    void showLocationDialog(int kind);
    void showExitDialog();
    void offerAuthorityMethod();
    void buttonEventListener(ve::ui::Widget* widget, ve::ui::TouchEventType event);
    void checkBoxEventListener(ve::ui::CheckBox* box, ve::ui::CheckBoxEventType event);

    // ---- location (main_scene_location.cpp)
    void autoMode();
    void cancelAuto(int reason);
    void updateLocation(float dt);
    void removeBgAuto();
    void startGetTimezone();
    void getTimeZoneCallback(ve::HttpClient* client, ve::HttpResponse* response);
    void startGetLocationName();
    void getLocationNameCallback(ve::HttpClient* client, ve::HttpResponse* response);

    // ---- Qibla
    void setQiblat();

    // ---- the exit procedure: the settings and both prayer-times lines stored and
    // flushed, the host's alarm service called, the program closed.
    void exitApplication();

    // ---- state
    ve::ui::Widget* layout = nullptr;
    ve::Point touchStart;
    std::vector<std::string> prayerLabels;
    std::vector<std::string> prayerTimes;
    int screenState = -1;
    bool animating = false;
    int nextPrayer = 0;
    float remainingSeconds = 0;
    int menuMode = 0;
    FunctionDaily compass;
    float qiblaDirection = 0;
    float heading = 0;
    ve::RefPtr<ve::Array<CountryEntity>> countries;
    ve::RefPtr<CountryEntity> selectedCountry;
    ve::RefPtr<ProvinceEntity> selectedProvince;
    ve::RefPtr<CityEntity> selectedCity;
    ve::RefPtr<ve::Array<ProvinceEntity>> provinces;
    ve::RefPtr<ve::Array<CityEntity>> provinceCities;
    ve::RefPtr<ve::Array<CityEntity>> countryCities;
    ve::RefPtr<ve::Array<CityEntity>> prefixCities;
    int cityPrefixIndex = 0;
    int cityIndex = 0;
    float pendingLatitude = 0;
    float pendingLongitude = 0;
    int locationStep = kIdle;
    bool busy = false;
    float elapsed = 0;
    int dialogKind = -1;
    ve::RefPtr<ve::Array<DialogListViewEntity>> dialogEntries;
    std::vector<std::string> methodNames;
    std::vector<std::string> methodShortNames;
    std::vector<std::string> languageNames;
    std::vector<std::string> adhanSoundNames;
    int lastHighlighted = 0;

    // The touch group that holds the layout.
    ve::ui::TouchGroup* layoutGroup = nullptr;
    // The location-wait overlay: the dim layer, its panel, its text and the globe.
    ve::LayerColor* waitLayer = nullptr;
    ve::Scale9Sprite* waitPanel = nullptr;
    ve::Label* waitLabel = nullptr;
    ve::RefPtr<ve::ui::Armature> globe;
    // Until the first start's look-up has placed the user (or the user has come back
    // to the schedule), the schedule shows no times.
    bool firstPlacePending = false;

private:
    // Widgets of the layout by name (null when the layout lacks one).
    ve::ui::Widget* widget(const std::string& name) const;
    ve::ui::Text* text(const std::string& name) const;
    ve::ui::Button* button(const std::string& name) const;
    void setText(const std::string& name, const std::string& value);
    void setTitle(const std::string& buttonName, const std::string& title);
    void setLocationText(const std::string& name);
    void keepCounterOnScreen(ve::ui::Widget* picture);
    void showImsakAndSunrise(const std::string& imsak);
    void showGregorianDate(const std::tm& local);
    ve::Label* dayTimesLabel_ = nullptr;   // held by the schedule panel
    // In Ramadan the imsak part of that line counts: from Isha until imsak the time left
    // to imsak, by day the time left to Maghrib (iftar).
    void showFastingLine();
    void tickFastingLine();
    std::string sunrisePart_;              // "Terbit 05:54" of the line
    int64_t fastingTarget_ = 0;            // the instant counted to; 0: no count
    std::string fastingPattern_;           // the line's text with {left} still to fill
    int64_t fastingShown_ = -1;            // the seconds left last shown
    ve::Label* gregorianLabel_ = nullptr;  // held by the date card
    void applyTitles(int state);
    void showQiblaDegrees();
    void layOutTitles();
    void showHijriDate();
    int secondsToPlaceMidnight();
    void refreshSoundChoices();
    int soundRow(int stored) const;
    void buildWaitOverlay();
    void setWaitText(const std::string& text);
    // The layout takes touches unless a look-up, a dialog or a list dialog holds the screen.
    void updateLayoutTouch();
    bool listDialogOpen() const;
    std::string correctionTitle(int days) const;
    std::string hijriCalendarTitle() const;
    static std::string themeTitle(int choice);
    std::string reminderTitle(int minutes) const;
    std::string sahurTitle(int minutes) const;
    std::string highLatitudeTitle(int rule) const;
    std::string adjustmentTitle(int prayer, int minutes) const;
    std::string adjustmentsTitle() const;

    // Manual location (main_scene_location.cpp)
    void chooseLocation(int kind, int index);
    void applyCity(CityEntity* city);
    void preselectSavedChoice();
    bool hasProvinceList(const std::string& countryId) const;
    void addLocationRows(int kind, int* initialRow);
    void addRow(int key, const std::string& label);
    std::string juristicTitle(int juristicMethod) const;
    std::string notificationsTitle() const;  // the prayer notifications' state  // the Asr rule's button title
    std::string panelCountryId() const;  // the manual panel's country: the one chosen there, else the stored one
    const ve::RefPtr<ve::Array<CityEntity>>& panelCities() const;
    void awaitCity();
    void addRows(const std::vector<std::string>& labels);
    void sendLookup(const std::string& url, void (MainScene::*callback)(ve::HttpClient*, ve::HttpResponse*));
    void lookupFailed();

    ve::ui::CheckBox* checkBoxes_[5] = {};
    ve::ui::CheckBox* imsakBox_ = nullptr;     // the imsak alarm
    ve::ui::CheckBox* everyDayBox_ = nullptr;  // the fasting alarms outside Ramadan too
    std::map<std::string, float> titleSizes_;  // each value button's own title size
    // Retained: it moves from picture to picture with the countdown's target.
    ve::RefPtr<ve::ui::Text> counterText_;
    bool dialogOpen_ = false;
    DialogListView* listDialog_ = nullptr;
    float untilNewDay_ = 86400;  // seconds until the place's midnight, counted by the tick
    int adjustingPrayer_ = 0;    // the prayer whose minutes list is open (0 Fajr .. 4 Isha)
    std::vector<velmira::alarms::SoundChoice> soundChoices_;  // the sound list's rows
};
