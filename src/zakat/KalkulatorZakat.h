#pragma once
// The zakat calculator: the price panel (the world gold price per gram, the US-dollar
// rate of the chosen currency, the gold price per gram in it and the nisab) and the
// calculation panel (the tabs of wealth, a profession's income and a business over a
// list of amounts). One layout, "Kalkulator.ExportJson"; the two prices come from the
// web services of the settings "service.gold_price" and "service.quote" (docs/zakat.md).
#include <string>
#include <vector>

#include "core/DialogListView.h"
#include "engine/render/sprite.h"
#include "engine/render/text_field.h"
#include "engine/scene/layer.h"
#include "orvlib/ORV_ListView.h"
#include "zakat/Currencies.h"
#include "zakat/ZakatCalculation.h"
#include "zakat/ZakatItem.h"
#include "zakat/ZakatSources.h"

namespace ve {
class HttpClient;
class HttpResponse;
namespace ui {
class Button;
class Text;
class TextField;
class TouchGroup;
class Widget;
enum class TouchEventType;
enum class TextFieldEventType;
}  // namespace ui
}  // namespace ve

class KalkulatorZakat : public ve::Layer,
                        public ve::TextFieldDelegate,
                        public ORV_ListViewDelegate,
                        public ORV_ListViewDataSource,
                        public DialogListViewDelegate,
                        public ve::KeyboardDelegate {
public:
    static constexpr int kSceneTag = 7240;
    static constexpr int kLayerTag = 1;
    // Why a fetch ended.
    enum CancelReason { kDone = 0, kGoldFailed = 2, kRateFailed = 3 };

    // A new scene holding a new calculator.
    static ve::Scene* scene();
    static KalkulatorZakat* create();
    KalkulatorZakat();
    ~KalkulatorZakat() override;
    const char* typeName() const override { return "KalkulatorZakat"; }

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    // On the calculation panel: the wheel, Up / Down (a row), Page Up / Down (a screen) and
    // Home / End scroll the list; Tab / Shift+Tab edit the next / previous typed row.
    bool onKeyEvent(const ve::KeyEvent& e) override;
    bool onMouseWheel(const ve::WheelEvent& e) override;
    // Edits the typed row `step` typed rows after (before) the one being edited, brought into view.
    void editNextTypedRow(int step);

    // ---- the fetch: the gold price, then the rate of the chosen currency
    void startGetHargaEmas();
    void GetHargaEmasCallback(ve::HttpClient* client, ve::HttpResponse* response);
    void getKursCallback(ve::HttpClient* client, ve::HttpResponse* response);
    void cancelAuto(int reason);
    void showFetchStatus(int reason);
    // A short message (a toast) of the string table key.
    void say(const char* key);

    // ---- currencies
    void populateCurrency();
    void dialogListViewShowed(DialogListView* dialog) override {}
    void dialogListViewClosed(DialogListView* dialog) override;
    void dialogListViewItemChoosed(DialogListView* dialog, int index) override;

    // ---- widgets
    void buttonEventListener(ve::ui::Widget* widget, ve::ui::TouchEventType event);
    void textFieldEvent(ve::ui::TextField* field, ve::ui::TextFieldEventType event);

    // ---- the rows
    unsigned int numberOfItems(ORV_ListView* list) override;
    ORV_ListViewItem* itemForIndex(ORV_ListView* list, unsigned int index) override;
    void listItemClicked(ORV_ListView* list, ORV_ListViewItem* item) override;
    bool onTextFieldInsertText(ve::TextFieldTTF* field, const char* text, int length) override;
    void calculateAllValue();
    // The row being edited hands its typed amount to its entry and closes its keyboard.
    void commitActive();
    // The section whose tab is shown (0 wealth, 1 profession, 2 business).
    void selectSection(int section);
    std::vector<ZakatEntity*>& currentEntries();

    void back();

    // ---- state
    std::string goldPageUrl;
    zakat_sources::GoldFormat goldFormat = zakat_sources::GoldFormat::GoldApi;
    zakat_sources::RateFormat rateFormat = zakat_sources::RateFormat::OpenRates;
    ve::ui::Widget* layout = nullptr;
    ve::ui::TouchGroup* layoutGroup = nullptr;
    double goldUsdPerGram = 0;
    double usdRate = 0;
    double goldPricePerGram = 0;
    // The currency goldPricePerGram is in (-1: none) and where it came from, as the
    // caption says it: "" a fetch, "\n per <date>" the stored price, or typed.
    int priceCurrency = -1;
    int rateCurrency = -1;  // the currency usdRate and "Label_Kurs_val" are for
    std::string priceNote;
    ve::LayerColor* overlay = nullptr;
    ve::Sprite* spinner = nullptr;
    zakat::CurrencyTable currencies;
    CurrencyEntity* currency = nullptr;
    int currencyIndex = zakat::kDefaultCurrency;
    std::vector<ZakatEntity*> wealthEntries, professionEntries, businessEntries;
    int section = 0;
    ZakatItem* activeItem = nullptr;
    ORV_ListView* list = nullptr;
    bool busy = false;
    bool onDetailPanel = false;

    // Store keys of the last complete fetch.
    static constexpr const char* kLastGoldDate = "lastGoldDate";
    static constexpr const char* kLastGoldPrice = "lastGoldPriece";
    static constexpr const char* kLastGoldCurrency = "lastGoldCurrency";

private:
    ve::ui::Widget* widget(const std::string& name) const;
    void setText(const std::string& name, const std::string& value);
    void sendGet(const std::string& url, void (KalkulatorZakat::*callback)(ve::HttpClient*, ve::HttpResponse*));
    void sendQuote();
    void showBusy();
    void updateLayoutTouch();
    // The price field, its caption and the nisab as the held price says.
    void showPrice();
    void showNisabLine();
    std::string money(double value) const;
    DialogListView* listDialog_ = nullptr;
};
