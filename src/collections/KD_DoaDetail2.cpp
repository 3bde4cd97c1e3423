#include "collections/KD_DoaDetail2.h"

#include <cmath>
#include <cstdlib>

#include "collections/CollectionContent.h"
#include "core/DialogUtils.h"
#include "core/Theme.h"
#include "core/GlobalVariables.h"
#include "engine/base/log.h"
#include "engine/render/label.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/scene/director.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_group.h"
#include "engine/ui/widget.h"
#include "orvlib/AppSettings.h"
#include "orvlib/ORV_ApplicationVariable.h"
#include "orvlib/ORV_Function.h"
#include "quran/AyatView.h"
#include "quran/QuranVariable.h"

using namespace ve;

namespace {

const char* const kHeaders[3] = {"dailydoa", "haditharbain", "asmaulhusna"};
const char* const kLogos[3] = {"logoDoa.png", "logoHadith.png", "logoAsma.png"};
const char* const kButtons[] = {"buttonBack", "buttonBook", "closeReff", "buttonSound", "btnPrev", "btnNext",
                                "buttonDownload", "buttonShare", "closeShare", "btnFacebook", "btnTwitter"};
constexpr float kSwipeTurn = 100;  // a horizontal drag longer than this turns one page
constexpr float kKeyScroll = 60;   // an arrow key or a wheel notch scrolls the page this far

float winWidth() { return Director::instance().getWinSize().width; }
int contentKind() { return GlobalVariables::getInstance()->contentKind; }
bool fileMissing(const std::string& path) { return path.empty() || !ORV_Function::isFileExist(path); }

}  // namespace

// ================================================================= a page

KD_ListItem* KD_ListItem::create(ListMenuEntity* entity) { return makeAutoreleased<KD_ListItem>(entity); }

KD_ListItem::KD_ListItem(ListMenuEntity* record) {
    anchorMode = kContentCentred;
    width = winWidth();
    height = KD_DoaDetail2::kViewHeight;
    innerList = ORV_ListView::create();
    innerList->setName("innerList");
    innerList->viewRect = Rect(0, KD_DoaDetail2::kViewBottom, width, KD_DoaDetail2::kViewHeight);
    innerList->setTouchEnabled(false);
    innerList->setScrollBarEnable(false);
    // The page's origin is its centre on the pager's centre point: the inner list is
    // shifted so that its view is the screen area of the pager when the page is centred.
    innerList->setPosition(-width / 2, -KD_DoaDetail2::kCentreY);
    addChild(innerList);
    setEntity(record);
}

void KD_ListItem::setEntity(ListMenuEntity* record) {
    entity = record;
    if (content) content->removeFromParent();
    content = nullptr;
    innerList->recreateListViewData();
    lines_.clear();
    buildContent();
    innerList->setDataSource(this);
    innerList->jumpToIndex(0);
    innerList->updateContent();
}

void KD_ListItem::buildContent() {
    const float W = width;
    content = RefPtr<ORV_ListViewItem>(ORV_ListViewItem::create());
    content->setName("pageContent");
    float y = -20;  // the title sits above the pager, so the first block starts near the top
    // A centred text on its backing picture, `padding` taller than the text, moved up by
    // `joinUp` to close the gap to the block above.
    auto addTextBlock = [&](const ListMenuEntityType& block, Color3B colour, const char* backing, Color3B tint,
                            float padding, float joinUp) {
        Scale9Sprite* bg = Scale9Sprite::createWithSpriteFrameName(backing);
        if (!bg) return;
        bg->setColor(tint);
        Label* text = Label::create(block.source, block.font, static_cast<float>(block.fontSize), Size(W - 60, 0),
                                    TextHAlignment::Center);
        text->setColor(colour);
        const float h = text->getContentSize().height + padding;
        y += joinUp;
        bg->setPreferredSize(Size(W - 20, h));
        bg->setAnchorPoint({0.5f, 1});
        bg->setPosition(W / 2, y);
        text->setPosition((W - 20) / 2, h / 2);
        bg->addChild(text);
        content->addChild(bg);
        y -= h + 10;
    };
    if (entity) {
        for (const auto& block : entity->contents) {
            if (block->kind == ListMenuEntityType::Text) {
                addTextBlock(*block, Theme::colour(ColourRole::OnBand), "rounded.png", ve::colors::white, 60, 0);
            } else if (block->kind == ListMenuEntityType::Transliteration) {
                // On the white of the Arabic block above it, joined to it, in the deep green.
                if (!block->source.empty()) addTextBlock(*block, Theme::colour(ColourRole::Accent), "ayyah_netral.png",
                                                         Theme::colour(ColourRole::BlockTint), 24, 14);
            } else if (block->kind == ListMenuEntityType::Image) {
                Sprite* picture = Sprite::createWithSpriteFrameName(block->source);
                Sprite* shown = picture;
                if (block->framed) {
                    Sprite* frame = Sprite::createWithSpriteFrameName(block->frameImage);
                    if (frame && picture) {
                        picture->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
                        frame->addChild(picture);
                    }
                    shown = frame ? frame : picture;
                }
                if (!shown) continue;
                shown->setAnchorPoint({0.5f, 1});
                shown->setPosition(W / 2, y);
                content->addChild(shown);
                y -= shown->getContentSize().height + 20;
            } else if (block->kind == ListMenuEntityType::ArabicGlyphs) {
                AyatList lines = KD_GlobalVariables::getInstance()->generateArabicBrutal(block->source);
                if (lines.empty()) continue;
                AyatView* view = AyatView::create();
                view->setWidth(W - 20);
                view->ornamentVisible = false;
                view->setAyat(lines.front().get());
                view->generateAyatINA2();
                const float h = view->getHeight();
                Scale9Sprite* bg = Scale9Sprite::createWithSpriteFrameName("ayyah_netral.png");
                if (!bg) continue;
                bg->setColor(Theme::colour(ColourRole::BlockTint));
                bg->setPreferredSize(Size(W - 20, h));
                bg->setAnchorPoint({0.5f, 1});
                bg->setPosition(W / 2, y);
                view->setPosition(0, h);
                bg->addChild(view);
                content->addChild(bg);
                lines_.push_back(std::move(lines));
                y -= h + 20;
            }
        }
    }
    content->height = 20 - y;
    content->width = W;
}

// ================================================================= the scene

Scene* KD_DoaDetail2::scene() {
    return Scene::holding(create(), kLayerTag, kSceneTag);
}

KD_DoaDetail2* KD_DoaDetail2::create() { return makeAutoreleased<KD_DoaDetail2>(); }

KD_DoaDetail2::KD_DoaDetail2() {
    GlobalVariables* settings = GlobalVariables::getInstance();
    KD_GlobalVariables* catalog = KD_GlobalVariables::getInstance();
    const int kind = std::clamp(settings->contentKind, 0, 2);
    setKeypadEnabled(true);
    QuranVariable::getInstance()->mushafStyle = 0;  // the collections' glyph set; not stored

    SpriteFrameCache& frames = SpriteFrameCache::instance();
    const std::vector<const char*> sheets = kind == 2 ? std::vector<const char*>{"TextureAsma.plist"}
                                                      : std::vector<const char*>{"ReadQuranImage.plist", "glyphspacker.plist"};
    for (const char* sheet : sheets) frames.addSpriteFramesWithFile(sheet);
    if (!frames.hasSpriteFrame("ayyah_netral.png")) frames.addSpriteFramesWithFile(Theme::sheet("RizAvedoz0.plist"));

    layoutGroup_ = ui::TouchGroup::create();
    addChild(layoutGroup_);
    layout = ui::loadLayout("RizAvedoz.ExportJson");
    if (layout) {
        layoutGroup_->addWidget(layout);
        ui::setFontOfLabels(layout, settings->fontName);
        if (ui::Widget* book = widget("buttonBook")) {
            book->setVisible(kind == 0);
            book->setEnabled(kind == 0);
        }
        if (auto* reffTitle = dynamic_cast<ui::Text*>(widget("reffTitle"))) {
            if (!settings->secondFontName.empty()) reffTitle->setFontName(settings->secondFontName);
            reffTitle->setFontSize(40);
            reffTitle->setString(GlobalVariables::getString("collection_source"));
        }
        if (auto* shareTitle = dynamic_cast<ui::Text*>(widget("shareTitle")))
            shareTitle->setString(GlobalVariables::getString("share"));
        if (auto* header = dynamic_cast<ui::Text*>(widget("txtHeader")))
            header->setString(GlobalVariables::getString(kHeaders[kind]));
        if (auto* logo = dynamic_cast<ui::ImageView*>(widget("Image_31"))) logo->loadTexture(kLogos[kind]);
        soundButton = dynamic_cast<ui::Button*>(widget("buttonSound"));
        if (soundButton) {
            soundButton->setTag(1);
            soundButton->loadTextureNormal("button_play.png");
        }
        if (auto* title = dynamic_cast<ui::Text*>(widget("title"))) {
            title->setFontSize(34);
            title->setTextHorizontalAlignment(TextHAlignment::Center);
        }
        for (const char* name : kButtons)
            if (ui::Widget* b = widget(name))
                b->addTouchEventListener([this](ui::Widget* w, ui::TouchEventType t) { buttonEventListener(w, t); });
    }
    currentEntity = catalog->getEntityById(catalog->selectedId);

    const float W = winWidth();
    pager = ORV_CenterHorizontalListView::create();
    pager->setName("pager");
    pager->viewRect = Rect(0, kViewBottom, W, kViewHeight);
    pager->setTouchEnabled(false);  // this scene forwards the touches
    pager->isLooping = true;        // the pages wrap around at both ends
    pager->setDataSource(this);
    pager->setDelegate(static_cast<ORV_CenterHorizontalListViewDelegate*>(this));
    pager->centerPoint = Point(W / 2, kCentreY);
    if (ui::Widget* panel = widget("listPanel")) panel->addChild(pager);
    else addChild(pager);
    pager->updateContent();
    pager->jumpToIndex(catalog->selectedIndex);
    pager->invalidate();
    if (catalog->selectedIndex > 0)
        if (auto* near = dynamic_cast<KD_ListItem*>(pager->getNearCenterItem())) currentItem = near;

    const Size win = Director::instance().getWinSize();
    globe = ui::Armature::create("GlobeAnimation.ExportJson", "NewAnimation2");
    if (globe) {
        globe->setPosition(-win.width, win.height / 2);
        addChild(globe.get(), 200);
    }
    downloadingAnimation = ui::Armature::create("Downloading.ExportJson", "Downloading");
    if (downloadingAnimation) {
        downloadingAnimation->setVisible(false);
        if (ui::Widget* download = widget("buttonDownload")) {
            downloadingAnimation->setPosition(0, 0);  // a button's children are placed from its centre
            download->addChild(downloadingAnimation.get(), 200);
        } else {
            addChild(downloadingAnimation.get(), 200);
        }
    }
    KD_Downloader::getInstance()->delegate = this;
    centeredListViewItemOnCenter(pager, pager->getNearCenterItem());
    if (kind == 2)
        for (const char* name : {"buttonSound", "buttonDownload"})
            if (ui::Widget* w = widget(name)) {
                w->setEnabled(false);
                w->setVisible(false);
            }
}

KD_DoaDetail2::~KD_DoaDetail2() {
    Director::instance().keyboardDispatcher().removeDelegate(this);
    if (KD_Downloader::getInstance()->delegate == this) KD_Downloader::getInstance()->delegate = nullptr;
}

// Leaving the stage (popped): the menu below takes the downloader's reports again.
void KD_DoaDetail2::onEnter() {
    ORV_ParentLayer::onEnter();
    Director::instance().keyboardDispatcher().addDelegate(this);
}

void KD_DoaDetail2::onExit() {
    Director::instance().keyboardDispatcher().removeDelegate(this);
    if (KD_Downloader::getInstance()->delegate == this) KD_Downloader::getInstance()->delegate = nullptr;
    ORV_ParentLayer::onExit();
}

ui::Widget* KD_DoaDetail2::widget(const std::string& name) const {
    return layout ? layout->findWidget(name) : nullptr;
}

// ---------------------------------------------------------------- pages

unsigned int KD_DoaDetail2::numberOfItems(ORV_ListView*) {
    auto& list = KD_GlobalVariables::getInstance()->currentList;
    return list ? static_cast<unsigned int>(list->count()) : 0;
}

ORV_ListViewItem* KD_DoaDetail2::itemForIndex(ORV_ListView* list, unsigned int index) {
    KD_GlobalVariables* catalog = KD_GlobalVariables::getInstance();
    KD_DoaMenuItem* row = catalog->currentList ? catalog->currentList->at(index) : nullptr;
    const int id = row ? row->id : -1;
    // A page that already shows this item (in view, or waiting in the pool) is handed
    // back as it is: a jump or a refresh does not build its blocks again.
    for (Array<ORV_ListViewItem>* pages : {list->items, list->reusePool})
        for (ORV_ListViewItem* p : *pages)
            if (auto* shown = dynamic_cast<KD_ListItem*>(p);
                shown && shown->getTag() == static_cast<int>(index) && shown->entity && shown->entity->id == id) {
                if (!currentItem) currentItem = shown;
                return shown;
            }
    RefPtr<ListMenuEntity> record = catalog->getEntityById(id);
    auto* page = dynamic_cast<KD_ListItem*>(list->getReuseNode());
    if (page) page->setEntity(record.get());
    else page = KD_ListItem::create(record.get());
    page->setTag(static_cast<int>(index));
    if (!currentItem) currentItem = page;
    return page;
}

std::string KD_DoaDetail2::titleOf(const ListMenuEntity* record) const {
    if (!record || record->titles.empty()) return {};
    const size_t language = static_cast<size_t>(std::max(0, GlobalVariables::getInstance()->language));
    return record->titles.size() >= 2 && language < record->titles.size() ? record->titles[language] : record->titles[0];
}

void KD_DoaDetail2::centeredListViewItemOnCenter(ORV_ListView*, ORV_ListViewItem* item) {
    auto* page = dynamic_cast<KD_ListItem*>(item);
    if (!page || !page->entity) return;
    KD_GlobalVariables* catalog = KD_GlobalVariables::getInstance();
    currentItem = page;
    currentEntity = page->entity;
    catalog->selectedId = currentEntity->id;
    catalog->selectedIndex = page->getTag();
    if (auto* title = dynamic_cast<ui::Text*>(widget("title"))) title->setString(titleOf(currentEntity.get()));
    audioPath = catalog->getDoaFilenameById(catalog->selectedId, true);
    const bool names = contentKind() == 2;
    if (currentEntity->id == lastEntityId) {
        if (!names) showDownloadButton(fileMissing(audioPath));
        return;
    }
    stopAudio();
    if (!names) {
        const bool missing = fileMissing(audioPath);
        showDownloadButton(missing);
        if (!missing && !ORV_Function::isBackgroundMusicPlaying()) pausePlayAudio();
    }
    lastEntityId = currentEntity->id;
}

void KD_DoaDetail2::nextPage() {
    KD_GlobalVariables* catalog = KD_GlobalVariables::getInstance();
    const int count = static_cast<int>(numberOfItems(pager));
    if (count == 0) return;
    catalog->selectedIndex = catalog->selectedIndex + 1 >= count ? 0 : catalog->selectedIndex + 1;
    pager->jumpToIndex(catalog->selectedIndex);
    pager->invalidate();
    centeredListViewItemOnCenter(pager, pager->getNearCenterItem());
}

void KD_DoaDetail2::prevPage() {
    KD_GlobalVariables* catalog = KD_GlobalVariables::getInstance();
    const int count = static_cast<int>(numberOfItems(pager));
    if (count == 0) return;
    catalog->selectedIndex = catalog->selectedIndex <= 0 ? count - 1 : catalog->selectedIndex - 1;
    pager->jumpToIndex(catalog->selectedIndex);
    pager->invalidate();
    centeredListViewItemOnCenter(pager, pager->getNearCenterItem());
}

void KD_DoaDetail2::scrollPage(float distance) {
    if (!currentItem || !currentItem->innerList) return;
    ORV_ListView* inner = currentItem->innerList;
    // Moves in steps the range limit accepts, then springs back inside the content.
    const float step = distance > 0 ? 10.0f : -10.0f;
    for (float done = 0; std::fabs(done) < std::fabs(distance); done += step)
        if (!inner->move(0, step)) break;
    inner->bounceBack();
}

// ---------------------------------------------------------------- playback

void KD_DoaDetail2::pausePlayAudio() {
    ui::Button* sound = soundButton;
    if (!sound || contentKind() == 2) return;
    if (sound->getTag() == 1) {
        if (paused) {
            ORV_Function::resumeBackgroundMusic();
        } else {
            ORV_Function::stopBackgroundMusic();
            ORV_Function::playBackgroundMusic(audioPath);
        }
        paused = false;
        schedule(&KD_DoaDetail2::updateAudioSequence);
        sound->setTag(0);
        sound->loadTextureNormal("button_pause.png");
    } else {
        paused = true;
        ORV_Function::pauseBackgroundMusic();
        unschedule(&KD_DoaDetail2::updateAudioSequence);
        sound->setTag(1);
        sound->loadTextureNormal("button_play.png");
    }
}

void KD_DoaDetail2::stopAudio() {
    ORV_Function::stopBackgroundMusic();
    paused = false;
    if (ui::Button* sound = soundButton) {
        sound->setTag(1);
        sound->loadTextureNormal("button_play.png");
    }
    unschedule(&KD_DoaDetail2::updateAudioSequence);
}

void KD_DoaDetail2::updateAudioSequence(float) {
    ui::Button* sound = soundButton;
    if (!sound) return;
    if (ORV_Function::isBackgroundMusicPlaying()) {
        if (sound->getTag() == 1) {
            sound->setTag(0);
            sound->loadTextureNormal("button_pause.png");
        }
        return;
    }
    paused = false;  // the recitation has ended
    sound->setTag(1);
    sound->loadTextureNormal("button_play.png");
    unschedule(&KD_DoaDetail2::updateAudioSequence);
}

// ---------------------------------------------------------------- widgets

void KD_DoaDetail2::buttonEventListener(ui::Widget* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::Ended || sharing || !sender) return;
    const std::string& name = sender->getName();
    KD_GlobalVariables* catalog = KD_GlobalVariables::getInstance();
    if (name == "btnFacebook") shareFacebook();
    else if (name == "btnTwitter") shareTwitter();
    else if (name == "buttonBook") showMenu(0);
    else if (name == "closeReff") showMenu(1);
    else if (name == "buttonShare") showMenu(4);
    else if (name == "closeShare") showMenu(5);
    else if (name == "buttonSound") pausePlayAudio();
    else if (name == "btnNext" || name == "btnPrev") {
        const bool next = name == "btnNext";
        if (downloading) {
            DialogUtils::getInstance()->showDialog(this, next ? kNextDialog : kPrevDialog, "",
                                                   GlobalVariables::getString("cancel_download"), true, true, false,
                                                   this, "", false, false);
        } else {
            next ? nextPage() : prevPage();
        }
    } else if (name == "buttonBack") {
        stopAudio();
        Director::instance().popScene();
    } else if (name == "buttonDownload") {
        if (downloading || !KD_Downloader::serverConfigured(this)) return;
        catalog->downloadIndex = catalog->selectedIndex;
        if (!KD_Downloader::getInstance()->downloadingReciter(catalog->selectedIndex)) return;
        downloading = true;
        downloadingId = catalog->selectedId;
        showDownloadAnimation(true);
    }
}

// ---------------------------------------------------------------- sharing

void KD_DoaDetail2::startShare() {
    sharing = true;
    if (globe) {
        const Size win = Director::instance().getWinSize();
        globe->setPosition(win.width / 2, win.height / 2);
        globe->play(0);
    }
}

void KD_DoaDetail2::shareFacebook() {
    KD_GlobalVariables* catalog = KD_GlobalVariables::getInstance();
    const std::string title = titleOf(currentEntity.get());
    startShare();
    const std::string message = "Doa Harian, " + title + ", ";
    const int language = GlobalVariables::getInstance()->language;
    const int kind = contentKind();
    std::string base = AppSettings::sharePictureBase();
    if (!base.empty() && base.back() != '/') base += '/';
    const std::string picture =
        base.empty() ? std::string()
                     : base + (kind == 2 ? "vx/2_" + std::to_string(language) + "_" + std::to_string(catalog->selectedIndex + 1) + ".jpg"
                                         : "vx/" + std::to_string(kind) + "_" + std::to_string(language) + "_" +
                                               std::to_string(catalog->selectedIndex) + ".jpg");
    const std::string& app = ORV_ApplicationVariable::getInstance()->appName;
    ORV_Function::shareFeedToFacebook(message, app, app, message, catalog->storeLink, picture, this);
}

void KD_DoaDetail2::shareTwitter() {
    const std::string title = titleOf(currentEntity.get());
    startShare();
    ORV_Function::shareFeedToTwitter(title + "\n", this);
}

void KD_DoaDetail2::socialSuccessed(std::string message, int) {
    sharing = false;
    if (globe) {
        globe->stop();
        globe->setPosition(-Director::instance().getWinSize().width, Director::instance().getWinSize().height / 2);
    }
    showMenu(5);
    DialogUtils::getInstance()->showToast(this, 3, GlobalVariables::getInstance()->fontName, message, 30);
}

void KD_DoaDetail2::socialFailed(std::string message, int code) { socialSuccessed(std::move(message), code); }

// ---------------------------------------------------------------- panels

void KD_DoaDetail2::showReference() {
    // The sources of the prayer's parts, each once, in the order of the parts.
    std::string text;
    for (const auto& prayer : collections::prayers()) {
        if (!currentEntity || prayer.id != currentEntity->id) continue;
        std::vector<std::string> seen;
        for (const auto& part : prayer.parts) {
            if (part.source.empty() || std::find(seen.begin(), seen.end(), part.source) != seen.end()) continue;
            seen.push_back(part.source);
            text += (text.empty() ? "" : "\n\n") + part.source;
        }
    }
    if (auto* reff = dynamic_cast<ui::Text*>(widget("reffText"))) {
        reff->setString(text);
        reff->setVisible(true);
    }
}

void KD_DoaDetail2::showMenu(int n) {
    pendingMenu = -1;
    if (!layout) return;
    auto play = [this](const char* animation) {
        panelMoving_ = true;
        layout->playAnimation(animation, [this] { showFinished(); });
    };
    switch (n) {
        case 0:
            if (referenceOpen) return;
            if (shareOpen) {
                play("hideShare");
                shareOpen = false;
                pendingMenu = 0;
            } else {
                showReference();
                play("showReff");
                referenceOpen = true;
            }
            break;
        case 1:
            play("hideReff");
            referenceOpen = false;
            break;
        case 4:
            if (shareOpen) return;
            if (referenceOpen) {
                play("hideReff");
                referenceOpen = false;
                pendingMenu = 4;
            } else {
                play("showShare");
                shareOpen = true;
            }
            break;
        case 5:
            play("hideShare");
            shareOpen = false;
            break;
        default: break;
    }
}

void KD_DoaDetail2::showFinished() {
    panelMoving_ = false;
    if (pendingMenu >= 0) showMenu(pendingMenu);
}

// ---------------------------------------------------------------- downloads

void KD_DoaDetail2::showDownloadButton(bool missing) {
    if (ui::Button* sound = soundButton) {
        sound->setVisible(!missing);
        sound->setEnabled(!missing);
    }
    if (ui::Widget* download = widget("buttonDownload")) {
        download->setVisible(missing);
        download->setEnabled(missing);
    }
}

void KD_DoaDetail2::showDownloadAnimation(bool on) {
    ui::Widget* download = widget("buttonDownload");
    if (download) download->setOpacity(on ? 0 : 255);
    if (!downloadingAnimation) return;
    if (on) {
        downloadingAnimation->show();
        downloadingAnimation->play(0);
    } else {
        downloadingAnimation->stop();
        downloadingAnimation->hide();
    }
}

void KD_DoaDetail2::downloadFinish(int) {
    KD_GlobalVariables* catalog = KD_GlobalVariables::getInstance();
    downloading = false;
    showDownloadAnimation(false);
    // The page in the centre shows what its own file says.
    showDownloadButton(fileMissing(audioPath));
    if (KD_DoaMenuItem* row = catalog->currentList ? catalog->currentList->at(static_cast<size_t>(std::max(0, catalog->downloadIndex))) : nullptr)
        row->audioPresent = !fileMissing(catalog->getDoaFilename(catalog->downloadIndex, true));
    if (downloadingId == catalog->selectedId && !fileMissing(audioPath)) pausePlayAudio();
    downloadingId = -1;
}

void KD_DoaDetail2::downloadError(std::string message) {
    log("downloadError : %s", message.c_str());
    downloading = false;
    downloadingId = -1;
    showDownloadAnimation(false);
    showDownloadButton(true);
}

void KD_DoaDetail2::downloadCanceled() {
    downloading = false;
    downloadingId = -1;
    showDownloadAnimation(false);
    showDownloadButton(true);
}

void KD_DoaDetail2::dialogClosed(int dialogId, int button) {
    if (button != 1) return;
    KD_Downloader::getInstance()->cancelDownload();
    if (dialogId == kNextDialog) nextPage();
    else if (dialogId == kPrevDialog) prevPage();
}

// ---------------------------------------------------------------- touches

void KD_DoaDetail2::onTouchesBegan(const TouchList& touches) {
    if (referenceOpen || shareOpen || touches.empty()) {
        ORV_ParentLayer::onTouchesBegan(touches);
        return;
    }
    touchStart = touches[0]->location();
    pager->onTouchesBegan(touches);
    if (currentItem) currentItem->innerList->onTouchesBegan(touches);
    directionChosen = false;
    ORV_ParentLayer::onTouchesBegan(touches);
}

void KD_DoaDetail2::onTouchesMoved(const TouchList& touches) {
    if (referenceOpen || shareOpen || touches.empty()) {
        ORV_ParentLayer::onTouchesMoved(touches);
        return;
    }
    if (!directionChosen) {
        const Vec2 d = touches[0]->location() - touches[0]->previousLocation();
        verticalGesture = std::abs(static_cast<int>(d.y)) >= std::abs(static_cast<int>(d.x));
        directionChosen = true;
    }
    if (verticalGesture) {
        if (currentItem) currentItem->innerList->onTouchesMoved(touches);
    } else {
        pager->onTouchesMoved(touches);
    }
    ORV_ParentLayer::onTouchesMoved(touches);
}

void KD_DoaDetail2::onTouchesEnded(const TouchList& touches) {
    if (referenceOpen || shareOpen || touches.empty()) return;
    if (verticalGesture) {
        if (currentItem) currentItem->innerList->onTouchesEnded(touches);
    } else {
        const float d = touchStart.x - touches[0]->location().x;
        const int a = std::abs(static_cast<int>(d));
        const float w = pager->viewRect.size.width;
        if (a > kSwipeTurn && a < w / 2) {
            pager->changePage(d > 0 ? 1 : -1);
            pager->scrollToPoint(d > 0 ? w - a : -(w - a));
        } else {
            pager->onTouchesEnded(touches);
        }
    }
    pager->touchBeganInArea = false;
    ORV_ParentLayer::onTouchesEnded(touches);
}

// ---------------------------------------------------------------- keys

bool KD_DoaDetail2::onKeyEvent(const KeyEvent& e) {
    if (!e.down() || sharing || referenceOpen || shareOpen || DialogUtils::getInstance()->dialogShowing) return false;
    auto press = [this](const char* name) {
        ui::Widget* w = widget(name);
        if (w && w->isVisible() && w->isEnabled()) buttonEventListener(w, ui::TouchEventType::Ended);
    };
    switch (e.code) {
        case key::Left: press("btnPrev"); return true;
        case key::Right: press("btnNext"); return true;
        case key::Up: scrollPage(-kKeyScroll); return true;
        case key::Down: scrollPage(kKeyScroll); return true;
        case key::PageUp: scrollPage(-(kViewHeight - kKeyScroll)); return true;
        case key::PageDown: scrollPage(kViewHeight - kKeyScroll); return true;
        case ' ': press("buttonSound"); return true;
        default: return false;
    }
}

bool KD_DoaDetail2::onMouseWheel(const WheelEvent& e) {
    if (sharing || referenceOpen || shareOpen) return false;
    scrollPage(-e.dy * kKeyScroll);
    return true;
}

// ---------------------------------------------------------------- back

void KD_DoaDetail2::keyBackClicked() {
    if (sharing) {
        if (globe) {
            globe->stop();
            globe->setPosition(-Director::instance().getWinSize().width, Director::instance().getWinSize().height / 2);
        }
        sharing = false;
        socialFailed("User Canceled", 0);
        return;
    }
    if (referenceOpen) showMenu(1);
    else if (shareOpen) showMenu(5);
    else {
        stopAudio();
        Director::instance().popScene();
    }
}
