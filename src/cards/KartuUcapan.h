#pragma once
// The greeting-card maker: the list of designs, and over it the editor with the card's
// preview, the greeting and sender fields and the save and share buttons. The finished
// card is drawn at 800 × 450 into "screenshot.jpg" of the writable folder, which the
// host copies into the gallery or offers for sharing. Back closes the editor, then the
// banner, then goes home.
#include <string>

#include "cards/GiftCard.h"
#include "cards/GiftCard_Sprite.h"
#include "cards/KU_Toast.h"
#include "engine/scene/layer.h"
#include "orvlib/ORVLib_Delegate.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text_field.h"
#include "engine/ui/touch_group.h"
#include "engine/ui/widget.h"

class KartuUcapan : public ve::Layer, public ve::KeyboardDelegate, public StandardDelegate {
public:
    static ve::Scene* scene();
    static KartuUcapan* create();
    KartuUcapan();
    ~KartuUcapan() override;
    void onEnter() override;
    void onExit() override;
    const char* typeName() const override { return "KartuUcapan"; }

    void loadGiftCards();
    void giftcardSelectEventListener(ve::ui::Widget* button, ve::ui::TouchEventType type);
    void selectGiftCard(int id);
    void showEditor();
    void hideEditor();
    void showEditorFinished();
    void hideEditorFinished();
    void textFieldListener(ve::ui::TextField* field, ve::ui::TextFieldEventType event);
    void showRoomLeft();
    // Draws the open card into "screenshot.jpg"; false when there is none or it cannot be written.
    bool createCard();
    void exportCardToGallery();
    void saveToFileAndShare();
    void buttonEventListener(ve::ui::Widget* sender, ve::ui::TouchEventType type);
    void keyBackClicked() override;
    // Desktop keys: arrows and the wheel move through the designs, Enter opens one, Tab
    // moves the keyboard between the two fields.
    bool onKeyEvent(const ve::KeyEvent& e) override;
    bool onMouseWheel(const ve::WheelEvent& e) override;
    // The host's answer to a gallery save: a failure turns the banner into a failure notice.
    void standardSuccessed(std::string first, std::string second, int code) override;
    void standardFailed(std::string first, std::string second, int code) override;

    static constexpr int kSceneTag = 1010;
    static constexpr int kLayerTag = 1011;
    static constexpr int kExportWidth = 800;
    static constexpr int kExportHeight = 450;
    static constexpr const char* kExportFile = "screenshot.jpg";

    bool animating = false;
    bool editorOpen = false;
    GiftCard* currentCard = nullptr;
    GiftCard_Sprite* cardSprite = nullptr;
    ve::ui::TextField* fieldMessage = nullptr;
    ve::ui::TextField* fieldSender = nullptr;
    ve::ui::Button* btnSave = nullptr;
    ve::ui::Button* btnShare = nullptr;
    ve::ui::Button* btn_back = nullptr;
    ve::ui::ListView* listCard = nullptr;
    KU_Toast* toast = nullptr;
    ve::ui::Widget* layout = nullptr;
    ve::ui::TouchGroup* layoutGroup = nullptr;
    // The design the keyboard points at in the list (-1: none yet).
    int focusedRow = -1;

    // True for typed text with a character the open design's font for that field
    // cannot write (another script, an emoji): the field refuses it, so that the field
    // and the card always show the same text.
    bool refusesText(ve::ui::TextField* field, const std::string& text) const;

private:
    void focusRow(int row);
    void rowColours();
};
