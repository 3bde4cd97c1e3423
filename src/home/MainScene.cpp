#include "home/MainScene.h"
#include "home/QiblaSunPanel.h"

#include <algorithm>
#include <cmath>

#include "app/SceneController.h"
#include "alarms/AlarmInstance.h"
#include "alarms/AlarmTexts.h"
#include "calendar/HijriCalendar.h"
#include "calendar/IslamicDate.h"
#include "core/DialogUtils.h"
#include "orvlib/AppSettings.h"
#include "core/Function.h"
#include "core/GlobalVariables.h"
#include "core/Theme.h"
#include "engine/base/log.h"
#include "engine/render/label.h"
#include "engine/scene/action.h"
#include "engine/scene/director.h"
#include "engine/services/clock.h"
#include "engine/services/time_zone.h"
#include "engine/services/user_default.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_group.h"
#include "engine/ui/widget.h"
#include "orvlib/ORV_FileUtils.h"
#include "orvlib/ORV_Function.h"
#include "prayer/CalculationMethods.h"
#include "prayer/Timetable.h"

using namespace ve;

namespace {

constexpr int kTitleActionTag = 41;
constexpr float kMinTextSize = 16;   // outside text is never drawn smaller
constexpr float kPlaceMargin = 16;
constexpr float kDayTimesSize = 17;   // imsak and sunrise under the pictures
constexpr float kGregorianSize = 20;  // the Gregorian date beside the weekday
constexpr float kDateRight = 300;     // where the date card's left part ends (before its divider)
constexpr float kCounterMargin = 6;  // the countdown badge keeps this clear of the screen's edges
constexpr float kHolidayCaptionWidth = 230;  // the date card's right part, inside its margins   // the place's marker and name stay this far inside the panel
constexpr int kNeedleActionTag = 42;

// The five prayers of the schedule, Fajr (1) to Isha (5): layout names, store keys,
// pictures and the notification switch of each.
struct PrayerWidgets {
    const char* name;       // "subuh" → subuhImage, subuhShadow, subuhClockText, subuhLabelText
    const char* storeKey;   // the time the host's alarm service reads
    const char* picture;
    const char* highlighted;
    const char* checkBox;
    int GlobalVariables::*notify;
};
const PrayerWidgets kPrayers[5] = {
    {"subuh", "fajr_time", "subuh.png", "subuh_on.png", "subuhCB", &GlobalVariables::notifyFajr},
    {"zuhur", "dhuhr_time", "zuhur.png", "zuhur_on.png", "dzuhurCB", &GlobalVariables::notifyDhuhr},
    {"ashar", "asr_time", "ashar_bg.png", "ashar_bg_on.png", "asharCB", &GlobalVariables::notifyAsr},
    {"maghrib", "maghrib_time", "maghrib_bg.png", "maghrib_bg_on.png", "magribCB", &GlobalVariables::notifyMaghrib},
    {"isya", "isha_time", "isya_bg.png", "isya_bg_on.png", "isyaCB", &GlobalVariables::notifyIsha},
};

// One animation per state of show(): its name and the menu mode it enters.
struct StateAnimation {
    const char* name;
    int menuMode;
};
const StateAnimation kStates[12] = {
    {"JadwalEnter", 0},
    {"TessavornSceneToQiblatScene", 2},
    {"QiblatSceneToTessavornScene", 0},
    {"TessavornSceneToSettingScene", 1},
    {"SettingSceneToTessavornScene", 0},
    {"setingLokasi", 4},
    {"setingLokasiBack", 1},
    {"setingLokasiManualBack", 4},
    {"setingLokasiManual", 5},
    {"NotifikasiSholat", 6},
    {"NotifSholatBack", 1},
    {"TessavornToLokasiManual", 5},
};

// The feature buttons of the home screen and the screens they open.
struct FeatureButton {
    const char* name;
    void (SceneController::*show)();
};
const FeatureButton kFeatureButtons[] = {
    {"buttonQuran", &SceneController::showQuranScene},       {"buttonMasjidFinder", &SceneController::showMasjidScene},
    {"buttonCalculator", &SceneController::showKalkulatorScene}, {"buttonCalendar", &SceneController::showKalenderScene},
    {"buttonTasbih", &SceneController::showTasbihScene},     {"buttonDoa", &SceneController::showDoaScene},
    {"buttonHadith", &SceneController::showHadithScene},     {"buttonAsmaulHusna", &SceneController::showAsmaScene},
    {"buttonGiftCard", &SceneController::showGiftCardScene},
};

// Buttons of the layout and what a tap on each does (lists and menus by kind).
const char* const kSettingsListButtons[] = {"kalkulasiButton", "metAsarButton",   "koreksiButton",
                                            "bahasaButton",    "notifAwalButton", "suaraAzanButton",
                                            "lintangButton",   "penyesuaianButton", "kalenderButton",
                                            "temaButton"};
const int kSettingsListKinds[] = {MainScene::kMethodList,   MainScene::kJuristicList,     MainScene::kCorrectionList,
                                  MainScene::kLanguageList, MainScene::kReminderList,     MainScene::kSoundList,
                                  MainScene::kHighLatitudeList, MainScene::kAdjustPrayerList,
                                  MainScene::kHijriCalendarList, MainScene::kThemeList};
// The Hijri calendar list: following the country (stored ""), then the four calendars.
const velmira::HijriCalendarKind kHijriCalendarRows[] = {
    velmira::HijriCalendarKind::Mabims, velmira::HijriCalendarKind::UmmAlQura, velmira::HijriCalendarKind::Khgt,
    velmira::HijriCalendarKind::Tabular};
// The high-latitude rules offered (stored 1..3) and their names' keys.
const char* const kHighLatitudeKeys[] = {"highlat_midnight", "highlat_oneseventh", "highlat_anglebased"};
// The sahur reminder's choices, minutes before imsak (0: none).
const int kSahurMinutes[] = {0, 15, 30, 45, 60, 90, 120};

// Labels relabelled by refreshLanguageAll: widget, string key.
const std::pair<const char*, const char*> kLocalizedLabels[] = {
    {"countryLabel", "country"}, {"provinceLabel", "province"}, {"cityLabel", "city"},
    {"kalkulasiLabel", "calculationmethod"}, {"metAsarLabel", "juristicmethod"}, {"lokasiLabel", "location"},
    {"koreksiLabel", "hijricorrection"}, {"bahasaLabel", "language"}, {"notifAwalLabel", "earliernotification"},
    {"suaraAzanLabel", "adhansound"}, {"notifSholatLabel", "notification"}, {"dayLabel", "day"},
    {"lintangLabel", "highlatitude"}, {"penyesuaianLabel", "timeadjustment"}, {"kalenderLabel", "hijricalendar"}, {"temaLabel", "theme"},
    {"labelMasjidfinder", "mosquefinder"}, {"labelCalculator", "zakatcalc"}, {"Label_27", "dailydoa"},
    {"Label_32", "tasbihcounter"}, {"Label_30", "greetingcard"}, {"Label_31", "hijrcalendar"},
    {"Label_29", "haditharbain"},
    {"imsakNotifLabel", "imsak_alarm"}, {"sahurNotifLabel", "sahur_reminder"}, {"everyDayNotifLabel", "fasting_every_day"},
    // The layout's own headings and the labels of the two menu entries without one above.
    {"labelQuran", "quran"}, {"labelAsmaulHusna", "asmaulhusna"}, {"lokasiTitle", "location"},
    {"manualTitle", "manual_mode"}, {"notifTitle", "notification"},
};

// A value in 0..size-1, else the fallback.
int within(int value, size_t size, int fallback) {
    return value >= 0 && value < static_cast<int>(size) ? value : fallback;
}

std::string piece(const std::vector<std::string>& pieces, size_t i) { return i < pieces.size() ? pieces[i] : ""; }

}  // namespace

// ---------------------------------------------------------------- construction

namespace {
bool settingsOnEntry = false;  // the next home screen opens on its settings
}  // namespace

Scene* MainScene::scene() {
    return Scene::holding(create(), kLayerTag, kSceneTag);
}

Scene* MainScene::sceneWithSettingsOpen() {
    settingsOnEntry = true;
    Scene* s = scene();
    settingsOnEntry = false;
    return s;
}

MainScene* MainScene::create() { return makeAutoreleased<MainScene>(); }

MainScene::MainScene() {
    ORV_Function::analyticsSendScreenName("davazu_riruve_screen_main");
    GlobalVariables* settings = GlobalVariables::getInstance();
    settings->loadSetting();

    layoutGroup = ui::TouchGroup::create();
    addChild(layoutGroup);
    layout = ui::loadLayout("DavazuRiruve_1.ExportJson");
    if (layout) {
        layoutGroup->addWidget(layout);
        // Every label takes the application font; every button reports to buttonEventListener.
        ui::setFontOfLabels(layout, settings->fontName);
        ui::wireButtons(layout, settings->fontName,
                        [this](ui::Widget* w, ui::TouchEventType t) { buttonEventListener(w, t); });
        for (int i = 0; i < 5; ++i) {
            checkBoxes_[i] = layout->find<ui::CheckBox>(kPrayers[i].checkBox);
            if (checkBoxes_[i])
                checkBoxes_[i]->addEventListener(
                    [this](ui::CheckBox* box, ui::CheckBoxEventType type) { checkBoxEventListener(box, type); });
        }
        for (auto** box : {&imsakBox_, &everyDayBox_}) {
            *box = layout->find<ui::CheckBox>(box == &imsakBox_ ? "imsakCB" : "everyDayCB");
            if (*box)
                (*box)->addEventListener(
                    [this](ui::CheckBox* b, ui::CheckBoxEventType type) { checkBoxEventListener(b, type); });
        }
        counterText_ = layout->find<ui::Text>("counterText");
        // The date card opens the month's timetable.
        if (ui::Widget* card = layout->findWidget("tanggalPanel")) {
            card->setTouchEnabled(true);
            card->addTouchEventListener([this](ui::Widget*, ui::TouchEventType t) {
                if (t == ui::TouchEventType::Ended && !busy && menuMode == 0)
                    SceneController::getInstance()->showTimetableScene();
            });
        }
    }
    setKeypadEnabled(true);

    std::string line = FunctionDaily::getPrayersTime(0);
    log("sPrayersTime : %s", line.c_str());
    prayerTimes = Function::splitString(line, '|');

    auto titles = Function::splitString(GlobalVariables::getString("prayertimes"), ' ');
    setText("jadwalTitle", piece(titles, 0));
    setText("jadwalTitle2", piece(titles, 1));
    layOutTitles();
    setLocationText(settings->locationName);

    qiblaDirection = static_cast<float>(Function::qibla(settings->latitude, settings->longitude));
    showQiblaDegrees();

    countries = FunctionDaily::getCountry();
    selectedCountry = make<CountryEntity>("", "");
    selectedProvince = make<ProvinceEntity>(-1, "");

    for (const auto& row : calculationMethodRows()) {
        methodNames.push_back(row.longName);
        methodShortNames.push_back(row.shortName);
    }
    // Each language is named in itself, whatever the interface's language.
    languageNames = {"Bahasa Indonesia", "English"};
    // The sounds found on this computer (no recorded call to prayer ships with the
    // program): their names in the interface's language, each row storing its value.
    refreshSoundChoices();
    buildWaitOverlay();

    firstPlacePending = settings->firstRun;
    setLanguage();

    if (settings->firstRun) {
        log("First Run");
        autoMode();
    } else {
        log("Not First Run");
        show(settingsOnEntry ? 3 : 0);
        refreshCounter();
        // After the schedule has slid in.
        scheduleOnce([this](float) { offerAuthorityMethod(); }, "authorityMethod", 0.6f);
    }
}

MainScene::~MainScene() {
    // The countdown label and the globe are released with the screen.
    counterText_ = nullptr;
    globe = nullptr;
}

// ---------------------------------------------------------------- widgets

ui::Widget* MainScene::widget(const std::string& name) const { return layout ? layout->findWidget(name) : nullptr; }
ui::Text* MainScene::text(const std::string& name) const { return dynamic_cast<ui::Text*>(widget(name)); }
ui::Button* MainScene::button(const std::string& name) const { return dynamic_cast<ui::Button*>(widget(name)); }

void MainScene::setText(const std::string& name, const std::string& value) {
    if (ui::Text* t = text(name)) t->setString(value);
}

// The title in the button's own size; one that would not fit beside the chevron is drawn
// a little smaller, then on two lines, then cut with "…".
void MainScene::setTitle(const std::string& buttonName, const std::string& title) {
    ui::Button* b = button(buttonName);
    if (!b) return;
    auto size = titleSizes_.find(buttonName);
    if (size == titleSizes_.end()) size = titleSizes_.emplace(buttonName, b->getTitleFontSize()).first;
    // The title is centred: with a chevron at the right end it keeps as clear of the left.
    float room = b->getContentSize().width - 28;
    if (Node* chevron = b->getChildByName(buttonName + "Chevron"))
        room = 2 * (chevron->getPositionX() - chevron->getContentSize().width / 2 - 6);
    const float full = size->second;
    b->setTitleFitted(title, full, TextBox{room, b->getContentSize().height - 4, std::max(kMinTextSize, full * 0.75f), 2});
}

// The place's name, each label with its marker just left of the text: the schedule's,
// the compass's and the location panel's.
// A long name is drawn a little smaller, then on two lines, then cut, so that the marker
// and the text stay inside the screen's margins.
void MainScene::setLocationText(const std::string& name) {
    for (const auto& [labelName, pinName] : {std::pair{"labelLocation", "pinIcon"}, std::pair{"qiblaPlaceLabel", "qiblaPinIcon"},
                                             std::pair{"lokasiPlaceLabel", "lokasiPinIcon"}}) {
        ui::Text* label = text(labelName);
        if (!label) continue;
        auto size = titleSizes_.find(labelName);
        if (size == titleSizes_.end()) size = titleSizes_.emplace(labelName, label->getFontSize()).first;
        ui::Widget* pin = widget(pinName);
        const float pinWidth = pin ? pin->getContentSize().width : 0;
        // The text is centred on the label's x; the marker hangs 22 left of it.
        const float centre = label->getPositionX();
        const float width = label->getParent() && label->getParent()->getContentSize().width > 0
                                ? label->getParent()->getContentSize().width : Director::instance().getWinSize().width;
        const float room = 2 * (std::min(centre, width - centre) - kPlaceMargin - 22 - pinWidth / 2);
        label->setTextHorizontalAlignment(TextHAlignment::Center);
        label->setStringFitted(name, size->second, TextBox{room, 2.2f * size->second, std::max(kMinTextSize, size->second * 0.75f), 2});
        if (pin) pin->setPositionX(label->getPositionX() - label->label()->getContentSize().width / 2 - 22);
    }
}

// The two title words side by side, the pair centred in the bar.
void MainScene::layOutTitles() {
    ui::Text* first = text("jadwalTitle");
    ui::Text* second = text("jadwalTitle2");
    if (!first || !second) return;
    const float gap = second->getString().empty() ? 0 : 10;
    const float w1 = first->getContentSize().width, w2 = second->getContentSize().width;
    const float left = 307 - (w1 + gap + w2) / 2;
    first->setAnchorPoint({1, 0.5f});
    second->setAnchorPoint({0, 0.5f});
    first->setPositionX(left + w1);
    second->setPositionX(left + w1 + gap);
}

// ---------------------------------------------------------------- stage and input

void MainScene::onEnter() {
    ORV_ParentLayer::onEnter();
    // No offer of an advertising client is ever waiting: ask whether to prompt for a rating.
    ORV_Function::checkForRate();
}

void MainScene::onExit() {
    unschedule(&MainScene::updateCounterPrayer);
    ORV_ParentLayer::onExit();
}

void MainScene::onTouchesBegan(const TouchList& touches) {
    ORV_ParentLayer::onTouchesBegan(touches);
    if (!touches.empty()) touchStart = touches.front()->location();
}

void MainScene::onTouchesMoved(const TouchList& touches) { ORV_ParentLayer::onTouchesMoved(touches); }

void MainScene::onTouchesEnded(const TouchList& touches) {
    ORV_ParentLayer::onTouchesEnded(touches);
    if (touches.empty()) return;
    Point location = touches.front()->location();
    log("startTouch.x %0.2f location.x %0.2f", touchStart.x, location.x);
    if (touchStart.x - location.x > kSwipePoints && menuMode == 0) {
        unschedule(&MainScene::updateCounterPrayer);
        show(1);
    } else if (location.x - touchStart.x > kSwipePoints && menuMode == 2) {
        show(2);
        scheduleCounter();
    }
}

void MainScene::keyBackClicked() {
    log("menuMode:%d", menuMode);
    if (busy) return;
    // An open chooser closes first, without a choice.
    if (listDialogOpen()) {
        DialogUtils::getInstance()->closedDialogListView();
        return;
    }
    GlobalVariables* settings = GlobalVariables::getInstance();
    switch (menuMode) {
        case 0: showExitDialog(); break;
        case 1:
            settings->saveSetting();
            show(4);
            break;
        case 2: show(2); break;
        case 4: show(6); break;
        case 5:
            settings->autoMode = false;
            show(7);
            break;
        case 6: show(10); break;
        case 7:
        case 8:  // the exit dialog, the method notice: Escape closes them without a choice
            menuMode = 0;
            DialogUtils::getInstance()->closedDialog();
            break;
        default: break;
    }
}

void MainScene::updateLayoutTouch() {
    if (layoutGroup) layoutGroup->setTouchEnabled(!busy && !dialogOpen_ && !listDialogOpen());
}

bool MainScene::listDialogOpen() const { return listDialog_ != nullptr; }

// ---------------------------------------------------------------- panels

void MainScene::show(int state) {
    log("MainScene::show %d", state);
    if (animating || state < 0 || state > 11) return;
    screenState = state;
    animating = true;
    const StateAnimation& s = kStates[state];
    if (state == 1) setAccelerometerEnabled(true, 1);
    if (state == 2) setAccelerometerEnabled(false, 1);
    if (state == 3 || state == 11) {
        if (ui::Widget* panel = widget("SettingPanel")) panel->setVisible(true);
        loadSetting();
    }
    if (state == 7) setTitle("lokasiButton", GlobalVariables::getInstance()->locationName);
    // A place chosen from the lists before is on the manual panel's buttons when it opens.
    if ((state == 8 || state == 11) && !GlobalVariables::getInstance()->autoMode && selectedCountry &&
        selectedCountry->id.empty())
        preselectSavedChoice();
    menuMode = s.menuMode;
    bool playing = layout && layout->playAnimation(s.name, [this] { showFinished(); });
    if (state == 0 || state == 2 || state == 4) firstPlacePending = false;
    if (state == 2 || state == 4) {
        unschedule(&MainScene::updateCounterPrayer);
        refreshCounter();
    }
    if (state <= 4) applyTitles(state);
    if (!playing) showFinished();
}

void MainScene::showFinished() {
    if (screenState == 1) setQiblat();
    if (screenState == 0 || screenState == 2 || screenState == 4) menuMode = 0;
    animating = false;
    screenState = -1;
}

// Both titles shrink away, change, and grow back with a bounce.
void MainScene::applyTitles(int state) {
    std::string first, second;
    if (state == 3) {
        first = GlobalVariables::getString("setting");
    } else {
        auto words = Function::splitString(GlobalVariables::getString(state == 1 ? "arah_kiblat" : "prayertimes"), ' ');
        first = piece(words, 0);
        second = piece(words, 1);
    }
    ui::Text* t1 = text("jadwalTitle");
    ui::Text* t2 = text("jadwalTitle2");
    if (!t1 || !t2) return;
    auto change = CallFunc::create([this, first, second] {
        setText("jadwalTitle", first);
        setText("jadwalTitle2", second);
        layOutTitles();
    });
    for (ui::Text* t : {t1, t2}) {
        t->stopActionByTag(kTitleActionTag);
        auto* shrink = ScaleTo::create(0.2f, 0);
        auto* grow = EaseBounceOut::create(ScaleTo::create(0.2f, 1));
        Action* a = t == t1 ? Sequence::create(shrink, change, grow) : Sequence::create(shrink, grow);
        a->setTag(kTitleActionTag);
        t->runAction(a);
    }
}

// ---------------------------------------------------------------- the schedule

void MainScene::refreshCounter() {
    // A new place may have brought another authority's method.
    setTitle("kalkulasiButton", calculationMethodShortName(calculationMethodRow(GlobalVariables::getInstance()->methodInForce())));
    if (!firstPlacePending) {
        std::string line = FunctionDaily::getPrayersTime(0);
        prayerTimes = Function::splitString(line, '|');
        if (prayerTimes.size() >= 6) {
            UserDefault& store = UserDefault::instance();
            for (int i = 0; i < 5; ++i) {
                // A time the sun does not give (far north or south) shows as dashes.
                const std::string& t = prayerTimes[i + 1];
                setText(std::string(kPrayers[i].name) + "ClockText", t.empty() ? "--:--" : t);
                store.setString(kPrayers[i].storeKey, prayerTimes[i + 1]);
            }
            store.flush();
            showImsakAndSunrise(prayerTimes[0]);
            showFastingLine();
        }
        std::string countdown = FunctionDaily::countDownPrayer(line, FunctionDaily::getPrayersTime(86400));
        log("scountDownPrayer %s", countdown.c_str());
        untilNewDay_ = static_cast<float>(secondsToPlaceMidnight());
        auto pieces = Function::splitString(countdown, '|');
        if (pieces.size() == 2) {
            remainingSeconds = Function::stringToSecond(pieces[0]);
            nextPrayer = std::atoi(pieces[1].c_str());
            log("refreshCounter Next = %d", nextPrayer);
            animateNextSholah(0);
            scheduleCounter();
        }
    }
    showHijriDate();
}

// Seconds until the place's clocks show midnight, a change of the clocks tonight counted.
int MainScene::secondsToPlaceMidnight() {
    const int64_t now = Clock::instance().nowSeconds();
    std::tm local = FunctionDaily::placeLocalTime(now);
    int wall = 86400 - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    return std::max(1, wall + static_cast<int>(local.tm_gmtoff - FunctionDaily::placeZone()->offsetAt(now + wall)));
}

// "Imsak 04:34   Sunrise 05:54" in small type under the five pictures, for sahur and the
// end of Fajr.
void MainScene::showImsakAndSunrise(const std::string& imsak) {
    ui::Widget* panel = widget("jadwalPanel");
    ui::Widget* first = widget(std::string(kPrayers[0].name) + "Image");
    if (!panel || !first) return;
    std::string sunrise;
    const PrayerDay day = FunctionDaily::settingsDay(0);
    PrayerTimes::append_time24(sunrise, day.hours[PrayerTimes::Sunrise]);
    sunrisePart_ = GlobalVariables::getString("sunrise") + " " + (sunrise.empty() ? "--:--" : sunrise);
    const std::string text = GlobalVariables::getString("imsak") + " " + (imsak.empty() ? "--:--" : imsak) + "     " +
                             sunrisePart_;
    if (!dayTimesLabel_) {
        dayTimesLabel_ = Label::create("", GlobalVariables::getInstance()->fontName, kDayTimesSize);
        dayTimesLabel_->setName("dayTimesLabel");
        dayTimesLabel_->setColor(Theme::colour(ColourRole::Ink));
        panel->addChild(dayTimesLabel_);
    }
    dayTimesLabel_->setString(text);
    // Just under the pictures' bottom edge, centred on the panel.
    const AffineTransform toPanel = panel->worldToNodeTransform().after(first->nodeToWorldTransform());
    const float bottom = toPanel.applyToRect({0, 0, first->getContentSize().width, first->getContentSize().height}).minY();
    const float width = panel->getContentSize().width > 0 ? panel->getContentSize().width : Director::instance().getWinSize().width;
    dayTimesLabel_->setPosition(width / 2, bottom - 4 - dayTimesLabel_->getContentSize().height / 2);
}

void MainScene::showFastingLine() {
    fastingTarget_ = 0;
    fastingShown_ = -1;
    if (!dayTimesLabel_) return;
    // Which days fast: the days of Ramadan by the calendar in force (the holiday box's).
    const int64_t now = Clock::instance().nowSeconds();
    const velmira::HijriReckoning reckoning = velmira::settingsReckoning(*GlobalVariables::getInstance());
    const PrayerDay today = FunctionDaily::settingsDay(0), tomorrow = FunctionDaily::settingsDay(86400);
    auto fasting = [&](const PrayerDay& d) {
        return velmira::hijriDayOf({d.year, d.month, d.day}, reckoning).month == 9 && d.imsakUtc != 0;
    };
    auto imsakOf = [](const PrayerDay& d) {
        return PrayerTimes::float_time_to_time24(d.hours[PrayerTimes::Fajr] - d.imsak_minutes / 60);
    };
    const int64_t maghrib = today.utc[PrayerTimes::Maghrib], isha = today.utc[PrayerTimes::Isha];
    std::string key, time;
    if (fasting(today) && now < today.imsakUtc) {
        key = "fasting_imsak", fastingTarget_ = today.imsakUtc, time = imsakOf(today);
    } else if (fasting(today) && maghrib && now < maghrib) {
        key = "fasting_iftar", fastingTarget_ = maghrib;
        time = PrayerTimes::float_time_to_time24(today.hours[PrayerTimes::Maghrib]);
    } else if (fasting(tomorrow) && isha && now >= isha) {
        key = "fasting_imsak", fastingTarget_ = tomorrow.imsakUtc, time = imsakOf(tomorrow);
    }
    if (!fastingTarget_) return;
    fastingPattern_ = Function::fillPlaceholder(GlobalVariables::getString(key), "time", time);
    tickFastingLine();
}

void MainScene::tickFastingLine() {
    if (!fastingTarget_ || !dayTimesLabel_) return;
    const int64_t left = fastingTarget_ - Clock::instance().nowSeconds();
    if (left <= 0) {
        // Imsak has come (the line counts to Maghrib now), or Maghrib (the day's line).
        showImsakAndSunrise(prayerTimes.empty() ? "" : prayerTimes[0]);
        showFastingLine();
        return;
    }
    if (left == fastingShown_) return;
    fastingShown_ = left;
    // In place of imsak's time, before sunrise's: the next prayer's badge stays free.
    dayTimesLabel_->setString(Function::fillPlaceholder(fastingPattern_, "left", Function::secondToString(static_cast<float>(left))) +
                              "     " + sunrisePart_);
}

// The place's Gregorian date beside the weekday ("Thursday  5 March 2026").
void MainScene::showGregorianDate(const std::tm& local) {
    ui::Text* weekday = text("hariLabel");
    GlobalVariables* s = GlobalVariables::getInstance();
    if (!weekday || !weekday->getParent() || local.tm_mon < 0 || local.tm_mon >= static_cast<int>(s->gregorianMonthKeys.size()))
        return;
    if (!gregorianLabel_) {
        gregorianLabel_ = Label::create("", s->fontName, kGregorianSize);
        gregorianLabel_->setName("gregorianLabel");
        gregorianLabel_->setAnchorPoint({0, 0.5f});
        gregorianLabel_->setColor(Theme::colour(ColourRole::Ink));
        weekday->getParent()->addChild(gregorianLabel_);
    }
    const std::string date = std::to_string(local.tm_mday) + " " +
                             GlobalVariables::getString(s->gregorianMonthKeys[static_cast<size_t>(local.tm_mon)]) + " " +
                             std::to_string(local.tm_year + 1900);
    // Beside the weekday's right edge, within the card's left part.
    const Size box = weekday->getContentSize();
    const float left = weekday->getPositionX() + box.width * (1 - weekday->getAnchorPoint().x) + 12;
    gregorianLabel_->setStringFitted(date, kGregorianSize, TextBox{kDateRight - left, 0, 14, 1});
    gregorianLabel_->setPosition(left, weekday->getPositionY() + box.height * (0.5f - weekday->getAnchorPoint().y));
}

void MainScene::showHijriDate() {
    GlobalVariables* settings = GlobalVariables::getInstance();
    // Today is the place's today in the calendar in force; the user's correction moves the
    // shown Hijri date, the weekday stays the place's.
    std::tm local = FunctionDaily::placeLocalTime(Clock::instance().nowSeconds());
    const velmira::HijriCalendar calendar = velmira::HijriCalendar::fromSettings(*settings);
    const int today = IslamicDate::calcAbsGregorianDays(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    IslamicDate shown = calendar.dateOf(today, settings->hijriCorrection);
    if (shown.month >= 1 && shown.month <= 12) {
        setText("tanggalLabel", std::to_string(shown.day) + " " +
                                    GlobalVariables::getString(settings->hijriMonthKeys[shown.month - 1]) + "\n" +
                                    velmira::hijriYearText(shown.year));
    }
    int weekday = local.tm_wday;
    if (weekday >= 0 && weekday < static_cast<int>(settings->dayKeys.size()))
        setText("hariLabel", GlobalVariables::getString(settings->dayKeys[weekday]));
    showGregorianDate(local);

    auto holiday = IslamicDate::getNextHoliday(shown.day, shown.month, &shown);
    if (!holiday) return;
    int days = calendar.absDayOf(holiday->year, holiday->month, holiday->day) - (today + settings->hijriCorrection);
    // On the day itself: "Today" alone; else "1 day", "12 days".
    setText("countdownText", days == 0 ? "" : std::to_string(days));
    setText("dayLabel", days == 0 ? GlobalVariables::getString("today")
                                  : GlobalVariables::getString(days == 1 ? "day_one" : "day"));
    log("IslamicDate %s %d", holiday->name.c_str(), days);
    // The number and its unit side by side, centred under the holiday's name.
    ui::Text* number = text("countdownText");
    ui::Text* unit = text("dayLabel");
    ui::Text* name = text("countdownLabelText");
    if (name) {
        auto size = titleSizes_.find("countdownLabelText");
        if (size == titleSizes_.end()) size = titleSizes_.emplace("countdownLabelText", name->getFontSize()).first;
        name->setTextHorizontalAlignment(TextHAlignment::Center);
        // On the day itself the holiday's name alone: "Eid al-Fitr", "Today".
        const std::string holidayName = GlobalVariables::getString(holiday->name);
        std::string caption = days == 0 ? holidayName : GlobalVariables::getString("counterto") + " " + holidayName;
        // In Ramadan the box first says which day of it this is ("Ramadan hari ke-5"), then
        // the next holiday as always; on 1 Ramadan, the holiday Ramadan itself, that line alone.
        if (shown.month == 9) {
            const std::string day = Function::fillPlaceholder(GlobalVariables::getString("ramadan_day"), "day", std::to_string(shown.day));
            caption = days == 0 && shown.day == 1 ? day : day + "\n" + caption;
            if (days == 0 && shown.day == 1) setText("dayLabel", "");
        }
        name->setStringFitted(caption, size->second,
                              TextBox{kHolidayCaptionWidth, 0, std::max(kMinTextSize, size->second * 0.8f), 2});
    }
    if (number && unit && name) {
        const float gap = number->getString().empty() ? 0 : 8, w1 = number->getContentSize().width, w2 = unit->getContentSize().width;
        const float left = name->getPositionX() - (w1 + gap + w2) / 2;
        number->setPositionX(left + w1);
        unit->setPositionX(left + w1 + gap);
    }
}

void MainScene::updateCounterPrayer(float dt) {
    remainingSeconds -= dt;
    untilNewDay_ -= dt;
    tickFastingLine();
    if (counterText_) counterText_->setString(Function::secondToString(std::max(0.0f, remainingSeconds)));
    // A prayer's time has come, or the day has turned at the place: the new day's
    // times, date and holiday count.
    if (remainingSeconds <= 0 || untilNewDay_ <= 0) {
        unschedule(&MainScene::updateCounterPrayer);
        refreshCounter();
    } else {
        scheduleCounter();
    }
}

// The tick runs just after the next whole second of the countdown (or of the midnight
// count, or of the clock for the fasting line), and not in between: an idle home screen
// sleeps from second to second. The millisecond past the second keeps the clock's
// reading of a prayer's moment from falling a hair short of it.
void MainScene::scheduleCounter() {
    constexpr double kPastTheSecond = 0.001;
    auto toWhole = [](double seconds) { return seconds - std::floor(seconds); };
    double wait = std::min(toWhole(remainingSeconds), toWhole(untilNewDay_));
    if (fastingTarget_) wait = std::min(wait, 1.0 - Clock::instance().now().micros / 1e6);
    schedule(&MainScene::updateCounterPrayer, static_cast<float>(wait + kPastTheSecond));
}

void MainScene::stopAnimation() {
    if (lastHighlighted < 1 || lastHighlighted > 5) return;
    const PrayerWidgets& p = kPrayers[lastHighlighted - 1];
    if (auto* picture = dynamic_cast<ui::ImageView*>(widget(std::string(p.name) + "Image"))) picture->loadTexture(p.picture);
}

// The badge hangs under the next prayer's picture; under the first and the last picture it
// would cross the screen's edge, so it is moved in along the row (in the schedule panel's
// coordinates, which do not move with the panels' slides).
void MainScene::keepCounterOnScreen(ui::Widget* picture) {
    ui::Widget* panel = widget("jadwalPanel");
    if (!panel || !counterText_) return;
    // The text and its badge picture (a child, wider than the text).
    float left = 1e9f, right = -1e9f;
    auto include = [&](Node* n) {
        const AffineTransform toPanel = panel->worldToNodeTransform().after(n->nodeToWorldTransform());
        const Rect r = toPanel.applyToRect({0, 0, n->getContentSize().width, n->getContentSize().height});
        left = std::min(left, r.minX());
        right = std::max(right, r.maxX());
    };
    include(counterText_.get());
    for (Node* child : counterText_->getChildren()) include(child);
    const Rect box(left, 0, right - left, 0);
    const float width = panel->getContentSize().width > 0 ? panel->getContentSize().width : Director::instance().getWinSize().width;
    float shift = 0;
    if (box.minX() < kCounterMargin) shift = kCounterMargin - box.minX();
    else if (box.maxX() > width - kCounterMargin) shift = width - kCounterMargin - box.maxX();
    const float scale = picture->getScaleX() != 0 ? picture->getScaleX() : 1;
    counterText_->setPositionX(counterText_->getPositionX() + shift / scale);
}

void MainScene::animateNextSholah(int) {
    stopAnimation();
    if (nextPrayer < 1 || nextPrayer > 5) return;
    const PrayerWidgets& p = kPrayers[nextPrayer - 1];
    auto* picture = dynamic_cast<ui::ImageView*>(widget(std::string(p.name) + "Image"));
    if (!picture) return;
    picture->loadTexture(p.highlighted);
    if (counterText_) {
        counterText_->removeFromParent(false);
        picture->addChild(counterText_.get());
        counterText_->setPosition(0, -56);
        counterText_->setVisible(true);
        keepCounterOnScreen(picture);
    }
    const int before = nextPrayer == 1 ? 5 : nextPrayer - 1;
    if (ui::Widget* shadow = widget(std::string(p.name) + "Shadow")) shadow->setVisible(false);
    if (ui::Widget* shadow = widget(std::string(kPrayers[before - 1].name) + "Shadow")) shadow->setVisible(true);
    lastHighlighted = nextPrayer;
}

// ---------------------------------------------------------------- settings

// "1 day", "2 days", "-1 day": the unit's key, or its "_one" form for one.
std::string MainScene::countOf(int n, const std::string& unitKey) {
    return std::to_string(n) + " " + GlobalVariables::getString(n == 1 || n == -1 ? unitKey + "_one" : unitKey);
}

std::string MainScene::correctionTitle(int days) const { return countOf(days, "day"); }

// The calendar in force: the chosen one, or the country's own.
std::string MainScene::themeTitle(int choice) {
    static const char* const keys[] = {"theme_desktop", "theme_light", "theme_dark"};
    return GlobalVariables::getString(keys[within(choice, std::size(keys), 0)]);
}

std::string MainScene::hijriCalendarTitle() const {
    const GlobalVariables* s = GlobalVariables::getInstance();
    return GlobalVariables::getString(velmira::hijriCalendarLabelKey(velmira::hijriCalendarInForce(s->hijriCalendar, s->countryId)));
}

// The stored value is minus the minutes before the time: 0 is "At the time", -5 "5 minutes before".
std::string MainScene::reminderTitle(int minutes) const {
    if (minutes == 0) return GlobalVariables::getString("reminder_ontime");
    return countOf(-minutes, "minutes") + " " + GlobalVariables::getString("minutesbefore");
}

// "5 of 5 on", "2 of 5 on", "Off": how many prayers are announced.
std::string MainScene::notificationsTitle() const {
    const GlobalVariables* s = GlobalVariables::getInstance();
    int on = 0;
    for (const auto& prayer : kPrayers) on += s->*prayer.notify == 1 ? 1 : 0;
    if (on == 0 || !s->adhanNotification) return GlobalVariables::getString("notif_off");
    return std::to_string(on) + " " + GlobalVariables::getString("notif_of_five_on");
}

std::string MainScene::juristicTitle(int juristicMethod) const {
    return GlobalVariables::getString(juristicMethod == 1 ? "juristic_hanafi" : "juristic_shafii");
}

// The sahur reminder's minutes before imsak; 0 is none.
std::string MainScene::sahurTitle(int minutes) const {
    if (minutes <= 0) return GlobalVariables::getString("sahur_none");
    return countOf(minutes, "minutes") + " " + GlobalVariables::getString("sahur_before");
}

std::string MainScene::highLatitudeTitle(int rule) const {
    return GlobalVariables::getString(kHighLatitudeKeys[within(rule - 1, std::size(kHighLatitudeKeys), 0)]);
}

// "Subuh +2 menit": a prayer's label and its signed minutes.
std::string MainScene::adjustmentTitle(int prayer, int minutes) const {
    std::string sign = minutes > 0 ? "+" : "";
    return piece(prayerLabels, static_cast<size_t>(prayer) + 1) + " " + sign + countOf(minutes, "minutes");
}

// No adjustment, the one adjusted prayer, or how many are adjusted.
std::string MainScene::adjustmentsTitle() const {
    const int* minutes = GlobalVariables::getInstance()->prayerAdjustments;
    int count = 0, only = 0;
    for (int i = 0; i < 5; ++i)
        if (minutes[i] != 0) ++count, only = i;
    if (count == 0) return GlobalVariables::getString("adjust_none");
    if (count == 1) return adjustmentTitle(only, minutes[only]);
    return std::to_string(count) + " " + GlobalVariables::getString("adjust_count");
}

void MainScene::loadSetting() {
    GlobalVariables* s = GlobalVariables::getInstance();
    // Stored values outside the lists show what the calculator and the tables use.
    // The method in force: the place's authority's while none was chosen.
    const std::string method = calculationMethodShortName(calculationMethodRow(s->methodInForce()));
    setTitle("kalkulasiButton", method);
    log("kalkulasiButton %d %s", s->calculationMethod, method.c_str());
    const std::string juristic = juristicTitle(s->juristicMethod);
    setTitle("metAsarButton", juristic);
    log("metAsarButton %d %s", s->juristicMethod, juristic.c_str());
    const std::string correction = correctionTitle(s->hijriCorrection);
    setTitle("koreksiButton", correction);
    log("koreksiButton %d %s", s->hijriCorrection, correction.c_str());
    const std::string language = languageNames[s->language == 0 ? 0 : 1];
    setTitle("bahasaButton", language);
    log("bahasaButton %d %s", s->language, language.c_str());
    const std::string reminder = reminderTitle(s->notifEarlier);
    setTitle("notifAwalButton", reminder);
    log("notifAwalButton %d %s", s->notifEarlier, reminder.c_str());
    const std::string sound = adhanSoundNames[static_cast<size_t>(soundRow(s->adhanSound))];
    setTitle("suaraAzanButton", sound);
    log("suaraAdzanButton %d %s", s->adhanSound, sound.c_str());
    setTitle("lokasiButton", s->autoMode ? GlobalVariables::getString("automatic_mode") : s->locationName);
    setTitle("lintangButton", highLatitudeTitle(s->highLatitudeRule));
    setTitle("penyesuaianButton", adjustmentsTitle());
    setTitle("kalenderButton", hijriCalendarTitle());
    setTitle("temaButton", themeTitle(static_cast<int>(Theme::choice())));
    for (int i = 0; i < 5; ++i)
        if (checkBoxes_[i]) checkBoxes_[i]->setSelectedState(s->*kPrayers[i].notify == 1);
    if (imsakBox_) imsakBox_->setSelectedState(s->imsakAlarm == 1);
    if (everyDayBox_) everyDayBox_->setSelectedState(s->fastingAlarmsEveryDay == 1);
    setTitle("sahurButton", sahurTitle(s->sahurReminder));
}

void MainScene::setLanguage() {
    GlobalVariables::getInstance()->refreshLanguage();
    refreshLanguageAll();
    loadSetting();  // the settings rows' values are words of the language too
}

void MainScene::refreshLanguageAll() {
    log("STARTING refreshLanguageAll");
    GlobalVariables* s = GlobalVariables::getInstance();
    i18n::getInstance()->loadProperty("string");
    prayerLabels = s->getPrayerLabel();
    refreshSoundChoices();
    for (int i = 0; i < 5; ++i) {
        setText(std::string(kPrayers[i].name) + "LabelText", prayerLabels[i + 1]);
        setText(std::string(kPrayers[i].name) + "NotifLabel", prayerLabels[i + 1]);
    }
    setTitle("buttonAuto", GlobalVariables::getString("automatic_mode"));
    setTitle("buttonManual", GlobalVariables::getString("manual_mode"));
    for (const auto& [name, key] : kLocalizedLabels) setText(name, GlobalVariables::getString(key));
    // The province row names initial letters for countries without provinces.
    if (selectedCountry && !selectedCountry->id.empty() && !hasProvinceList(selectedCountry->id))
        setText("provinceLabel", GlobalVariables::getString("cityprefix"));
    setTitle("notifShalatButton", notificationsTitle());
    setTitle("koreksiButton", correctionTitle(s->hijriCorrection));
    setTitle("notifAwalButton", reminderTitle(s->notifEarlier));
    if (menuMode == 1) {
        setText("jadwalTitle", GlobalVariables::getString("setting"));
        setText("jadwalTitle2", "");
    } else if (menuMode == 2) {
        auto words = Function::splitString(GlobalVariables::getString("arah_kiblat"), ' ');
        setText("jadwalTitle", piece(words, 0));
        setText("jadwalTitle2", piece(words, 1));
    } else {
        auto words = Function::splitString(GlobalVariables::getString("prayertimes"), ' ');
        setText("jadwalTitle", piece(words, 0));
        setText("jadwalTitle2", piece(words, 1));
    }
    layOutTitles();
    refreshCounter();
}

void MainScene::showLocationDialog(int kind) {
    log("MainScene::showLocationDialog %d", kind);
    GlobalVariables* s = GlobalVariables::getInstance();
    dialogKind = kind;
    dialogEntries = make<Array<DialogListViewEntity>>();
    int initial = 0;
    switch (kind) {
        case kMethodList:
            for (const auto& row : calculationMethodRows()) addRow(row.stored, calculationMethodName(row));
            initial = calculationMethodIndex(s->methodInForce());
            break;
        case kHighLatitudeList:
            for (int rule = 1; rule <= 3; ++rule) addRow(rule, highLatitudeTitle(rule));
            initial = s->highLatitudeRule - 1;
            break;
        case kAdjustPrayerList:
            for (int i = 0; i < 5; ++i) addRow(i, adjustmentTitle(i, s->prayerAdjustments[i]));
            initial = adjustingPrayer_;
            break;
        case kAdjustMinutesList:
            for (int n = -30; n <= 30; ++n) addRow(n, adjustmentTitle(adjustingPrayer_, n));
            initial = s->prayerAdjustments[adjustingPrayer_] + 30;
            break;
        case kJuristicList:
            addRows({GlobalVariables::getString("juristic_shafii_standard"), GlobalVariables::getString("juristic_hanafi")});
            initial = s->juristicMethod;
            break;
        case kHijriCalendarList: {
            const auto own = velmira::defaultHijriCalendar(s->countryId);
            // "By country: MABIMS": the calendar's name without its explanation.
            std::string ownName = GlobalVariables::getString(velmira::hijriCalendarLabelKey(own));
            ownName = ownName.substr(0, ownName.find(" ("));
            addRow(0, GlobalVariables::getString("hijri_calendar_country") + ": " + ownName);
            for (std::size_t i = 0; i < std::size(kHijriCalendarRows); ++i) {
                addRow(static_cast<int>(i) + 1, GlobalVariables::getString(velmira::hijriCalendarLabelKey(kHijriCalendarRows[i])));
                if (s->hijriCalendar == velmira::hijriCalendarName(kHijriCalendarRows[i])) initial = static_cast<int>(i) + 1;
            }
            break;
        }
        case kCorrectionList:
            for (int n = -10; n <= 10; ++n) addRow(n, correctionTitle(n));
            initial = s->hijriCorrection + 10;
            break;
        case kLanguageList:
            addRows(languageNames);
            initial = s->language;
            break;
        case kSahurList:
            for (size_t i = 0; i < std::size(kSahurMinutes); ++i) {
                addRow(kSahurMinutes[i], sahurTitle(kSahurMinutes[i]));
                if (kSahurMinutes[i] == s->sahurReminder) initial = static_cast<int>(i);
            }
            break;
        case kReminderList:
            for (int n = 0; n >= -29; --n) {
                addRow(n, reminderTitle(n));
                log("NOTIFAWAL : %s", reminderTitle(n).c_str());
            }
            initial = -s->notifEarlier;
            break;
        case kThemeList:
            for (int choice = 0; choice <= 2; ++choice) addRow(choice, themeTitle(choice));
            initial = static_cast<int>(Theme::choice());
            break;
        case kSoundList:
            refreshSoundChoices();
            for (std::size_t i = 0; i < soundChoices_.size(); ++i) {
                addRow(soundChoices_[i].stored, soundChoices_[i].name);
                log("adhanSoundList : %s", soundChoices_[i].name.c_str());
            }
            addSoundFileRows();
            initial = soundRow(s->adhanSound);
            break;
        default:
            if (kind != kCountryList && kind != kProvinceList && kind != kCityList && kind != kLetterList) return;
            addLocationRows(kind, &initial);
            if (dialogEntries->empty() && kind != kCountryList) return;  // that list is not open yet
            break;
    }
    // A stored value outside the list opens on its nearest row.
    initial = dialogEntries->empty() ? 0 : std::clamp(initial, 0, static_cast<int>(dialogEntries->count()) - 1);
    log("defaultKey : %d", initial);
    DialogUtils* dialogs = DialogUtils::getInstance();
    dialogs->showDialogListView(this, kind, dialogEntries.get(), initial, this, listTitle(kind), kind == kCityList);
    listDialog_ = dialogs->listDialog;
    if (kind == kCityList && listDialog_) listDialog_->setNoMatchText(GlobalVariables::getString("nocitymatch"));
    updateLayoutTouch();
}

std::string MainScene::listTitle(int kind) {
    switch (kind) {
        case kMethodList: return GlobalVariables::getString("calculationmethod");
        case kHighLatitudeList: return GlobalVariables::getString("highlatitude");
        case kAdjustPrayerList: case kAdjustMinutesList: return GlobalVariables::getString("timeadjustment");
        case kJuristicList: return GlobalVariables::getString("juristicmethod");
        case kCorrectionList: return GlobalVariables::getString("hijricorrection");
        case kHijriCalendarList: return GlobalVariables::getString("hijricalendar");
        case kLanguageList: return GlobalVariables::getString("language");
        case kReminderList: return GlobalVariables::getString("earliernotification");
        case kSahurList: return GlobalVariables::getString("sahur_reminder");
        case kSoundList: return GlobalVariables::getString("adhansound");
        case kThemeList: return GlobalVariables::getString("theme");
        case kCountryList: return GlobalVariables::getString("country");
        case kProvinceList: return GlobalVariables::getString("province");
        case kLetterList: return GlobalVariables::getString("cityprefix");
        case kCityList: return GlobalVariables::getString("city");
        default: return "";
    }
}

void MainScene::addRow(int key, const std::string& label) {
    dialogEntries->push(DialogListViewEntity::create(key, label));
}

void MainScene::addRows(const std::vector<std::string>& labels) {
    for (size_t i = 0; i < labels.size(); ++i) addRow(static_cast<int>(i), labels[i]);
}

void MainScene::dialogListViewShowed(DialogListView*) {}

void MainScene::dialogListViewClosed(DialogListView* dialog) {
    if (dialog == listDialog_) listDialog_ = nullptr;
    updateLayoutTouch();
}

void MainScene::dialogListViewItemChoosed(DialogListView*, int index) {
    log("SELECTED INDEX %d", index);
    if (index < 0 || !dialogEntries || index >= static_cast<int>(dialogEntries->count())) return;
    GlobalVariables* s = GlobalVariables::getInstance();
    switch (dialogKind) {
        case kMethodList:
            s->calculationMethod = calculationMethodRows()[static_cast<size_t>(index)].stored;
            setTitle("kalkulasiButton", calculationMethodShortName(calculationMethodRow(s->calculationMethod)));
            break;
        case kHighLatitudeList:
            s->highLatitudeRule = index + 1;
            setTitle("lintangButton", highLatitudeTitle(s->highLatitudeRule));
            break;
        case kAdjustPrayerList:
            // The prayer chosen, its minutes next (once this list has closed).
            adjustingPrayer_ = index;
            scheduleOnce([this](float) { showLocationDialog(kAdjustMinutesList); }, "adjustMinutes", 0.3f);
            return;
        case kAdjustMinutesList:
            s->prayerAdjustments[adjustingPrayer_] = index - 30;
            setTitle("penyesuaianButton", adjustmentsTitle());
            break;
        case kThemeList:
            // Kept at once; the screens drawn in both looks take it when they are built.
            Theme::setChoice(static_cast<ThemeChoice>(index));
            setTitle("temaButton", themeTitle(index));
            s->saveSetting();
            // A new look: the home screen is built again in it, its settings open.
            if (Theme::apply()) SceneController::getInstance()->showDavazuRiruveSettings();
            return;
        case kJuristicList:
            s->juristicMethod = index;
            setTitle("metAsarButton", juristicTitle(index));
            break;
        case kCorrectionList:
            s->hijriCorrection = index - 10;
            setTitle("koreksiButton", correctionTitle(s->hijriCorrection));
            break;
        case kHijriCalendarList:
            s->hijriCalendar = index == 0 ? "" : velmira::hijriCalendarName(kHijriCalendarRows[index - 1]);
            setTitle("kalenderButton", hijriCalendarTitle());
            showHijriDate();
            break;
        case kLanguageList:
            s->language = index == 0 ? 0 : 1;
            setTitle("bahasaButton", languageNames[static_cast<size_t>(s->language)]);
            setLanguage();
            break;
        case kReminderList:
            s->notifEarlier = -index;
            setTitle("notifAwalButton", reminderTitle(s->notifEarlier));
            break;
        case kSahurList:
            s->sahurReminder = kSahurMinutes[within(index, std::size(kSahurMinutes), 0)];
            setTitle("sahurButton", sahurTitle(s->sahurReminder));
            break;
        case kSoundList:
            if (static_cast<size_t>(index) >= soundChoices_.size()) {  // a row that asks for a file
                soundFileRowChosen(dialogEntries->at(static_cast<size_t>(index))->key);
                break;
            }
            s->adhanSound = soundChoices_[static_cast<size_t>(index)].stored;
            setTitle("suaraAzanButton", adhanSoundNames[static_cast<size_t>(index)]);
            break;
        default: chooseLocation(dialogKind, index); break;
    }
    // A choice is kept the moment it is made: closing the window never loses it.
    s->saveSetting();
}

// ---------------------------------------------------------------- buttons

void MainScene::buttonEventListener(ui::Widget* w, ui::TouchEventType event) {
    if (event != ui::TouchEventType::Ended || busy || !w) return;
    log("buttonEventListener called");
    const std::string& name = w->getName();
    if (name == "kompasButton") {
        if (menuMode == 1) return;
        unschedule(&MainScene::updateCounterPrayer);
        show(1);
    } else if (name == "settingButton") {
        log("Setting Clicked");
        if (menuMode == 1) return;
        show(3);
    } else if (name == "SalatImageButton") {
        show(2);
        scheduleCounter();
    } else if (name == "closeSetting") {
        keyBackClicked();
    } else if (name == "lokasiButton") {
        show(5);
    } else if (name == "notifShalatButton") {
        show(9);
    } else if (name == "sahurButton") {
        showLocationDialog(kSahurList);
    } else if (name == "buttonAuto") {
        autoMode();
    } else if (name == "buttonManual") {
        show(8);
    } else if (name == "countryButton") {
        log("SHOW NEGARA CLICKED");
        showLocationDialog(kCountryList);
    } else if (name == "provinceButton") {
        if (hasProvinceList(panelCountryId())) {
            log("SHOW PROVINSI CLICKED");
            showLocationDialog(kProvinceList);
        } else {
            log("SHOW City Prefix CLICKED");
            showLocationDialog(kLetterList);
        }
    } else if (name == "cityButton") {
        log("SHOW KOTA CLICKED");
        showLocationDialog(kCityList);
    } else {
        for (const FeatureButton& f : kFeatureButtons)
            if (name == f.name) return (SceneController::getInstance()->*f.show)();
        for (size_t i = 0; i < std::size(kSettingsListButtons); ++i)
            if (name == kSettingsListButtons[i]) showLocationDialog(kSettingsListKinds[i]);
    }
}

void MainScene::checkBoxEventListener(ui::CheckBox* box, ui::CheckBoxEventType event) {
    GlobalVariables* s = GlobalVariables::getInstance();
    for (int i = 0; i < 5; ++i) {
        if (box != checkBoxes_[i]) continue;
        s->*kPrayers[i].notify = event == ui::CheckBoxEventType::Selected ? 1 : 0;
    }
    if (box == imsakBox_) s->imsakAlarm = event == ui::CheckBoxEventType::Selected ? 1 : 0;
    if (box == everyDayBox_) s->fastingAlarmsEveryDay = event == ui::CheckBoxEventType::Selected ? 1 : 0;
    s->saveSetting();  // kept at once, like the lists' choices
    setTitle("notifShalatButton", notificationsTitle());
    // The desktop's alarm service runs while any prayer is announced.
    bool any = false;
    for (int i = 0; i < 5; ++i) any = any || s->*kPrayers[i].notify == 1;
    velmira::alarms::followNotificationSwitches(any && s->adhanNotification);
}

void MainScene::refreshSoundChoices() {
    soundChoices_ = velmira::alarms::alarmSoundChoices(GlobalVariables::getInstance()->language);
    if (soundChoices_.empty()) soundChoices_.push_back({velmira::alarms::Silent, GlobalVariables::getString("adhansound"), ""});
    adhanSoundNames.clear();
    for (const auto& choice : soundChoices_) adhanSoundNames.push_back(choice.name);
}

// The list row of a stored sound; the first row for a sound this computer lacks.
int MainScene::soundRow(int stored) const {
    for (std::size_t i = 0; i < soundChoices_.size(); ++i)
        if (soundChoices_[i].stored == stored) return static_cast<int>(i);
    return 0;
}

// ---------------------------------------------------------------- exit

void MainScene::showExitDialog() {
    menuMode = 7;
    dialogOpen_ = true;
    updateLayoutTouch();
    // The rate button opens the project's page; without one there is no button to mention.
    const bool rate = !AppSettings::projectPage().empty();
    DialogUtils::getInstance()->showDialog(this, kExitDialog, GlobalVariables::getString("exit"),
                                           GlobalVariables::getString(rate ? "exit_message" : "exit_message_norate"), true,
                                           true, false, this, "", false, rate);
}

void MainScene::offerAuthorityMethod() {
    GlobalVariables* s = GlobalVariables::getInstance();
    UserDefault& store = UserDefault::instance();
    const int authority = authorityMethodOfPlace(*s);
    if (s->calculationMethodSource != GlobalVariables::MethodKeptFromEarlierVersion || authority == s->calculationMethod ||
        store.getBool("methodNoticeShown", false) || dialogOpen_)
        return;
    store.setBool("methodNoticeShown", true);
    store.flush();
    // Today's Maghrib by each, so the difference reads as what it means.
    velmira::PrayerPlace kept, theirs;
    kept.latitude = theirs.latitude = s->latitude;
    kept.longitude = theirs.longitude = s->longitude;
    kept.zone = theirs.zone = FunctionDaily::placeZone();
    kept.juristic = theirs.juristic = s->juristicMethod;
    kept.highLatitude = theirs.highLatitude = s->highLatitudeRule;
    kept.method = s->calculationMethod;
    theirs.method = authority;
    const velmira::CivilDate today = kept.dateAt(Clock::instance().nowSeconds());
    auto maghrib = [&](const velmira::PrayerPlace& p) {
        return PrayerTimes::float_time_to_time24(velmira::prayerDay(p, today).hours[PrayerTimes::Maghrib]);
    };
    std::string message = GlobalVariables::getString("method_notice");
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"authority", calculationMethodName(calculationMethodRow(authority))},
             {"kept", calculationMethodShortName(calculationMethodRow(s->calculationMethod))},
             {"theirs", maghrib(theirs)},
             {"ours", maghrib(kept)}})
        message = Function::fillPlaceholder(message, name, value);
    menuMode = 8;
    dialogOpen_ = true;
    updateLayoutTouch();
    DialogUtils::getInstance()->showDialog(this, kMethodNoticeDialog, GlobalVariables::getString("method_notice_title"),
                                           message, true, true, false, this, "", true, false);
}

void MainScene::dialogClosed(int dialogId, int buttonCode) {
    if (dialogId == kMethodNoticeDialog) {
        dialogOpen_ = false;
        if (menuMode == 8) menuMode = 0;
        updateLayoutTouch();
        GlobalVariables* s = GlobalVariables::getInstance();
        // Yes follows the place's authority from now on; No keeps the old method as a
        // choice; closing it otherwise leaves the times as they were.
        if (buttonCode == Dialog::kYes) {
            s->calculationMethodSource = GlobalVariables::MethodFollowsPlace;
            s->saveSetting();
            setTitle("kalkulasiButton", calculationMethodShortName(calculationMethodRow(s->calculationMethod)));
            unschedule(&MainScene::updateCounterPrayer);
            refreshCounter();
        } else if (buttonCode == Dialog::kNo) {
            s->calculationMethodSource = GlobalVariables::MethodChosen;
            s->saveSetting();
        }
        return;
    }
    if (dialogId != kExitDialog) return;
    dialogOpen_ = false;
    if (menuMode == 7) menuMode = 0;
    updateLayoutTouch();
    if (buttonCode == Dialog::kYes) {
        log("keluar");
        exitApplication();
    } else if (buttonCode == Dialog::kRate) {
        ORV_Function::openUrl(AppSettings::projectPage());
    }
}

void MainScene::exitApplication() {
    FunctionDaily::handOverToAlarmService();
    ORV_Function::closeActivity();
}

// ---------------------------------------------------------------- Qibla

void MainScene::setQiblat() {
    GlobalVariables* s = GlobalVariables::getInstance();
    qiblaDirection = static_cast<float>(Function::qibla(s->latitude, s->longitude));
    log("KIBLAT = %.2f", qiblaDirection);
    if (ui::Widget* needle = widget("kompas_jarum")) {
        needle->stopActionByTag(kNeedleActionTag);
        needle->setRotation(0);
        Action* turn = RotateBy::create(qiblaDirection / 800, qiblaDirection);
        turn->setTag(kNeedleActionTag);
        needle->runAction(turn);
    }
    showQiblaDegrees();
    // The desktop has no compass of its own: the sun gives the direction.
    if (ui::Text* sun = text("qiblaSunLabel"))
        sun->setString(home::qiblaSunLines(s->latitude, s->longitude, ve::Clock::instance().nowSeconds()));
    if (ui::Text* hint = text("qiblaShadowHint")) hint->setString(home::qiblaShadowHint());
}

// The direction as "%.2f", the degree sign just after it.
void MainScene::showQiblaDegrees() {
    ui::Text* label = text("degreeInfoLabel");
    if (!label) return;
    char degrees[32];
    std::snprintf(degrees, sizeof degrees, "%.2f", qiblaDirection);
    label->setFontName(GlobalVariables::getInstance()->fontName);
    label->setString(degrees);
    if (ui::Widget* unit = widget("degreeUnitLabel"))
        unit->setPositionX(label->getPositionX() + label->getContentSize().width / 2 + 2);
}

void MainScene::didAccelerate(double x, double, double, double) {
    if (animating) return;
    float reading = static_cast<float>(x * 9.80665);
    compass.addCompassRead(reading);
    heading = compass.heading();
    if (ui::Widget* dial = widget("kompas_arah")) dial->setRotation(heading);
}
