#include "collections/KD_SceneMenu.h"

#include "app/SceneController.h"
#include "collections/KD_DoaDetail2.h"
#include "core/DialogUtils.h"
#include "core/Theme.h"
#include "core/GlobalVariables.h"
#include "engine/base/log.h"
#include "engine/render/sprite_frame.h"
#include "engine/scene/director.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_group.h"
#include "engine/ui/widget.h"
#include "orvlib/ORV_Function.h"

using namespace ve;

namespace {

const Point kShownButton{500, 32}, kHiddenButton{600, 32};
constexpr float kRowStep = 64;  // one row: a key press or a wheel notch
constexpr float kOneLine = 40, kTwoLineSize = 22;

// The header text key and the logo of a collection.
struct Heading { const char* key; const char* logo; };
const Heading kHeadings[3] = {{"dailydoa", "logoDoa.png"}, {"haditharbain", "logoHadith.png"}, {"asmaulhusna", "logoAsma.png"}};

bool ended(ui::TouchEventType type) { return type == ui::TouchEventType::Ended; }

}  // namespace

Scene* KD_SceneMenu::scene() {
    return Scene::holding(create(), kLayerTag, kSceneTag);
}

KD_SceneMenu* KD_SceneMenu::create() { return makeAutoreleased<KD_SceneMenu>(); }

KD_SceneMenu::KD_SceneMenu() {
    GlobalVariables* settings = GlobalVariables::getInstance();
    const int kind = std::clamp(settings->contentKind, 0, 2);
    ORV_Function::analyticsSendScreenName(kind == 0 ? "doa_menu_screen" : kind == 1 ? "hadith_menu_screen" : "asma_menu_screen");
    setKeypadEnabled(true);
    SpriteFrameCache& frames = SpriteFrameCache::instance();
    if (!frames.hasSpriteFrame("btn_book.png")) frames.addSpriteFramesWithFile(Theme::sheet("RizAvedoz0.plist"));

    layoutGroup_ = ui::TouchGroup::create();
    addChild(layoutGroup_);
    layout = ui::loadLayout("Menu.ExportJson");
    KD_GlobalVariables::loadStringData();
    if (layout) {
        layoutGroup_->addWidget(layout);
        for (const char* name : {"prev", "next"})
            if (ui::Widget* w = layout->findWidget(name)) w->setVisible(false);
        if (auto* back = layout->find<ui::Button>("buttonBack"))
            back->addTouchEventListener([this](ui::Widget* w, ui::TouchEventType t) { buttonEventListener(w, t); });
        if (auto* header = layout->find<ui::Text>("txtHeader")) {
            header->setFontName(settings->fontName);
            header->setString(GlobalVariables::getString(kHeadings[kind].key));
        }
        if (auto* logo = layout->find<ui::ImageView>("Image_17")) logo->loadTexture(kHeadings[kind].logo);
        list = layout->find<ui::ListView>("ListView_4");
    }
    downloadingAnimation = ui::Armature::create("Downloading.ExportJson", "Downloading");
    KD_Downloader::getInstance()->delegate = this;
    loadItemList();
}

// A download still out keeps running after the menu is gone; its answer is written and
// nobody is told.
KD_SceneMenu::~KD_SceneMenu() {
    Director::instance().keyboardDispatcher().removeDelegate(this);
    if (KD_Downloader::getInstance()->delegate == this) KD_Downloader::getInstance()->delegate = nullptr;
}

// ---------------------------------------------------------------- rows

void KD_SceneMenu::loadItemList() {
    GlobalVariables* settings = GlobalVariables::getInstance();
    const int kind = settings->contentKind;
    KD_GlobalVariables* catalog = KD_GlobalVariables::getInstance();
    menuList = kind == 0 ? KD_GlobalVariables::getDoaList() : kind == 1 ? KD_GlobalVariables::getHadithList()
                                                                     : KD_GlobalVariables::getAsmaList();
    catalog->currentList = menuList;
    rows = RefPtr<Array<ui::Widget>>(Array<ui::Widget>::create());
    RefPtr<ui::Widget> pattern(ui::loadLayout("MenuItem.ExportJson"));
    if (!pattern || !list) return;
    const size_t language = static_cast<size_t>(std::max(0, settings->language));
    int i = 0;
    for (KD_DoaMenuItem* item : *menuList) {
        ui::Widget* r = pattern->clone();
        const bool even = i % 2 == 0;
        if (ui::Widget* left = r->findWidget("PanelLeft"))
            left->setColor(Theme::colour(even ? ColourRole::SquareEven : ColourRole::SquareOdd));
        if (ui::Widget* right = r->findWidget("PanelRight"))
            right->setColor(Theme::colour(even ? ColourRole::RowEven : ColourRole::RowOdd));
        if (auto* number = r->find<ui::Text>("number")) {
            number->setFontName(settings->fontName);
            number->setFontSize(26);
            number->setString(std::to_string(i + 1));
        }
        if (auto* name = r->find<ui::Text>("name")) {
            name->setFontName(settings->fontName);
            name->setFontSize(26);
            name->setTextHorizontalAlignment(TextHAlignment::Left);
            name->setString(language < item->names.size() ? item->names[language] : std::string());
            // A caption that wraps takes a smaller size, so that its two lines fit the row.
            if (name->getContentSize().height > kOneLine) name->setFontSize(kTwoLineSize);
        }
        auto wire = [&](const char* widgetName, void (KD_SceneMenu::*handler)(ui::Widget*, ui::TouchEventType)) {
            ui::Widget* w = r->findWidget(widgetName);
            if (!w) return w;
            w->setTag(i);
            w->setUserObject(item);
            w->setTouchEnabled(true);
            w->addTouchEventListener([this, handler](ui::Widget* s, ui::TouchEventType t) { (this->*handler)(s, t); });
            return w;
        };
        wire("btnDownload", &KD_SceneMenu::buttonDownloadEventListener);
        wire("btnSound", &KD_SceneMenu::buttonPlayEventListener);
        wire("btnBook", &KD_SceneMenu::itemClickedEventListener);
        wire("Button_10", &KD_SceneMenu::itemClickedEventListener);
        r->setTag(i);
        r->setUserObject(item);
        r->setTouchEnabled(true);
        r->addTouchEventListener([this](ui::Widget* s, ui::TouchEventType t) { itemClickedEventListener(s, t); });
        if (ui::Widget* book = r->findWidget("btnBook")) book->setVisible(false);
        if (ui::Widget* cancel = r->findWidget("btnCancel")) {
            cancel->setVisible(false);
            cancel->setEnabled(false);
        }
        rows->push(r);
        list->pushBackCustomItem(r);
        if (kind == 2) {
            for (const char* b : {"btnSound", "btnDownload"})
                if (ui::Widget* w = r->findWidget(b)) {
                    w->setVisible(false);
                    w->setEnabled(false);
                }
        } else {
            item->audioPresent = !recitationMissing(i);
            showDownloadButton(i, !item->audioPresent);
        }
        ++i;
    }
}

ui::Widget* KD_SceneMenu::row(int index) const {
    return rows && index >= 0 ? rows->at(static_cast<size_t>(index)) : nullptr;
}

bool KD_SceneMenu::recitationMissing(int index) const {
    const std::string path = KD_GlobalVariables::getInstance()->getDoaFilename(index, true);
    return path.empty() || !ORV_Function::isFileExist(path);
}

void KD_SceneMenu::showDownloadButton(int index, bool missing) {
    ui::Widget* r = row(index);
    if (!r) return;
    if (ui::Widget* download = r->findWidget("btnDownload")) {
        download->setEnabled(missing);
        download->setTouchEnabled(missing);
        download->setVisible(missing);
        if (missing) download->setOpacity(255);
        download->setPosition(missing ? kShownButton : kHiddenButton);
    }
    if (ui::Widget* sound = r->findWidget("btnSound")) {
        sound->setVisible(!missing);
        sound->setEnabled(!missing);
        sound->setTouchEnabled(!missing);
        sound->setPosition(missing ? kHiddenButton : kShownButton);
    }
    if (ui::Widget* book = r->findWidget("btnBook")) book->setPosition(kHiddenButton);
}

void KD_SceneMenu::showDownloadAnimation(ui::Widget* button, bool on, int) {
    if (!downloadingAnimation || !button) return;
    if (on) {
        button->setOpacity(0);
        downloadingAnimation->removeFromParent();
        downloadingAnimation->setPosition(0, 0);  // a button's children are placed from its centre
        button->addChild(downloadingAnimation.get(), 200);
        downloadingAnimation->play(0);
    } else {
        downloadingAnimation->stop();
        downloadingAnimation->removeFromParent();
        button->setOpacity(255);
    }
}

void KD_SceneMenu::refreshDownloadStatus() {
    if (!rows) return;
    for (size_t i = 0; i < rows->count(); ++i) {
        const bool missing = recitationMissing(static_cast<int>(i));
        if (KD_DoaMenuItem* item = menuList ? menuList->at(i) : nullptr) item->audioPresent = !missing;
        showDownloadButton(static_cast<int>(i), missing);
    }
}

void KD_SceneMenu::onEnter() {
    ORV_ParentLayer::onEnter();
    KD_Downloader::getInstance()->delegate = this;
    // The detail pages share the catalog's list: it is this menu's again.
    KD_GlobalVariables::getInstance()->currentList = menuList;
    if (GlobalVariables::getInstance()->contentKind != 2) refreshDownloadStatus();
    Director::instance().keyboardDispatcher().addDelegate(this);
}

// Below the detail pages (or on the way out) the menu hears no keys.
void KD_SceneMenu::onExit() {
    Director::instance().keyboardDispatcher().removeDelegate(this);
    ORV_ParentLayer::onExit();
}

// ---------------------------------------------------------------- keys

void KD_SceneMenu::scrollRows(float distance) {
    if (!list) return;
    const float range = list->getContentSize().height - list->getInnerContainerSize().height;  // <= 0
    if (range >= 0) return;
    const float y = std::clamp(list->getScrollOffset().y + distance, range, 0.0f);
    list->scrollToPercentVertical((1 - y / range) * 100, 0.12f);
}

bool KD_SceneMenu::onKeyEvent(const KeyEvent& e) {
    if (!e.down() || DialogUtils::getInstance()->dialogShowing || !list) return false;
    const float page = list->getContentSize().height - kRowStep;
    switch (e.code) {
        case key::Up: scrollRows(-kRowStep); return true;
        case key::Down: scrollRows(kRowStep); return true;
        case key::PageUp: scrollRows(-page); return true;
        case key::PageDown: scrollRows(page); return true;
        case key::Home: list->scrollToPercentVertical(0, 0.2f); return true;
        case key::End: list->scrollToPercentVertical(100, 0.2f); return true;
        default: return false;
    }
}

bool KD_SceneMenu::onMouseWheel(const WheelEvent& e) {
    if (DialogUtils::getInstance()->dialogShowing) return false;
    scrollRows(-e.dy * kRowStep);
    return true;
}

// ---------------------------------------------------------------- taps

void KD_SceneMenu::itemClickedEventListener(ui::Widget* sender, ui::TouchEventType type) {
    if (!ended(type) || downloading || !sender) return;
    KD_GlobalVariables* catalog = KD_GlobalVariables::getInstance();
    catalog->selectedIndex = sender->getTag();
    KD_DoaMenuItem* item = menuList ? menuList->at(static_cast<size_t>(sender->getTag())) : nullptr;
    if (!item) return;
    catalog->selectedId = item->id;
    Director::instance().pushScene(KD_DoaDetail2::scene());
}

void KD_SceneMenu::buttonPlayEventListener(ui::Widget* sender, ui::TouchEventType type) {
    if (!ended(type) || downloading || !sender) return;
    KD_GlobalVariables* catalog = KD_GlobalVariables::getInstance();
    catalog->selectedIndex = sender->getTag();
    playingPath = catalog->getDoaFilename(catalog->selectedIndex, true);
    if (KD_DoaMenuItem* item = menuList ? menuList->at(static_cast<size_t>(sender->getTag())) : nullptr)
        catalog->selectedId = item->id;
    ORV_Function::stopBackgroundMusic();
    ORV_Function::playBackgroundMusic(playingPath);
}

void KD_SceneMenu::buttonDownloadEventListener(ui::Widget* sender, ui::TouchEventType type) {
    if (!ended(type) || !sender) return;
    KD_GlobalVariables* catalog = KD_GlobalVariables::getInstance();
    pressedButton = sender;
    catalog->selectedIndex = sender->getTag();
    if (KD_DoaMenuItem* item = menuList ? menuList->at(static_cast<size_t>(sender->getTag())) : nullptr)
        catalog->selectedId = item->id;
    if (!recitationMissing(catalog->selectedIndex)) {
        showDownloadButton(catalog->selectedIndex, false);
        return;
    }
    // Without a recitation server nothing starts: a toast says which setting names one.
    if (!KD_Downloader::serverConfigured(this)) return;
    showDownloadButton(catalog->selectedIndex, true);
    if (downloading) {
        DialogUtils::getInstance()->showDialog(this, kCancelDialog, "Cancel Download",
                                               GlobalVariables::getString("cancel_download"), true, true, false, this,
                                               "", false, false);
        return;
    }
    catalog->downloadIndex = catalog->selectedIndex;
    if (!KD_Downloader::getInstance()->downloadingReciter(catalog->downloadIndex)) return;
    downloading = true;
    showDownloadAnimation(sender, true, catalog->downloadIndex);
}

void KD_SceneMenu::dialogClosed(int dialogId, int button) {
    if (dialogId != kCancelDialog || button != 1) return;
    KD_GlobalVariables* catalog = KD_GlobalVariables::getInstance();
    KD_Downloader* downloader = KD_Downloader::getInstance();
    downloader->cancelDownload();  // the earlier row shows its download button again
    if (!recitationMissing(catalog->downloadIndex)) showDownloadButton(catalog->downloadIndex, false);
    catalog->downloadIndex = catalog->selectedIndex;
    if (!downloader->downloadingReciter(catalog->selectedIndex)) return;
    showDownloadAnimation(pressedButton, true, catalog->downloadIndex);
    downloading = true;
}

// ---------------------------------------------------------------- the downloader's reports

void KD_SceneMenu::downloadFinish(int) {
    KD_GlobalVariables* catalog = KD_GlobalVariables::getInstance();
    const int index = catalog->downloadIndex;
    downloading = false;
    if (pressedButton) showDownloadAnimation(pressedButton, false, index);
    const std::string path = catalog->getDoaFilename(index, true);
    showDownloadButton(index, recitationMissing(index));
    if (KD_DoaMenuItem* item = menuList ? menuList->at(static_cast<size_t>(std::max(0, index))) : nullptr)
        item->audioPresent = true;
    log("KD_SceneMenu::downloadFinish %d %s", index, path.c_str());
}

void KD_SceneMenu::downloadError(std::string message) {
    log("downloadError : %s", message.c_str());
    downloading = false;
    if (pressedButton) showDownloadAnimation(pressedButton, false, KD_GlobalVariables::getInstance()->downloadIndex);
    showDownloadButton(KD_GlobalVariables::getInstance()->downloadIndex, true);
}

void KD_SceneMenu::downloadCanceled() {
    log("downloadCanceled");
    downloading = false;
    if (pressedButton) showDownloadAnimation(pressedButton, false, KD_GlobalVariables::getInstance()->downloadIndex);
    showDownloadButton(KD_GlobalVariables::getInstance()->downloadIndex, true);
}

// ---------------------------------------------------------------- leaving

void KD_SceneMenu::buttonEventListener(ui::Widget* sender, ui::TouchEventType type) {
    if (ended(type) && sender && sender->getName() == "buttonBack") leave();
}

void KD_SceneMenu::keyBackClicked() { leave(); }

void KD_SceneMenu::leave() {
    ORV_Function::stopBackgroundMusic();
    SceneController::getInstance()->showDavazuRiruveScene();
}
