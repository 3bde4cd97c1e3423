#include "cards/KartuUcapan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/SceneController.h"
#include "cards/KU_GlobalVariables.h"
#include "core/GlobalVariables.h"
#include "core/Theme.h"
#include "engine/base/log.h"
#include "engine/render/bitmap_label.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_frame.h"
#include "engine/scene/director.h"
#include "engine/services/file_utils.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "engine/ui/timeline.h"
#include "orvlib/ORV_Function.h"

using namespace ve;

namespace {

// The rows alternate, the row the keys stand on is marked; a saved card's notice is green,
// a failure's red (colours of the look in force).
Color3B rowColour(size_t i, bool focused) {
    return Theme::colour(focused ? ColourRole::SquareOdd : i % 2 == 0 ? ColourRole::RowGrey : ColourRole::RowOdd);
}
Color3B savedColour() { return Theme::colour(ColourRole::Band); }
Color3B failedColour() { return Theme::colour(ColourRole::Failure); }
constexpr float kRowScrollSeconds = 0.2f;

void setLabel(ui::Widget* layout, const char* name, const std::string& key) {
    if (auto* t = layout->find<ui::Text>(name)) t->setString(GlobalVariables::getString(key));
}

}  // namespace

Scene* KartuUcapan::scene() {
    return Scene::holding(create(), kLayerTag, kSceneTag);
}

KartuUcapan* KartuUcapan::create() { return makeAutoreleased<KartuUcapan>(); }

KartuUcapan::KartuUcapan() {
    ORV_Function::analyticsSendScreenName("kartu_ucapan_screen");
    SpriteFrameCache::instance().addSpriteFramesWithFile("gc_thumb.plist");
    layoutGroup = ui::TouchGroup::create();
    addChild(layoutGroup);
    layout = ui::loadLayout("GiftCard.ExportJson");
    if (!layout) return;
    layoutGroup->addWidget(layout);

    auto* preview = layout->find<ui::ImageView>("gcPreview");
    auto* qr = layout->find<ui::ImageView>("qrcode");
    if (qr) {
        qr->setEnabled(false);
        qr->loadTexture("qrcode_android.png", ui::TextureSource::File);
    }

    setLabel(layout, "title_1", "greetingcard");
    setLabel(layout, "labelMessage", "message");
    setLabel(layout, "labelSender", "sender");
    setLabel(layout, "hintLabel", "giftcard_hint");
    btnSave = layout->find<ui::Button>("btnSave");
    btnShare = layout->find<ui::Button>("btnShare");
    btn_back = layout->find<ui::Button>("btn_back");
    if (btnSave) btnSave->setTitleText(GlobalVariables::getString("save"));
    if (btnShare) btnShare->setTitleText(GlobalVariables::getString("share"));
    for (ui::Button* b : {btnSave, btnShare, btn_back})
        if (b) b->addTouchEventListener([this](ui::Widget* w, ui::TouchEventType t) { buttonEventListener(w, t); });

    cardSprite = GiftCard_Sprite::create(preview, qr);
    addChild(cardSprite);

    fieldMessage = layout->find<ui::TextField>("fieldMessage");
    fieldSender = layout->find<ui::TextField>("fieldSender");
    if (fieldMessage) fieldMessage->setPlaceHolder(KU_GlobalVariables::defaultGreeting());
    if (fieldSender) fieldSender->setPlaceHolder(GlobalVariables::getString("sender_hint"));
    for (ui::TextField* f : {fieldMessage, fieldSender}) {
        if (!f) continue;
        f->addEventListener([this](ui::TextField* field, ui::TextFieldEventType e) { textFieldListener(field, e); });
        f->setInsertionFilter([this](ui::TextField* field, const std::string& text) { return refusesText(field, text); });
    }

    listCard = layout->find<ui::ListView>("listCard");
    if (listCard) listCard->setItemsMargin(0);
    auto* toastPanel = layout->find<ui::Panel>("toast");
    auto* toastLabel = layout->find<ui::Text>("toastLabel");
    if (toastPanel && toastLabel) {
        toast = KU_Toast::create(this, layout, toastPanel, toastLabel);
        addChild(toast);
    }

    loadGiftCards();
    // The opening moves the title bar in; input waits for it, since the editor's panel
    // plays on the same layout and would stop it halfway.
    animating = true;
    if (!layout->playAnimation("openScene", [this] { animating = false; })) animating = false;
    setKeypadEnabled(true);
}

KartuUcapan::~KartuUcapan() { Director::instance().keyboardDispatcher().removeDelegate(this); }

void KartuUcapan::onEnter() {
    Layer::onEnter();
    Director::instance().keyboardDispatcher().addDelegate(this);
}

void KartuUcapan::onExit() {
    Director::instance().keyboardDispatcher().removeDelegate(this);
    Layer::onExit();
}

// ---------------------------------------------------------------- the list

void KartuUcapan::loadGiftCards() {
    if (!listCard) return;
    listCard->removeAllItems();
    size_t i = 0;
    for (auto& card : KU_GlobalVariables::getInstance()->giftCards) {
        ui::Widget* row = ui::loadLayout("GiftCardItem.ExportJson");
        if (!row) return;
        if (auto* panel = dynamic_cast<ui::Panel*>(row->getName() == "Panel_3" ? row : row->findWidget("Panel_3")))
            panel->setBackgroundColor(rowColour(i, false));
        if (auto* button = row->find<ui::Button>("gcButton")) {
            button->setTag(card->id);
            button->loadTextures("btn_green2.png", "", "");
            button->setTitleText(GlobalVariables::getString("edit"));
            button->addTouchEventListener(
                [this](ui::Widget* w, ui::TouchEventType t) { giftcardSelectEventListener(w, t); });
        }
        if (auto* thumb = row->find<ui::ImageView>("gcThumb")) thumb->loadTexture(card->thumbnail);
        listCard->insertCustomItem(row, i);
        ++i;
    }
}

void KartuUcapan::giftcardSelectEventListener(ui::Widget* button, ui::TouchEventType type) {
    if (type != ui::TouchEventType::Ended || animating || editorOpen || !button) return;
    selectGiftCard(button->getTag());
}

void KartuUcapan::selectGiftCard(int id) {
    GiftCard* card = KU_GlobalVariables::getInstance()->getGiftCard(id);
    if (!card || !cardSprite) return;
    log("selectGiftCard %d", id);
    currentCard = card;
    cardSprite->load(card);
    cardSprite->setHeaderText(fieldMessage ? fieldMessage->getText().c_str() : "");
    cardSprite->setSenderText(fieldSender ? fieldSender->getText().c_str() : "");
    showRoomLeft();
    showEditor();
}

// ---------------------------------------------------------------- the editor panel

void KartuUcapan::showEditor() {
    animating = true;
    if (!layout->playAnimation("showEditor", [this] { showEditorFinished(); })) showEditorFinished();
}

void KartuUcapan::showEditorFinished() {
    animating = false;
    editorOpen = true;
    if (listCard) listCard->setTouchEnabled(false);
    // On the desktop the keyboard goes straight to the greeting: typing edits the card.
    if (fieldMessage) fieldMessage->attachWithIME();
}

void KartuUcapan::hideEditor() {
    animating = true;
    for (ui::TextField* f : {fieldMessage, fieldSender})
        if (f && f->isAttached()) f->detachWithIME();
    if (!layout->playAnimation("hideEditor", [this] { hideEditorFinished(); })) hideEditorFinished();
}

void KartuUcapan::hideEditorFinished() {
    animating = false;
    editorOpen = false;
    currentCard = nullptr;
    if (listCard) listCard->setTouchEnabled(true);
}

// ---------------------------------------------------------------- the card's text

void KartuUcapan::textFieldListener(ui::TextField* field, ui::TextFieldEventType event) {
    if (!field || !cardSprite) return;
    // The box of the field that has the keyboard turns green, so that the desktop shows
    // where typing goes.
    if (event == ui::TextFieldEventType::Attached || event == ui::TextFieldEventType::Detached)
        if (Node* box = field->getParent())
            box->setColor(event == ui::TextFieldEventType::Attached ? Theme::colour(ColourRole::FocusTint) : Color3B(255, 255, 255));
    if (field == fieldMessage) cardSprite->setHeaderText(field->getText().c_str());
    else if (field == fieldSender) cardSprite->setSenderText(field->getText().c_str());
    showRoomLeft();
}

// Beside each caption, how many more characters its field takes.
void KartuUcapan::showRoomLeft() {
    const std::pair<ui::TextField*, const char*> fields[] = {{fieldMessage, "labelMessageCount"},
                                                            {fieldSender, "labelSenderCount"}};
    for (const auto& [field, name] : fields) {
        auto* label = layout ? layout->find<ui::Text>(name) : nullptr;
        if (!field || !label) continue;
        const size_t used = decodeUtf8(field->getText()).size();
        const size_t most = field->getMaxLength();
        label->setString(most == 0 ? "" : ORV_Function::replace(GlobalVariables::getString("chars_left"), "%d",
                                                                std::to_string(most > used ? most - used : 0)));
    }
}

bool KartuUcapan::refusesText(ui::TextField* field, const std::string& text) const {
    if (!currentCard || !field) return false;
    auto font = BitmapFont::load(currentCard->file(field == fieldMessage ? "header.fnt" : "sender.fnt"));
    if (!font) return false;
    for (uint32_t c : decodeUtf8(text))
        if (c != '\r' && c != '\n' && c != ' ' && !font->glyphs.count(c)) {
            log("textFieldListener: the design's font cannot write U+%04X; not taken", c);
            return true;
        }
    return false;
}

// ---------------------------------------------------------------- export

bool KartuUcapan::createCard() {
    if (!currentCard || !cardSprite || !cardSprite->cardImage) return false;
    ui::ImageView* card = cardSprite->cardImage;
    ui::ImageView* qr = cardSprite->qrImage;
    if (currentCard->qrCode && qr) qr->setEnabled(true);
    // The card at full size, filling the target centred in the window. Only the card is
    // drawn, so nothing of the editor around it ends up in the picture.
    card->setScale(1);
    RefPtr<RenderTexture> target(RenderTexture::create(kExportWidth, kExportHeight));
    const Rect capture = target->getCaptureRect();
    const Point centre(capture.origin.x + capture.size.width / 2, capture.origin.y + capture.size.height / 2);
    card->setPosition(card->getParent() ? card->getParent()->convertToNodeSpace(centre) : centre);
    target->begin(Color4B(255, 255, 255, 255));
    target->drawNode(card);
    target->end();
    bool saved = target->saveToFile(kExportFile, ImageFormat::Jpeg);
    if (qr) qr->setEnabled(false);
    card->setPosition(Point(GiftCard_Sprite::kPreviewX, GiftCard_Sprite::kPreviewY));
    card->setScale(GiftCard_Sprite::kPreviewScale);
    log(saved ? "createCard: saved %s" : "createCard: could not write %s", kExportFile);
    return saved;
}

void KartuUcapan::exportCardToGallery() {
    if (!createCard()) return;
    // The banner goes up as soon as the request is sent (a host may never answer); a host
    // that reports a failure later turns it into a failure notice.
    ORV_Function::saveToGallery(kExportFile, "", "KartuUcapan_", this);
    if (toast) {
        toast->onTap = nullptr;
        toast->show(GlobalVariables::getString("card_saved"), 3, savedColour());
    }
}

namespace {
// A path under the home folder written from "~", as people know it.
std::string homeRelative(const std::string& path) {
    const char* home = std::getenv("HOME");
    const std::string h = home && *home ? std::string(home) : std::string();
    if (!h.empty() && path.size() > h.size() && path.compare(0, h.size(), h) == 0 && path[h.size()] == '/')
        return "~" + path.substr(h.size());
    return path;
}
}  // namespace

// The host says where the card went: the banner names the file and a tap on it opens
// the folder.
void KartuUcapan::standardSuccessed(std::string, std::string savedAs, int) {
    if (!toast || savedAs.empty()) return;
    const std::string text = ORV_Function::replace(GlobalVariables::getString("card_saved_at"), "%s", homeRelative(savedAs));
    if (toast->showing || toast->visible) toast->replace(text, savedColour());
    else toast->show(text, 6, savedColour());
    toast->keepUpFor(6);
    toast->onTap = [] { ORV_Function::openGalleryFolder(""); };
}

void KartuUcapan::standardFailed(std::string first, std::string, int) {
    log("exportCardToGallery: the host could not save the card: %s", first.c_str());
    if (!toast) return;
    toast->onTap = nullptr;
    const std::string text = GlobalVariables::getString("card_save_failed");
    if (toast->showing || toast->visible) toast->replace(text, failedColour());
    else toast->show(text, 3, failedColour());
}

void KartuUcapan::saveToFileAndShare() {
    if (!createCard()) return;
    ORV_Function::shareFileDialog("image/jpg", RenderTexture::outputPath(kExportFile));
}

// ---------------------------------------------------------------- buttons, keys

void KartuUcapan::buttonEventListener(ui::Widget* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::Ended || animating || !sender) return;
    if (sender == btnShare) saveToFileAndShare();
    else if (sender == btnSave) exportCardToGallery();
    else if (sender == btn_back) keyBackClicked();
}

void KartuUcapan::keyBackClicked() {
    if (animating) return;
    if (editorOpen) hideEditor();
    else if (toast && (toast->visible || toast->showing)) toast->hide();
    else SceneController::getInstance()->showDavazuRiruveScene();
}

bool KartuUcapan::onKeyEvent(const KeyEvent& e) {
    if (!e.down() || animating) return false;
    if (editorOpen) {
        // Tab and Shift+Tab take the keyboard to the other field; Enter with no field
        // attached gives it back to the greeting.
        if (e.code == key::Tab && fieldMessage && fieldSender) {
            (fieldMessage->isAttached() ? fieldSender : fieldMessage)->attachWithIME();
            return true;
        }
        if (e.code == key::Enter && fieldMessage && !fieldMessage->isAttached() &&
            !(fieldSender && fieldSender->isAttached())) {
            fieldMessage->attachWithIME();
            return true;
        }
        return false;
    }
    const int count = static_cast<int>(KU_GlobalVariables::getInstance()->giftCards.size());
    if (count == 0) return false;
    const int row = focusedRow;
    switch (e.code) {
        case key::Up: focusRow(row < 0 ? 0 : row - 1); return true;
        case key::Down: focusRow(row < 0 ? 0 : row + 1); return true;
        case key::PageUp: focusRow(row - 3); return true;
        case key::PageDown: focusRow(row < 0 ? 2 : row + 3); return true;
        case key::Home: focusRow(0); return true;
        case key::End: focusRow(count - 1); return true;
        case key::Enter:
            if (row < 0) focusRow(0);
            selectGiftCard(KU_GlobalVariables::getInstance()->giftCards[focusedRow]->id);
            return true;
        default: return false;
    }
}

// A notch of the wheel moves one design, away from the user toward the first.
bool KartuUcapan::onMouseWheel(const WheelEvent& e) {
    if (animating || editorOpen || e.dy == 0) return false;
    const int notches = std::max(1, static_cast<int>(std::lround(std::abs(e.dy))));
    if (focusedRow < 0) focusRow(0);
    else focusRow(focusedRow + (e.dy > 0 ? -notches : notches));
    return true;
}

void KartuUcapan::focusRow(int row) {
    const int count = static_cast<int>(KU_GlobalVariables::getInstance()->giftCards.size());
    focusedRow = std::clamp(row, 0, count - 1);
    rowColours();
    if (!listCard || count < 2) return;
    // Scrolls so that the row stands in the middle of the list where the list allows.
    ui::Widget* item = listCard->getItem(static_cast<size_t>(focusedRow));
    if (!item) return;
    const float rowHeight = item->getContentSize().height;
    const float inner = rowHeight * count;
    const float view = listCard->getContentSize().height;
    if (inner <= view) return;
    float top = focusedRow * rowHeight + rowHeight / 2 - view / 2;
    top = std::clamp(top, 0.0f, inner - view);
    listCard->scrollToPercentVertical(top / (inner - view) * 100, kRowScrollSeconds);
}

void KartuUcapan::rowColours() {
    if (!listCard) return;
    for (size_t i = 0; i < listCard->getItemCount(); ++i)
        if (auto* panel = dynamic_cast<ui::Panel*>(listCard->getItem(i)))
            panel->setBackgroundColor(rowColour(i, static_cast<int>(i) == focusedRow));
}
