#include "quran/ReadQuranScene.h"

#include <algorithm>
#include <cmath>

#include "app/SceneController.h"
#include "core/DialogUtils.h"
#include "core/GlobalVariables.h"
#include "core/Theme.h"
#include "engine/base/log.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"
#include "engine/scene/action.h"
#include "engine/scene/director.h"
#include "engine/services/audio_engine.h"
#include "engine/services/http_client.h"
#include "engine/ui/armature.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/timeline.h"
#include "engine/ui/touch_group.h"
#include "engine/ui/widget.h"
#include "orvlib/AppSettings.h"
#include "orvlib/ORV_Base64.h"
#include "orvlib/ORV_Function.h"
#include "quran/AyatAndTranslationView.h"
#include "quran/MenuListItem.h"
#include "quran/MenuQuranDelegate.h"
#include "quran/QuranGenerator.h"
#include "quran/MushafNavigation.h"
#include "quran/QuranSearch.h"
#include "quran/QuranVariable.h"

using namespace ve;

namespace {

const char* const kAnimations[9] = {"enter",          "show_quran",     "hide_quran",
                                    "show_setting",   "hide_setting",   "show_audio_nav",
                                    "hide_audio_nav", "show_share",     "hide_share"};
constexpr int kSpinnerTag = 77;
constexpr int kTitleFadeTag = 78;
constexpr int kBookmarkListDialog = 2;

const Rect kReadingRect(0, 46, 614, 734);

std::string translationLabel(int id) { return QuranVariable::getInstance()->translationLabel(id); }

// The names of the transliteration styles, as their sources call them.
const char* transliterationStyleName(int style) {
    switch (style) {
        case kKemenagTransliteration: return "Kemenag RI";
        case kTanzilTransliteration: return "Tanzil";
        default: return "International";
    }
}
const Rect kReadingRectWithAudio(0, 46, 614, 670);

}  // namespace

// ---------------------------------------------------------------- construction

Scene* ReadQuranScene::scene() {
    return Scene::holding(create(), kLayerTag);
}

ReadQuranScene* ReadQuranScene::create() { return makeAutoreleased<ReadQuranScene>(); }

ReadQuranScene::ReadQuranScene() {
    QuranVariable* qv = QuranVariable::getInstance();
    GlobalVariables* settings = GlobalVariables::getInstance();
    selectedAyah = nullptr;
    panelState = 0;
    selectedIndex = -1;
    titleSurah = -1;
    swipeActive = false;
    animating = false;

    qv->totalReadCount += 1;
    qv->saveTotalRead(qv->totalReadCount);
    // The interface language may have changed since the last visit.
    qv->followLanguage();

    setTouchEnabled(true);
    SpriteFrameCache& frames = SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile(Theme::sheet("DavazuRiruve0.plist"));
    frames.addSpriteFramesWithFile("glyphspacker.plist");
    frames.addSpriteFramesWithFile("ReadQuranImage.plist");
    frames.addSpriteFramesWithFile(Theme::sheet("QuranReaderImage.plist"));
    layoutGroup = ui::TouchGroup::create();
    addChild(layoutGroup);
    layout = ui::loadLayout("Quran.ExportJson");
    if (layout) {
        layoutGroup->addWidget(layout);
        ui::wireButtons(layout, settings->fontName,
                        [this](ui::Widget* w, ui::TouchEventType t) { buttonEventListener(w, t); });
    }

    addMemoriseButton();
    // The menu footer shows the khatam record; a tap on it chooses the plan.
    if (ui::Widget* footer = widget("Panel_MenuFooter")) {
        footer->setTouchEnabled(true);
        footer->addTouchEventListener([this](ui::Widget*, ui::TouchEventType t) {
            if (t == ui::TouchEventType::Ended && lastAnimation == 0) showKhatamChoices();
        });
    }
    if (ui::Text* footer = text("Label_MenuFooter")) {
        footer->setFontName(qv->labelFontPath);
        footer->setFontSize(17);
        footer->setTextHorizontalAlignment(TextHAlignment::Center);
    }
    menuDelegate = std::make_unique<MenuQuranDelegate>(this);
    menuList = ORV_ListView::create();
    menuList->viewRect = kMenuRect;
    menuList->setDataSource(menuDelegate.get());
    menuList->setDelegate(menuDelegate.get());
    if (ui::Widget* panel = widget("Panel_Menu")) panel->addChild(menuList, 1);
    else addChild(menuList);
    menuList->resetListView();
    menuList->setScrollBarEnable(true);
    // "Nothing found" in the menu's text colour on its pale background.
    menuList->emptyLabel->setFontName(qv->labelFontPath);
    menuList->emptyLabel->setFontSize(28);
    menuList->emptyLabel->setColor(Theme::colour(ColourRole::Ink));

    statusBar = widget("Panel_Header_Status");
    detailBox = widget("Panel_Detail_Status");
    statusArmature = ui::Armature::create("Downloading.ExportJson", "Downloading");
    detailArmature = ui::Armature::create("Downloading.ExportJson", "Downloading");
    for (auto [armature, box] : {std::pair{statusArmature, statusBar}, std::pair{detailArmature, detailBox}}) {
        if (!armature || !box) continue;
        armature->setPosition({417, 40});
        armature->hide();
        box->addChild(armature);
    }
    if (statusBar) statusBar->setPosition({0, -100});
    if (detailBox) detailBox->setPosition({1000, -100});
    cancelButton = button("Button_CancelDownload");
    cancelDetailButton = button("Button_CancelDownloadDetail");
    playMenuButton = button("Button_PlayMenu");
    statusLabel = text("Label_Download Status");
    detailLabel = text("Lbl_detail_status");
    titleLabel = text("Label_24");
    if (statusLabel) statusLabel->setFontName(qv->labelFontPath);
    if (detailLabel) detailLabel->setFontName(qv->labelFontPath);
    if (titleLabel) titleLabel->setFontName(qv->readerFontPath);
    // Surah names need the letters with dots below (ḥ, ṣ): the label font has them.
    for (const char* name : {"Label_Surah_Info", "Label_Surah_Place", "Label_TranslationName", "Label_ReadFooter"})
        if (ui::Text* t = text(name)) t->setFontName(qv->labelFontPath);
    setProgress("Progress_Status", 0);
    setProgress("Progress_Detail", 0);

    readingList = ORV_ListView::create();
    readingList->viewRect = kReadingRect;
    readingList->setDelegate(this);
    readingList->setDataSource(this);
    readingList->zoomEnabled = true;
    readingList->jumpEnabled = false;
    if (ui::Widget* panel = widget("Panel_READ")) panel->addChild(readingList, 1);
    else addChild(readingList);
    readingList->setScrollBarEnable(true);

    searchField = layout ? layout->find<ui::TextField>("TextField_Search") : nullptr;
    if (searchField) {
        searchField->setPlaceHolder(GlobalVariables::getString("search_placeholder"));
        searchField->addEventListener([this](ui::TextField*, ui::TextFieldEventType type) {
            if (type == ui::TextFieldEventType::Inserted || type == ui::TextFieldEventType::Deleted)
                searchChanged(false);
            else if (type == ui::TextFieldEventType::Detached && !detachingSearch_)
                searchChanged(true);  // Return
        });
    }

    refreshSettingTexts();
    showOnOff("btnTerjemah", qv->showTranslation);
    showOnOff("btnTrans", qv->showTransliteration);
    setRepeatPicture();

    overlay = LayerColor::create(Color4B(0, 0, 0, 187));
    overlay->setVisible(false);
    addChild(overlay, 50);
    spinner = Sprite::createWithSpriteFrameName("rotate.png");
    const Size win = Director::instance().getWinSize();
    spinner->setPosition({win.width / 2, win.height / 2});
    overlay->addChild(spinner);
    setKeypadEnabled(true);
    ORV_Function::analyticsSendScreenName("screen_read");

    Downloader::getInstance()->delegate = this;
    // A job left running by an earlier visit goes on under this one; a finished one left
    // the flag behind with nobody to clear it.
    qv->downloadInProgress = Downloader::getInstance()->isBusy();
    if (qv->downloadInProgress) showDownloadingStatus();

    // Which translations are on the device and which the source offers is looked up each
    // time the choice opens ("btnPilihTerjemah"), not here.
    translationChoices = Array<DialogListViewEntity>::create();
    log("FINISH CREATE READ QURAN");
    qv->mushafStyle = 0;
    showGlyphSet();
    updateListTouch();
}

ReadQuranScene::~ReadQuranScene() {
    Director::instance().keyboardDispatcher().removeDelegate(this);
    Downloader* d = Downloader::getInstance();
    d->forgetTranslationLookup();
    if (d->delegate == this) d->delegate = nullptr;
}

void ReadQuranScene::onEnter() {
    Layer::onEnter();
    Director::instance().keyboardDispatcher().addDelegate(this);
    schedule(&ReadQuranScene::trackReading, kReadingTick);
    recitation_ = recitation::load(QuranVariable::getInstance()->repeatMode);
    refreshMemoriseButton();
    log("ON ENTER");
    showAnimation(0);
}

void ReadQuranScene::onExit() {
    Director::instance().keyboardDispatcher().removeDelegate(this);
    Layer::onExit();
}

// ---------------------------------------------------------------- widgets

ui::Widget* ReadQuranScene::widget(const std::string& name) const { return layout ? layout->findWidget(name) : nullptr; }
ui::Button* ReadQuranScene::button(const std::string& name) const {
    return layout ? layout->find<ui::Button>(name) : nullptr;
}
ui::Text* ReadQuranScene::text(const std::string& name) const { return layout ? layout->find<ui::Text>(name) : nullptr; }

void ReadQuranScene::setButtonPicture(ui::Button* b, const std::string& frame, int tag) {
    if (!b) return;
    b->loadTextureNormal(frame);
    b->setTag(tag);
}

void ReadQuranScene::showOnOff(const std::string& buttonName, bool on) {
    ui::Button* b = button(buttonName);
    if (!b) return;
    b->loadTextureNormal(on ? "btn_green.png" : "btn_grey.png");
    b->setTitleText(GlobalVariables::getString(on ? "switch_on" : "switch_off"));
    b->setTitleColor(on ? colors::white : Theme::colour(ColourRole::Ink));
}

void ReadQuranScene::showGlyphSet() {
    const int style = QuranVariable::getInstance()->mushafStyle;
    for (auto [name, set] : {std::pair{"btnMadina", 0}, std::pair{"btnMushafMadina", 1}}) {
        ui::Button* b = button(name);
        if (!b) continue;
        b->loadTextureNormal(style == set ? "btn_green.png" : "btn_grey.png");
        b->setTitleColor(style == set ? colors::white : Theme::colour(ColourRole::Ink));
    }
}

void ReadQuranScene::refreshSettingTexts() {
    QuranVariable* qv = QuranVariable::getInstance();
    auto set = [&](const char* name, const std::string& value) {
        if (ui::Text* t = text(name)) t->setString(value);
    };
    set("LabelTerjemah", GlobalVariables::getString("translation"));
    set("LabelTrans", GlobalVariables::getString("transliteration"));
    set("Label_Title", GlobalVariables::getString("quran"));
    set("Label_SettingTitle", GlobalVariables::getString("setting"));
    set("Label_GlyphSet", GlobalVariables::getString("arabic_letters"));
    set("Label_ShareTitle", GlobalVariables::getString("share_ayah"));
    refreshKhatamFooter();
    set("Label_TranslationName", translationLabel(qv->translationId));
    set("Label_ReadFooter", translationLabel(qv->translationId));
    set("Label_TransStyle", transliterationStyleName(qv->transliterationStyle));
    if (qv->reciterIndex >= 0 && qv->reciterIndex < static_cast<int>(qv->reciters.count()))
        set("Label_Reciter", qv->reciters[qv->reciterIndex]->name);
    for (const char* name : {"btnPilihTerjemah", "btnPilihTrans"})
        if (ui::Button* b = button(name)) b->setTitleText(GlobalVariables::getString("choose"));
    for (auto [name, key] : {std::pair{"btnMadina", "glyph_set_madinah"}, std::pair{"btnMushafMadina", "glyph_set_indonesia"}})
        if (ui::Button* b = button(name)) b->setTitleText(GlobalVariables::getString(key));
}

void ReadQuranScene::refreshSurahInfo() {
    QuranVariable* qv = QuranVariable::getInstance();
    SurahEntity* s = qv->getSurah(qv->currentSurah);
    if (!s) return;
    if (ui::Text* t = text("Label_Surah_Info")) t->setString(s->name);
    if (ui::Text* t = text("Label_Surah_Place")) {
        std::string juz = "Juz " + std::to_string(s->juzNumbers.empty() ? 1 : s->juzNumbers.front());
        if (s->juzNumbers.size() > 1) juz += "–" + std::to_string(s->juzNumbers.back());
        // The mushaf page of the reading position follows the scrolling (firstItemIndex).
        stripPage_ = mushaf::pageOf({qv->currentSurah, qv->currentAyah});
        t->setString(QuranVariable::ayahCountText(s->ayahCount) + " · " + juz + " · " +
                     GlobalVariables::getString("mushaf_page") + " " + std::to_string(stripPage_));
    }
    refreshBookmarkButton();
}

// The menu list takes touches while the menu shows, the reading list while the reading
// panel shows and no generation runs; a list dialog holds both.
void ReadQuranScene::updateListTouch() {
    const bool busy = overlay && overlay->isVisible();
    DialogUtils* dialogs = DialogUtils::getInstance();
    // A dialog or list dialog holds the screen: the layout (whose full-screen panels
    // would take every touch) lets it have them.
    const bool held = listDialogOpen_ || dialogs->listDialogShowing || dialogs->dialogShowing;
    if (layoutGroup) layoutGroup->setTouchEnabled(!held);
    if (menuList) menuList->setTouchEnabled(lastAnimation == 0 && !animating && !listDialogOpen_);
    if (readingList) readingList->setTouchEnabled(lastAnimation != 0 && !busy && !listDialogOpen_);
}

// ---------------------------------------------------------------- animations

void ReadQuranScene::showAnimation(int type) {
    log("SHOW ANIMATION DISINI");
    if (animating || type < 0 || type > 8 || !layout) return;
    if (!layout->getAnimator() || !layout->getAnimator()->has(kAnimations[type])) return;
    lastAnimation = type;
    animating = true;
    if (type == 1) releaseSearch();
    // The menu is drawn again as soon as the reading panel starts to leave.
    if (type == 2) showMenuBeneath(true);
    layout->playAnimation(kAnimations[type], [this] { showAnimationFinished(); });
    updateListTouch();
}

void ReadQuranScene::showAnimationFinished() {
    animating = false;
    QuranVariable* qv = QuranVariable::getInstance();
    switch (lastAnimation) {
        case 1:
            showMenuBeneath(false);
            regenerate();
            break;
        case 2:
            lastAnimation = 0;
            if (menuList) menuList->resetListView();
            break;
        case 0:
            if (qv->openedFromWidget && qv->launchWidgetId == 0) {
                qv->openedFromWidget = false;
                qv->launchWidgetId = -1;
                showAnimation(1);
            }
            break;
        default: break;
    }
    updateListTouch();
}

// While the reading panel covers the screen, neither the menu nor the panel's own
// background (the same colour as the layout's) is drawn beneath its rows.
void ReadQuranScene::showMenuBeneath(bool on) {
    if (ui::Widget* menu = widget("Panel_Menu")) menu->setVisible(on);
    if (auto* read = dynamic_cast<ui::Panel*>(widget("Panel_READ"))) read->setBackgroundColorOpacity(on ? 255 : 0);
}

// Shows the overlay with its spinner and generates the surah after the spinner's time.
void ReadQuranScene::regenerate() {
    showSpinner();
    elapsed = 0;
    schedule(&ReadQuranScene::threadGenerateContent);
    updateListTouch();
}

void ReadQuranScene::showSpinner() {
    overlay->setVisible(true);
    spinner->stopActionByTag(kSpinnerTag);
    Action* spin = RepeatForever::create(RotateBy::create(0.2f, 360));
    spin->setTag(kSpinnerTag);
    spinner->runAction(spin);
}

void ReadQuranScene::threadGenerateContent(float dt) {
    elapsed += dt;
    if (elapsed < kSpinnerSeconds) return;
    QuranVariable* qv = QuranVariable::getInstance();
    // The old list goes: nothing may point into it any longer.
    selectedAyah = nullptr;
    selectedItem = nullptr;
    selectedIndex = -1;
    audioIndex = -1;
    bismillahPending = false;
    bismillahPlayed = false;
    ayahs = QuranGenerator::getInstance()->generateSurah(qv->currentSurah);
    if (pendingSelectAyah > 0 && pendingSelectAyah <= static_cast<int>(ayahs.size())) {
        selectedIndex = pendingSelectAyah - 1;
        selectedAyah = ayahs[selectedIndex].get();
    }
    pendingSelectAyah = 0;
    // Resetting the list reports its first row; the list then jumps to the ayah asked for.
    const int startAyah = qv->currentAyah;
    readingList->resetListView();
    overlay->setVisible(false);
    spinner->stopActionByTag(kSpinnerTag);
    readingList->jumpToIndex(std::max(0, startAyah - 1));
    unschedule(&ReadQuranScene::threadGenerateContent);
    showAudioChange();
    // Recitation going on into this surah keeps its controls; reading is counted again
    // (a surah change stops every step).
    if (recitalActive_) setButtonPicture(button("Button_Play"), "button_pause.png", 1);
    refreshMemoriseButton();
    if (!isScheduled(&ReadQuranScene::trackReading)) schedule(&ReadQuranScene::trackReading, kReadingTick);
    Downloader::getInstance()->delegate = this;
    readingList->invalidate();
    titleSurah = -1;
    firstItemIndex(readingList, std::clamp(startAyah - 1, 0, std::max(0, static_cast<int>(ayahs.size()) - 1)));
    refreshSurahInfo();
    // The scene's own touches (the two-finger swipe) come back with the new list.
    setTouchEnabled(true);
    updateListTouch();
}

void ReadQuranScene::openReader() {
    if (lastAnimation != 0) {
        // Already reading (a bookmark or hit chosen meanwhile): generate in place.
        regenerate();
        return;
    }
    showAnimation(1);
}

void ReadQuranScene::openAt(int surah, int ayah, bool select) {
    QuranVariable* qv = QuranVariable::getInstance();
    if (!qv->getSurah(surah)) return;
    qv->currentSurah = surah;
    qv->currentAyah = std::max(1, ayah);
    pendingSelectAyah = select && ayah > 0 ? ayah : 0;
    openReader();
}

// ---------------------------------------------------------------- surahs

void ReadQuranScene::nextPage() {
    const int surah = QuranVariable::getInstance()->currentSurah;
    changeSurah(surah >= 114 ? 1 : surah + 1);
}

void ReadQuranScene::previousPage() {
    const int surah = QuranVariable::getInstance()->currentSurah;
    changeSurah(surah <= 1 ? 114 : surah - 1);
}

void ReadQuranScene::changeSurah(int surah) {
    QuranVariable* qv = QuranVariable::getInstance();
    if (isScheduled(&ReadQuranScene::audioManager)) {
        AudioEngine::getInstance().stopBackgroundMusic();
        endReaderPlayback();
    }
    qv->currentSurah = surah;
    qv->currentAyah = 1;
    unscheduleAllCallbacks();
    setTouchEnabled(false);
    showSpinner();
    // The time already waited counts: the new surah comes at the next frame.
    schedule(&ReadQuranScene::threadGenerateContent);
    updateListTouch();
}

// ---------------------------------------------------------------- touches

void ReadQuranScene::onTouchesBegan(const TouchList& touches) {
    if (!touches.empty()) touchStart = touches[0]->location();
}

void ReadQuranScene::onTouchesMoved(const TouchList& touches) {
    if (touches.size() != 2 || lastAnimation == 0) return;
    const Vec2 a = touches[0]->location(), pa = touches[0]->previousLocation();
    const Vec2 b = touches[1]->location(), pb = touches[1]->previousLocation();
    const float dax = a.x - pa.x, dbx = b.x - pb.x, day = a.y - pa.y, dby = b.y - pb.y;
    if ((dax < 0 && dbx > 0) || (dax > 0 && dbx < 0) || (day < 0 && dby > 0) || (day > 0 && dby < 0)) return;  // a pinch
    if (!swipeActive) {
        swipeActive = true;
        gestureStart = a;
        return;
    }
    const float dx = a.x - gestureStart.x;
    if (dx < -kSwipeUnits) {
        swipeActive = false;
        previousPage();
    } else if (dx > kSwipeUnits) {
        swipeActive = false;
        nextPage();
    }
}

void ReadQuranScene::onTouchesEnded(const TouchList& touches) {
    (void)touches;
    swipeActive = false;
}

// ---------------------------------------------------------------- keys and wheel

bool ReadQuranScene::onKeyEvent(const KeyEvent& e) {
    if (!e.down() || DialogUtils::getInstance()->listDialogShowing || DialogUtils::getInstance()->dialogShowing)
        return false;
    const bool reading = lastAnimation != 0 && !(overlay && overlay->isVisible());
    if (e.code == key::Plus || e.code == key::Minus) {
        // Ctrl + and Ctrl −: the ayah at the top of the view stays there.
        if (reading && e.ctrl)
            zoomKeeping(readingList->viewRect.maxY() - 1, e.code == key::Plus ? kKeyZoomStep : -kKeyZoomStep);
        return true;
    }
    if (reading && (e.code == key::Left || e.code == key::Right)) {
        // The book's direction: the next surah lies to the left.
        if (e.code == key::Left) nextPage();
        else previousPage();
        return true;
    }
    ORV_ListView* list = reading ? readingList : (lastAnimation == 0 ? menuList : nullptr);
    if (!list || list->items == nullptr) return false;
    const unsigned int count = list->dataSource ? list->dataSource->numberOfItems(list) : 0;
    if (count == 0) return false;
    const float page = list->viewRect.size.height - 40;
    switch (e.code) {
        case key::Up: if (list->move(0, -kKeyScroll)) list->updateContent(); break;
        case key::Down: if (list->move(0, kKeyScroll)) list->updateContent(); break;
        case key::PageUp: if (list->move(0, -page)) list->updateContent(); break;
        case key::PageDown: if (list->move(0, page)) list->updateContent(); break;
        case key::Home: list->jumpToIndex(0); break;
        case key::End: list->jumpToIndex(static_cast<int>(count) - 1); break;
        default: return false;
    }
    list->bounceBack();
    return true;
}

bool ReadQuranScene::onMouseWheel(const WheelEvent& e) {
    if (DialogUtils::getInstance()->listDialogShowing || DialogUtils::getInstance()->dialogShowing) return false;
    const bool reading = lastAnimation != 0 && !(overlay && overlay->isVisible());
    if (e.ctrl) {
        // Ctrl + wheel: the zoom, the ayah under the pointer staying under it.
        if (reading) zoomKeeping(e.location.y, e.dy > 0 ? kKeyZoomStep : -kKeyZoomStep);
        return reading;
    }
    ORV_ListView* list = reading ? readingList : (lastAnimation == 0 ? menuList : nullptr);
    if (!list) return false;
    // Turning the wheel away from the user shows what lies above.
    if (list->move(0, -e.dy * kWheelScroll)) list->updateContent();
    list->bounceBack();
    return true;
}

// ---------------------------------------------------------------- reading list

unsigned int ReadQuranScene::numberOfItems(ORV_ListView*) { return static_cast<unsigned int>(ayahs.size()); }

ORV_ListViewItem* ReadQuranScene::itemForIndex(ORV_ListView* list, unsigned int i) {
    QuranVariable* qv = QuranVariable::getInstance();
    AyatAndTranslationView* item = nullptr;
    if (ORV_ListViewItem* reused = list->getReuseNode()) item = dynamic_cast<AyatAndTranslationView*>(reused);
    if (!item) item = AyatAndTranslationView::create();
    if (i >= ayahs.size()) return item;
    NewAyat* a = ayahs[i].get();
    a->isSajdah = qv->isAyatSajdah(a->surah, a->ayah);
    item->setAyatAndTranslation(a, a->transliteration, a->translation);
    item->index = static_cast<int>(i);
    item->selected = static_cast<int>(i) == selectedIndex;
    item->bookmarked = a->isBookmarked;
    return item;
}

void ReadQuranScene::firstItemIndex(ORV_ListView*, int i) {
    if (i < 0 || i >= static_cast<int>(ayahs.size())) return;
    QuranVariable* qv = QuranVariable::getInstance();
    NewAyat* a = ayahs[i].get();
    if (a->surah != titleSurah) {
        titleSurah = a->surah;
        SurahEntity* s = qv->getSurah(a->surah);
        if (titleLabel) {
            titleLabel->setString(std::to_string(a->surah) + ". " + (s ? s->name : std::string()));
            titleLabel->stopActionByTag(kTitleFadeTag);
            titleLabel->setOpacity(0);
            Action* fade = FadeIn::create(0.5f);
            fade->setTag(kTitleFadeTag);
            titleLabel->runAction(fade);
        }
    }
    qv->currentAyah = a->ayah;
    qv->currentSurah = a->surah;
    if (a->page != stripPage_) refreshSurahInfo();
}

void ReadQuranScene::listItemClickedWithPoint(ORV_ListView* list, ORV_ListViewItem* item, Point) {
    if (!item) return;
    auto* view = dynamic_cast<AyatAndTranslationView*>(item);
    selectedItem = item;
    selectedIndex = item->index;
    selectedAyah = view ? view->ayah : nullptr;
    list->invalidate();
    refreshBookmarkButton();
    log("Selected Index = %d", selectedIndex);
}

void ReadQuranScene::clampZoom(float delta) {
    QuranVariable* qv = QuranVariable::getInstance();
    qv->arabicZoom = std::clamp(qv->arabicZoom + delta, kMinZoom, kMaxZoom);
    qv->latinZoom = std::clamp(qv->latinZoom + delta, kMinZoom, kMaxZoom);
    qv->saveAllSetting();
}

// Zooms the reading list by delta, the row at height y (world) staying there: the point of
// it under y stays under y as the rows grow or shrink.
void ReadQuranScene::zoomKeeping(float y, float delta) {
    ORV_ListViewItem* anchor = nullptr;
    for (ORV_ListViewItem* item : *readingList->items)
        if (item->getPositionY() >= y && item->getPositionY() - item->getHeight() < y) anchor = item;
    const int index = anchor ? anchor->index : -1;
    const float part = anchor && anchor->getHeight() > 0 ? (anchor->getPositionY() - y) / anchor->getHeight() : 0;
    listViewZoom(readingList, delta);
    for (ORV_ListViewItem* item : *readingList->items)
        if (item->index == index) {
            const float dy = y + part * item->getHeight() - item->getPositionY();
            if (!readingList->move(0, dy)) readingList->jumpToIndex(index);
            break;
        }
    readingList->bounceBack();
}

void ReadQuranScene::listViewZoom(ORV_ListView* list, float delta) {
    clampZoom(delta);
    // The list view invalidates its rows while a pinch runs; keys and the wheel do it here.
    if (list && !list->isZooming) list->invalidate();
}

// ---------------------------------------------------------------- buttons

void ReadQuranScene::buttonEventListener(ui::Widget* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::Ended || !sender) return;
    QuranVariable* qv = QuranVariable::getInstance();
    const std::string& name = sender->getName();
    if (name == "buttonBack") back();
    else if (name == "Button_Kiri") nextPage();
    else if (name == "Button_Kanan") previousPage();
    else if (name == "Button_Setting") {
        if (panelState != 3) {
            panelState = 3;
            showAnimation(3);
            ORV_Function::analyticsSendScreenName("event_open_setting");
        }
    } else if (name == "Button_Close_Setting") {
        panelState = 4;
        showAnimation(4);
    } else if (name == "Button_Expand") {
        if (panelState == 5) hidingAudioAndNav();
        else showAudioAndNav();
    } else if (name == "Button_Share") {
        panelState = panelState == 7 ? 8 : 7;
        showAnimation(panelState);
    } else if (name == "closeShare") {
        panelState = 8;
        showAnimation(8);
    } else if (name == "btnTwitter") shareTwitter();
    else if (name == "btnFacebook") shareFacebook();
    else if (name == "btnTerjemah" || name == "btnTrans") {
        bool& flag = name == "btnTerjemah" ? qv->showTranslation : qv->showTransliteration;
        flag = !flag;
        showOnOff(name, flag);
        readingList->invalidate();
        qv->saveAllSetting();
    } else if (name == "btnPilihTerjemah") {
        openTranslationChoice();
    } else if (name == "btnPilihTrans") {
        dialogMode = 1;
        auto entries = Array<DialogListViewEntity>::create();
        for (int style = 0; style < kTransliterationStyles; ++style)
            entries->push(DialogListViewEntity::create(style, transliterationStyleName(style)));
        DialogUtils::getInstance()->showDialogListView(this, 1, entries, qv->transliterationStyle, this);
        setTouchEnabled(false);
        updateListTouch();
    } else if (name == "btnMadina" || name == "btnMushafMadina") {
        const int set = name == "btnMadina" ? 0 : 1;
        if (qv->mushafStyle == set) return;
        qv->mushafStyle = set;
        showGlyphSet();
        // The same ayah stays in view.
        pendingSelectAyah = selectedIndex >= 0 ? selectedIndex + 1 : 0;
        regenerate();
    } else if (name == "Button_Bookmark") toggleBookmark();
    else if (name == "Button_Repeat") cycleRepeatMode();
    else if (name == "Button_Play") playPressed();
    else if (name == "Button_Next") doAudioForward();
    else if (name == "Button_Prev") doAudioBackward();
    else if (name == "Button_PlayMenu") playMenuPressed();
    else if (name == "Button_CancelDownload" || name == "Button_CancelDownloadDetail") cancelDownload();
}

void ReadQuranScene::showAudioAndNav() {
    if (panelState == 5) return;
    panelState = 5;
    showAnimation(5);
    setReadingRect(kReadingRectWithAudio);
}

void ReadQuranScene::hidingAudioAndNav() {
    panelState = 6;
    showAnimation(6);
    setReadingRect(kReadingRect);
}

// The reading list's area changes with the audio bar; the ayah at the top stays there.
void ReadQuranScene::setReadingRect(const Rect& rect) {
    ORV_ListViewItem* top = ayahs.empty() ? nullptr : readingList->firstVisibleItem();
    readingList->viewRect = rect;
    if (top) readingList->jumpToIndex(top->index);
    else readingList->bounceBack();
}

// ---------------------------------------------------------------- bookmarks

void ReadQuranScene::refreshBookmarkButton() {
    ui::Widget* image = widget("Image_205");
    auto* view = image ? dynamic_cast<ui::ImageView*>(image) : nullptr;
    if (!view) return;
    view->loadTexture(selectedAyah && selectedAyah->isBookmarked ? "detail_icon_bookmark_rem.png" : "detail_icon_bookmark.png");
}

void ReadQuranScene::toggleBookmark() {
    QuranVariable* qv = QuranVariable::getInstance();
    if (!selectedAyah) {
        DialogUtils::getInstance()->showToast(this, 2, qv->juzFontPath, GlobalVariables::getString("select_ayah_first"), 20);
        return;
    }
    selectedAyah->isBookmarked = !selectedAyah->isBookmarked;
    auto list = qv->loadBookmark();
    if (selectedAyah->isBookmarked) {
        list->push(make<BookmarkEntity>(selectedAyah->surah, selectedAyah->ayah, "").get());
    } else {
        for (size_t i = 0; i < list->count(); ++i)
            if ((*list)[i]->surah == selectedAyah->surah && (*list)[i]->ayah == selectedAyah->ayah) {
                list->removeAt(i);
                break;
            }
    }
    qv->saveBookmark(list.get());
    refreshBookmarkButton();
    DialogUtils::getInstance()->showToast(
        this, 2, qv->juzFontPath,
        GlobalVariables::getString(selectedAyah->isBookmarked ? "bookmarked" : "deleted_from_bookmark"), 20);
    readingList->invalidate();
}

void ReadQuranScene::showBookmarkList() {
    QuranVariable* qv = QuranVariable::getInstance();
    auto list = qv->loadBookmark();
    auto entries = Array<DialogListViewEntity>::create();
    QuranSearch* search = QuranSearch::getInstance();
    search->ensureLoaded();
    for (size_t i = 0; i < list->count(); ++i) {
        BookmarkEntity* b = (*list)[i];
        SurahEntity* s = qv->getSurah(b->surah);
        QuranSearchHit hit = {};
        std::vector<QuranSearchHit> found = search->search(std::to_string(b->surah) + ":" + std::to_string(b->ayah));
        std::string words = found.empty() ? std::string() : found.front().text;
        // The first words of the translation, cut at a word.
        if (words.size() > 38) {
            size_t cut = words.rfind(' ', 38);
            words = words.substr(0, cut == std::string::npos ? 38 : cut) + "…";
        }
        entries->push(DialogListViewEntity::create(static_cast<int>(i), (s ? s->name : std::string()) + " " +
                                                                          std::to_string(b->surah) + ":" +
                                                                          std::to_string(b->ayah) + "  " + words));
        (void)hit;
    }
    if (entries->empty()) return;
    dialogMode = kBookmarkListDialog;
    DialogUtils::getInstance()->showDialogListView(this, kBookmarkListDialog, entries, 0, this);
    updateListTouch();
}

// ---------------------------------------------------------------- search

// The reading panel takes the keys back (Backspace is back there).
void ReadQuranScene::releaseSearch() {
    if (!searchField || !searchField->isAttached()) return;
    detachingSearch_ = true;
    searchField->detachWithIME();
    detachingSearch_ = false;
}


void ReadQuranScene::searchChanged(bool entered) {
    const std::string query = searchField ? searchField->getText() : std::string();
    QuranSearch* search = QuranSearch::getInstance();
    search->ensureLoaded();
    std::vector<QuranSearchHit> hits = search->search(query);
    const bool searching = query.find_first_not_of(' ') != std::string::npos;
    if (entered && hits.size() == 1 && hits.front().kind != QuranSearchHit::kText) {
        // Enter on a single surah or a reference opens it.
        const QuranSearchHit hit = hits.front();
        openAt(hit.surah, hit.openingAyah(), hit.selectsAyah());
        return;
    }
    menuDelegate->showHits(std::move(hits), searching);
    menuList->emptyLabel->setString(GlobalVariables::getString("search_no_hit"));
    menuList->firstIndex = 0;
    menuList->recreateListViewData();
    menuList->bounceBack();
}

// ---------------------------------------------------------------- the translation choice

// The source is asked for what it offers each time; the choice lists the translations on
// the device, then those it offers, marked for download. Without its list only the ones
// on the device are listed and a toast says why.
void ReadQuranScene::openTranslationChoice() {
    Downloader::getInstance()->findOfferedTranslations([this](std::set<int> offered, const char* errorKey) {
        showTranslationChoice(offered);
        if (errorKey)
            DialogUtils::getInstance()->showToast(this, 3, GlobalVariables::getInstance()->fontName,
                                                  GlobalVariables::getString("translation_list_failed") + " " +
                                                      GlobalVariables::getString(errorKey),
                                                  24);
    });
}

void ReadQuranScene::showTranslationChoice(const std::set<int>& offered) {
    QuranVariable* qv = QuranVariable::getInstance();
    Downloader* d = Downloader::getInstance();
    translationChoices = Array<DialogListViewEntity>::create();
    std::vector<TranslationEntity*> toDownload;
    int initial = 0;
    for (TranslationEntity* t : qv->translations) {
        t->available = d->checkTranslationFileAvailable(t->id);
        if (!t->available) {
            if (offered.count(t->id)) toDownload.push_back(t);
            continue;
        }
        if (t->id == qv->translationId) initial = static_cast<int>(translationChoices->count());
        DialogListViewEntity* e = DialogListViewEntity::create(t->id, translationLabel(t->id), t);
        e->active = true;
        translationChoices->push(e);
    }
    // The mark comes first: a long name is cut at the row's end, the mark never.
    for (TranslationEntity* t : toDownload) {
        DialogListViewEntity* e = DialogListViewEntity::create(
            t->id, GlobalVariables::getString("to_download") + " " + translationLabel(t->id), t);
        e->active = false;
        translationChoices->push(e);
    }
    dialogMode = 0;
    DialogUtils::getInstance()->showDialogListView(this, 0, translationChoices.get(), initial, this);
    setTouchEnabled(false);
    updateListTouch();
}

// ---------------------------------------------------------------- dialogs

void ReadQuranScene::dialogListViewShowed(DialogListView*) {
    listDialogOpen_ = true;
    updateListTouch();
}

void ReadQuranScene::dialogListViewClosed(DialogListView*) {
    listDialogOpen_ = false;
    // The scene's own touches come back with the dialog gone (it is forgotten after this).
    setTouchEnabled(true);
    scheduleOnce([this](float) { updateListTouch(); }, "list_dialog_closed", 0);
}

void ReadQuranScene::dialogListViewItemChoosed(DialogListView*, int index) {
    QuranVariable* qv = QuranVariable::getInstance();
    QuranGenerator* gen = QuranGenerator::getInstance();
    if (khatamChosen(index) || memoriseChosen(index)) return;
    if (dialogMode == kBookmarkListDialog) {
        auto list = qv->loadBookmark();
        if (index < 0 || index >= static_cast<int>(list->count())) return;
        BookmarkEntity* b = (*list)[index];
        openAt(b->surah, b->ayah);
        return;
    }
    if (dialogMode == 1) {
        if (index < 0 || index >= kTransliterationStyles) return;
        qv->transliterationStyle = index;
        qv->transliterationChosen = true;
        qv->saveAllSetting();
        log("masuk ke pergantian transliterasi");
        gen->generateTransliteration(ayahs);
        refreshSettingTexts();
        readingList->invalidate();
        return;
    }
    if (index < 0 || index >= static_cast<int>(translationChoices->count())) return;
    DialogListViewEntity* e = (*translationChoices)[index];
    pendingTranslationId = e->key;
    if (e->active) {
        qv->translationId = e->key;
        qv->translationChosen = true;
        qv->saveAllSetting();
        log("masuk ke pergantian translation");
        gen->generateTranslation(ayahs);
        refreshSettingTexts();
        readingList->invalidate();
        return;
    }
    const std::string message = GlobalVariables::getString("setting_translation") + " " + translationLabel(e->key) + " " +
                                GlobalVariables::getString("is_not_downloaded_yet") + " \n" +
                                GlobalVariables::getString("are_you_sure_to_download_now");
    DialogUtils::getInstance()->showDialog(this, kTranslationDialog, GlobalVariables::getString("download_translation"),
                                           message, true, true, false, this, "", false, false);
    updateListTouch();
}

void ReadQuranScene::dialogClosed(int dialogId, int b) {
    // Told before the dialog is forgotten: the layout takes touches once this frame ends.
    scheduleOnce([this](float) { updateListTouch(); }, "dialog_closed", 0);
    if (dialogId == kKhatamResetDialog) {
        khatamResetAnswered(b);
        return;
    }
    if (dialogId != kTranslationDialog || b != 1) return;
    showAudioAndNav();
    QuranVariable::getInstance()->downloadInProgress = true;
    log("Mulai Download HARUSNYA NAMPILIN BAR STATUS");
    showDownloadingStatus();
    Downloader::getInstance()->startDownloadTranslation(pendingTranslationId);
}

// ---------------------------------------------------------------- sharing

NewAyat* ReadQuranScene::sharedAyah() const {
    if (selectedAyah) return selectedAyah;
    return ayahs.empty() ? nullptr : ayahs.front().get();
}

void ReadQuranScene::shareTwitter() {
    NewAyat* a = sharedAyah();
    if (!a) return;
    SurahEntity* s = QuranVariable::getInstance()->getSurah(a->surah);
    // The bridge quotes the message itself, so quotation marks are sent as they are.
    const std::string message = a->translation + " (" + std::to_string(a->surah) + "." + (s ? s->name : std::string()) +
                                ":" + std::to_string(a->ayah) + ")" + " >>" +
                                GlobalVariables::getString("shared_via_qirvano") + "<<";
    ORV_Function::shareFeedToTwitter(message, this);
}

void ReadQuranScene::shareFacebook() {
    NewAyat* a = sharedAyah();
    if (!a) return;
    SurahEntity* s = QuranVariable::getInstance()->getSurah(a->surah);
    const std::string json =
        "{\"s\":" + std::to_string(a->surah) + ",\"a\":" + std::to_string(a->ayah) + ",\"l\":\"id\"}";
    const std::string code =
        base64_encode(reinterpret_cast<const unsigned char*>(json.data()), static_cast<unsigned int>(json.size()));
    const std::string page = AppSettings::ayahSharePage();
    // Without a share page there is no link to give.
    const std::string url = page.empty() ? std::string() : page + "/Qirvano/?c=" + urlEncode(code);
    const std::string desc = GlobalVariables::getString("share_ayah_description") + " " + (s ? s->name : std::string()) +
                             " " + GlobalVariables::getString("ayyah") + " " + std::to_string(a->ayah);
    log("Share : %s", desc.c_str());
    ORV_Function::shareFeedToFacebook(" a ", AppSettings::shareName(), GlobalVariables::getString("sharing_ayah_via_qirvano"),
                                      desc, url, "", this);
}

void ReadQuranScene::socialSuccessed(std::string message, int) { log("share message = %s", message.c_str()); }
void ReadQuranScene::socialFailed(std::string message, int) { log("share message Fail = %s", message.c_str()); }

// ---------------------------------------------------------------- back

// The settings and share sheets and the audio bar belong to the reading panel: leaving it
// puts them where their closing animations end, at once.
void ReadQuranScene::closeSheets() {
    if (ve::ui::Animator* animator = layout ? layout->getAnimator() : nullptr)
        for (const char* closing : {"hide_setting", "hide_share", "hide_audio_nav"}) animator->settle(closing);
    if (panelState == 5) setReadingRect(kReadingRect);
    panelState = 0;
}

void ReadQuranScene::back() {
    QuranVariable* qv = QuranVariable::getInstance();
    DialogUtils* dialogs = DialogUtils::getInstance();
    if (dialogs->listDialogShowing || dialogs->dialogShowing) {
        // The back key closes what is open over the screen first.
        if (dialogs->listDialogShowing) dialogs->closedDialogListView();
        else dialogs->closedDialog();
        return;
    }
    if (lastAnimation != 0) {
        if (animating) return;
        qv->saveLastRead(qv->currentSurah, qv->currentAyah);
        closeSheets();
        if (menuList) menuList->resetListView();
        refreshKhatamFooter();
        showAnimation(2);
        return;
    }
    AudioEngine& audio = AudioEngine::getInstance();
    if (audio.isBackgroundMusicPlaying() || menuPaused) {
        unschedule(&ReadQuranScene::audioManager);
        unschedule(&ReadQuranScene::audioManagerMenu);
        audio.stopBackgroundMusic();
    }
    Downloader* d = Downloader::getInstance();
    if (d->delegate == this) d->delegate = nullptr;
    SpriteFrameCache& frames = SpriteFrameCache::instance();
    frames.removeSpriteFramesFromFile("ReadQuranImage.plist");
    frames.removeSpriteFramesFromFile("glyphspacker.plist");
    TextureCache::instance().removeTextureForKey("ReadQuranImage.png");
    TextureCache::instance().removeTextureForKey("glyphspacker.png");
    qv->openedFromWidget = false;
    qv->launchWidgetId = -1;
    SceneController::getInstance()->showDavazuRiruveScene();
}
