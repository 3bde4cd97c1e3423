#include "zakat/KalkulatorZakat.h"

#include <cmath>
#include <optional>

#include "app/SceneController.h"
#include "core/DialogUtils.h"
#include "core/Theme.h"
#include "core/Function.h"
#include "core/GlobalVariables.h"
#include "engine/base/log.h"
#include "engine/render/sprite_frame.h"
#include "engine/scene/action.h"
#include "engine/scene/director.h"
#include "engine/services/http_client.h"
#include "engine/services/user_default.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/touch_group.h"
#include "engine/ui/widget.h"
#include "orvlib/AppSettings.h"
#include "orvlib/ORV_Function.h"

using namespace ve;

namespace {

constexpr int kSpinnerTag = 51;
const char* const kTabs[3] = {"Button_Harta", "Button_Profesi", "Button_Usaha"};
const char* const kTabTitles[3] = {"wealth", "profession", "business"};
const char* const kButtons[] = {"Button_Next", "buttonBack", "Button_Currency", "buttonRefreshGold",
                                "Button_Harta", "Button_Profesi", "Button_Usaha"};

// The body of an answer that came with status 200; nothing for a failed request.
std::optional<std::string> answerBody(HttpResponse* response) {
    if (!response || !response->isSucceed() || response->getResponseCode() != 200) {
        log("Please check your internet connection");
        return std::nullopt;
    }
    return response->getResponseDataString();
}

// "%s" in a localized text replaced by the value.
std::string fill(const std::string& text, const std::string& value) {
    size_t at = text.find("%s");
    return at == std::string::npos ? text + value : text.substr(0, at) + value + text.substr(at + 2);
}

}  // namespace

Scene* KalkulatorZakat::scene() {
    return Scene::holding(create(), kLayerTag, kSceneTag);
}

KalkulatorZakat* KalkulatorZakat::create() { return makeAutoreleased<KalkulatorZakat>(); }

// ---------------------------------------------------------------- construction

KalkulatorZakat::KalkulatorZakat() {
    ORV_Function::analyticsSendScreenName("zakat_calculator_screen");
    GlobalVariables* settings = GlobalVariables::getInstance();
    goldFormat = zakat_sources::goldFormat(AppSettings::goldPriceFormat());
    rateFormat = zakat_sources::rateFormat(AppSettings::quoteFormat());
    goldPageUrl = zakat_sources::goldPriceUrl(AppSettings::goldPriceService(), goldFormat);

    populateCurrency();
    currencyIndex = zakat::currentRow(settings->selectedCurrency);
    currency = currencies.at(currencyIndex);
    if (!currency) {
        currencyIndex = zakat::kDefaultCurrency;
        currency = currencies.at(currencyIndex);
    }

    // The calculator's own pictures, registered on the first visit.
    SpriteFrameCache& frames = SpriteFrameCache::instance();
    if (!frames.hasSpriteFrame("zakat_gold.png")) frames.addSpriteFramesWithFile(Theme::sheet("Kalkulator0.plist"));
    layoutGroup = ui::TouchGroup::create();
    addChild(layoutGroup);
    layout = ui::loadLayout("Kalkulator.ExportJson");
    if (layout) {
        layoutGroup->addWidget(layout);
        ui::setFontOfLabels(layout, settings->fontName);
        setText("txtHeader", GlobalVariables::getString("zakatcalc"));
        setText("Label_Menu_Atas", GlobalVariables::getString("worldgoldprice"));
        setText("Label_EmasDunia", GlobalVariables::getString("worldgoldprice"));
        setText("Label_Kurs", GlobalVariables::getString("usdollarrate"));
        setText("Label_Nisab", GlobalVariables::getString("nisab"));
        setText("Label_Sumber", rateFormat == zakat_sources::RateFormat::OpenRates
                                    ? GlobalVariables::getString("rates_attribution") : "");
        for (int i = 0; i < 3; ++i)
            if (auto* b = dynamic_cast<ui::Button*>(widget(kTabs[i]))) {
                b->setTitleFontName(settings->fontName);
                b->setTitleText(GlobalVariables::getString(kTabTitles[i]));
            }
        if (auto* next = dynamic_cast<ui::Button*>(widget("Button_Next"))) {
            next->setTitleFontName(settings->fontName);
            next->setTitleText(GlobalVariables::getString("zakat_next"));
        }
        for (const char* name : kButtons)
            if (auto* b = dynamic_cast<ui::Button*>(widget(name)))
                b->addTouchEventListener([this](ui::Widget* w, ui::TouchEventType t) { buttonEventListener(w, t); });
        if (auto* field = dynamic_cast<ui::TextField*>(widget("TextField_EmasRupiah"))) {
            field->setFontName(settings->fontName);
            field->addEventListener([this](ui::TextField* f, ui::TextFieldEventType t) { textFieldEvent(f, t); });
        }
    }
    showPrice();

    // The busy screen over the price panel.
    const Size win = Director::instance().getWinSize();
    overlay = LayerColor::create(Color4B(0, 0, 0, 187), win.width, win.height);
    overlay->setVisible(false);
    if (ui::Widget* menu = widget("Panel_Menu")) menu->addChild(overlay, 100);
    else addChild(overlay, 100);
    spinner = Sprite::createWithSpriteFrameName("rotate.png");
    if (spinner) {
        spinner->setPosition(win.width / 2, win.height / 2);
        overlay->addChild(spinner);
    }

    auto build = [](int s, std::vector<ZakatEntity*>& out) {
        for (const auto& row : zakat::sectionRows(s))
            out.push_back(new ZakatEntity(0, GlobalVariables::getString(row.key), row.editable));
    };
    build(zakat::kWealth, wealthEntries);
    build(zakat::kProfession, professionEntries);
    build(zakat::kBusiness, businessEntries);
    section = 0;
    activeItem = nullptr;

    list = ORV_ListView::create();
    list->setName("zakatList");
    list->viewRect = Rect(33, 50, 581, 738);
    list->setDataSource(this);
    list->setDelegate(this);
    list->setTouchEnabled(false);  // until the calculation panel is shown
    if (ui::Widget* detail = widget("Panel_Detail")) detail->addChild(list);
    else addChild(list);
    setKeypadEnabled(true);
}

KalkulatorZakat::~KalkulatorZakat() {
    for (auto* v : {&wealthEntries, &professionEntries, &businessEntries})
        for (ZakatEntity* e : *v) delete e;
}

void KalkulatorZakat::onEnter() {
    Layer::onEnter();
    Director::instance().keyboardDispatcher().addDelegate(this);
    log("ON ENTER");
    startGetHargaEmas();
}

void KalkulatorZakat::onExit() {
    Director::instance().keyboardDispatcher().removeDelegate(this);
    Layer::onExit();
}

bool KalkulatorZakat::onKeyEvent(const KeyEvent& e) {
    if (!e.down() || e.withCommandKey() || !onDetailPanel || busy || listDialog_ || !list) return false;
    const int rows = static_cast<int>(currentEntries().size());
    const float page = std::max(1.0f, std::floor(list->viewRect.size.height / ZakatItem::kHeight) - 1);
    switch (e.code) {
        case key::Up: list->scrollRows(-1, ZakatItem::kHeight); return true;
        case key::Down: list->scrollRows(1, ZakatItem::kHeight); return true;
        case key::PageUp: list->scrollRows(-page, ZakatItem::kHeight); return true;
        case key::PageDown: list->scrollRows(page, ZakatItem::kHeight); return true;
        case key::Home: list->scrollRows(static_cast<float>(-rows), ZakatItem::kHeight); return true;
        case key::End: list->scrollRows(static_cast<float>(rows), ZakatItem::kHeight); return true;
        case key::Tab: editNextTypedRow(e.shift ? -1 : 1); return true;
        default: return false;
    }
}

bool KalkulatorZakat::onMouseWheel(const WheelEvent& e) {
    if (!onDetailPanel || busy || listDialog_ || !list || e.dy == 0) return false;
    list->scrollRows(-std::clamp(e.dy, -10.0f, 10.0f), ZakatItem::kHeight);
    return true;
}

void KalkulatorZakat::editNextTypedRow(int step) {
    const auto& entries = currentEntries();
    const int n = static_cast<int>(entries.size());
    int at = -1;
    for (int i = 0; activeItem && i < n; ++i)
        if (entries[static_cast<size_t>(i)] == activeItem->entity) at = i;
    // Round the list, past the computed rows; with no row edited, from the first (last).
    int target = -1;
    for (int k = 0, i = at; k < n && target < 0; ++k) {
        i = i < 0 ? (step > 0 ? 0 : n - 1) : ((i + step) % n + n) % n;
        if (entries[static_cast<size_t>(i)]->editable) target = i;
    }
    if (target < 0) return;
    commitActive();
    calculateAllValue();
    // The row wholly in view: the list jumps to it when it is not.
    auto rowInView = [this](int index) -> ZakatItem* {
        for (ORV_ListViewItem* row : *list->items) {
            if (row->index != index) continue;
            const float top = row->getPositionY(), bottom = top - row->getHeight();
            if (top <= list->viewRect.maxY() + 1 && bottom >= list->viewRect.minY() - 1) return dynamic_cast<ZakatItem*>(row);
        }
        return nullptr;
    };
    ZakatItem* item = rowInView(target);
    if (!item) {
        list->jumpToIndex(target);
        item = rowInView(target);
        if (!item)
            for (ORV_ListViewItem* row : *list->items)
                if (row->index == target) item = dynamic_cast<ZakatItem*>(row);
    }
    if (item) listItemClicked(list, item);
}

void KalkulatorZakat::populateCurrency() {
    const std::string base = AppSettings::quoteService();
    const zakat_sources::RateFormat format = rateFormat;
    currencies = zakat::makeCurrencyTable(
        [&](const std::string& code) { return zakat_sources::rateUrl(base, format, code); },
        GlobalVariables::getInstance()->language == 0, GlobalVariables::getString("currency_replaced"));
}

// ---------------------------------------------------------------- widgets

ui::Widget* KalkulatorZakat::widget(const std::string& name) const {
    return layout ? layout->findWidget(name) : nullptr;
}

void KalkulatorZakat::setText(const std::string& name, const std::string& value) {
    if (auto* t = dynamic_cast<ui::Text*>(widget(name))) t->setString(value);
}

std::string KalkulatorZakat::money(double value) const {
    return (currency ? currency->code + " " : "") + Function::numberFormatWithCommas(value, 2);
}

void KalkulatorZakat::showPrice() {
    const std::string name = currency ? currency->name : "";
    setText("Label_EmasRupiah", GlobalVariables::getString("gold_price_in_currency") + name + priceNote);
    if (auto* b = dynamic_cast<ui::Button*>(widget("Button_Currency")))
        b->setTitleText(currency ? currency->code : "");
    auto* field = dynamic_cast<ui::TextField*>(widget("TextField_EmasRupiah"));
    if (field && !field->isAttached()) field->setText(goldPricePerGram > 0 ? money(goldPricePerGram) : "");
    setText("Label_Nisab_val", goldPricePerGram > 0 ? money(zakat::nisab(goldPricePerGram)) : "-");
    showNisabLine();
}

void KalkulatorZakat::showNisabLine() {
    std::string line;
    if (goldPricePerGram <= 0) {
        line = GlobalVariables::getString("nisab_unknown");
    } else {
        const double limit = zakat::nisab(goldPricePerGram);
        const bool above = zakat::netAmount(section, currentEntries()) > limit;
        line = fill(GlobalVariables::getString(above ? "nisab_above" : "nisab_below"), money(limit));
    }
    setText("Label_NisabStatus", line);
}

void KalkulatorZakat::updateLayoutTouch() {
    if (layoutGroup) layoutGroup->setTouchEnabled(!busy && !listDialog_);
    if (list) list->setTouchEnabled(onDetailPanel && !busy && !listDialog_);
}

// ---------------------------------------------------------------- the fetch

void KalkulatorZakat::showBusy() {
    busy = true;
    overlay->setVisible(true);
    if (spinner) {
        spinner->stopAllActions();
        Action* turn = RepeatForever::create(RotateBy::create(0.8f, 360));
        turn->setTag(kSpinnerTag);
        spinner->runAction(turn);
    }
    updateLayoutTouch();
}

void KalkulatorZakat::sendGet(const std::string& url,
                              void (KalkulatorZakat::*callback)(HttpClient*, HttpResponse*)) {
    auto* request = new HttpRequest();
    request->setUrl(url);
    request->setResponseCallback(this, [this, callback](HttpClient* c, HttpResponse* r) { (this->*callback)(c, r); });
    HttpClient::getInstance().send(request);
    request->release();
}

void KalkulatorZakat::startGetHargaEmas() {
    log("Getting Harga Emas...");
    showBusy();
    sendGet(goldPageUrl, &KalkulatorZakat::GetHargaEmasCallback);
}

void KalkulatorZakat::sendQuote() {
    if (!currency) {
        cancelAuto(kRateFailed);
        return;
    }
    sendGet(currency->quoteUrl, &KalkulatorZakat::getKursCallback);
}

void KalkulatorZakat::GetHargaEmasCallback(HttpClient*, HttpResponse* response) {
    log("GetHargaEmasCallback");
    std::optional<std::string> body = answerBody(response);
    if (!body) {
        cancelAuto(kGoldFailed);
        return;
    }
    log("HARGA EMAS : %zu bytes", body->size());
    std::string value;
    std::optional<double> perOunce = zakat_sources::goldUsdPerOunce(goldFormat, *body, &value);
    // An answer without a positive price is a failed look-up, not a price of 0.
    if (!perOunce) {
        log("HARGA EMAS unreadable");
        cancelAuto(kGoldFailed);
        return;
    }
    log("HARGA EMAS OK : %s", value.c_str());
    goldUsdPerGram = zakat::usdPerGram(*perOunce);
    setText("Label_EmasDunia_val", "US$ " + Function::numberFormatWithCommas(goldUsdPerGram, 2));
    sendQuote();
}

void KalkulatorZakat::getKursCallback(HttpClient*, HttpResponse* response) {
    std::optional<std::string> body = answerBody(response);
    if (!body) {
        cancelAuto(kRateFailed);
        return;
    }
    log("KURS : %zu bytes", body->size());
    std::optional<double> rate = zakat_sources::usdRate(rateFormat, *body, currency ? currency->code : "");
    if (!rate) {
        log("KURS unreadable for %s", currency ? currency->code.c_str() : "");
        cancelAuto(kRateFailed);
        return;
    }
    const std::string today = Function::getTodayString();
    log("KURS OK %s : %.6f", today.c_str(), *rate);
    usdRate = *rate;
    rateCurrency = currencyIndex;
    setText("Label_Kurs_val", Function::numberFormatWithCommas(usdRate, 2) + " " + currency->code);
    if (goldUsdPerGram <= 0) {
        cancelAuto(kGoldFailed);
        return;
    }
    goldPricePerGram = goldUsdPerGram * usdRate;
    priceCurrency = currencyIndex;
    priceNote.clear();
    UserDefault& store = UserDefault::instance();
    store.setString(kLastGoldDate, today);
    store.setInteger(kLastGoldPrice, static_cast<int>(goldPricePerGram));
    store.setInteger(kLastGoldCurrency, currencyIndex);
    store.flush();
    showPrice();
    cancelAuto(kDone);
}

// A failed fetch leaves a line at the top of the price panel until the next fetch
// succeeds: the toast goes after two seconds, and the panel's dashes alone say nothing.
void KalkulatorZakat::showFetchStatus(int reason) {
    auto* status = dynamic_cast<ui::Text*>(widget("Label_FetchStatus"));
    if (!status) return;
    const bool failed = reason == kGoldFailed || reason == kRateFailed;
    status->setString(failed ? GlobalVariables::getString(reason == kGoldFailed ? "gold_price_fail_line"
                                                                                : "currency_fail_line")
                             : "");
    status->setEnabled(failed);
}

void KalkulatorZakat::say(const char* key) {
    DialogUtils::getInstance()->showToast(this, 3, GlobalVariables::getInstance()->fontName,
                                          GlobalVariables::getString(key), 30);
}

void KalkulatorZakat::cancelAuto(int reason) {
    showFetchStatus(reason);
    if (reason == kGoldFailed || reason == kRateFailed) {
        GlobalVariables* settings = GlobalVariables::getInstance();
        DialogUtils::getInstance()->showToast(
            this, 2, settings->fontName,
            GlobalVariables::getString(reason == kGoldFailed ? "gold_price_fail" : "currency_fail"), 30);
        // The last complete fetch's price stands in, when it is in the chosen currency;
        // without one the price in this currency is unknown.
        UserDefault& store = UserDefault::instance();
        const int stored = store.getInteger(kLastGoldPrice, 0);
        const int storedCurrency = store.getInteger(kLastGoldCurrency, -1);
        if (stored > 0 && storedCurrency == currencyIndex) {
            goldPricePerGram = stored;
            priceCurrency = currencyIndex;
            priceNote = "\n per " + store.getString(kLastGoldDate, "");
        } else if (priceCurrency != currencyIndex) {
            goldPricePerGram = 0;
            priceCurrency = -1;
            priceNote.clear();
        }
        // A rate shown for another currency is not this one's.
        if (rateCurrency != currencyIndex) {
            usdRate = 0;
            rateCurrency = -1;
            setText("Label_Kurs_val", "-");
        }
        showPrice();
    }
    busy = false;
    overlay->setVisible(false);
    if (spinner) spinner->stopAllActions();
    updateLayoutTouch();
}

// ---------------------------------------------------------------- currencies

void KalkulatorZakat::dialogListViewClosed(DialogListView* dialog) {
    if (dialog == listDialog_) listDialog_ = nullptr;
    updateLayoutTouch();
}

void KalkulatorZakat::dialogListViewItemChoosed(DialogListView*, int position) {
    // A replaced currency stands for the one that replaced it: only that one has a rate.
    const int row = zakat::currentRow(currencies.rowAtPosition(position));
    CurrencyEntity* chosen = currencies.at(row);
    if (!chosen) return;
    showBusy();
    currency = chosen;
    currencyIndex = row;
    setText("Label_EmasRupiah", GlobalVariables::getString("gold_price_in_currency") + currency->name);
    if (auto* b = dynamic_cast<ui::Button*>(widget("Button_Currency"))) b->setTitleText(currency->code);
    if (goldUsdPerGram > 0) {
        log("Selected : %s", currency->name.c_str());
        sendQuote();
    } else {
        startGetHargaEmas();
    }
}

// ---------------------------------------------------------------- buttons and the gold field

void KalkulatorZakat::buttonEventListener(ui::Widget* w, ui::TouchEventType event) {
    if (event != ui::TouchEventType::Ended || !w || busy) return;
    const std::string& name = w->getName();
    if (name == "Button_Next") {
        log("NEXT");
        if (ui::Widget* menu = widget("Panel_Menu")) menu->setPositionX(1000);
        if (ui::Widget* detail = widget("Panel_Detail")) detail->setPositionX(0);
        onDetailPanel = true;
        updateLayoutTouch();
        calculateAllValue();
        list->updateContent();
    } else if (name == "buttonBack") {
        back();
    } else if (name == "buttonRefreshGold") {
        startGetHargaEmas();
    } else if (name == "Button_Currency") {
        log("CHANGE KURS");
        DialogUtils* dialogs = DialogUtils::getInstance();
        dialogs->showDialogListView(this, 0, currencies.rows.get(), currencies.positionOfRow(currencyIndex), this,
                                    GlobalVariables::getString("currency_list_title"), true);
        listDialog_ = dialogs->listDialog;
        updateLayoutTouch();
    } else {
        for (int i = 0; i < 3; ++i)
            if (name == kTabs[i]) selectSection(i);
    }
}

void KalkulatorZakat::textFieldEvent(ui::TextField* field, ui::TextFieldEventType event) {
    if (!field) return;
    switch (event) {
        case ui::TextFieldEventType::Attached: field->setText(zakat::editingText(goldPricePerGram)); break;
        case ui::TextFieldEventType::Inserted: field->setText(zakat::digitsOnly(field->getText())); break;
        case ui::TextFieldEventType::Detached: {
            // A typed price stands until the next fetch; an empty field keeps the price.
            const double typed = zakat::leadingNumber(field->getText());
            if (typed > 0 && typed != std::round(goldPricePerGram)) {
                goldPricePerGram = typed;
                priceCurrency = currencyIndex;
                priceNote = "\n" + GlobalVariables::getString("gold_price_typed");
            }
            showPrice();
            break;
        }
        default: break;
    }
}

// ---------------------------------------------------------------- rows

std::vector<ZakatEntity*>& KalkulatorZakat::currentEntries() {
    return section == zakat::kProfession ? professionEntries
                                         : section == zakat::kBusiness ? businessEntries : wealthEntries;
}

unsigned int KalkulatorZakat::numberOfItems(ORV_ListView*) {
    return static_cast<unsigned int>(currentEntries().size());
}

ORV_ListViewItem* KalkulatorZakat::itemForIndex(ORV_ListView* l, unsigned int index) {
    log("Starting Item For Index %d", index);
    auto& entries = currentEntries();
    ZakatEntity* entity = index < entries.size() ? entries[index] : nullptr;
    if (auto* reused = dynamic_cast<ZakatItem*>(l->getReuseNode())) {
        reused->setItem(entity);
        return reused;
    }
    return ZakatItem::create(entity, this);
}

void KalkulatorZakat::commitActive() {
    ZakatItem* item = activeItem;
    if (!item) return;
    activeItem = nullptr;
    if (item->entity && item->entity->editable) {
        const std::string typed = item->valueField->getInputText();
        const bool share = section == zakat::kBusiness && businessEntries.size() > 2 && item->entity == businessEntries[2];
        switch (zakat::checkAmount(typed, share)) {
            case zakat::AmountCheck::Fits: item->entity->value = zakat::leadingNumber(typed); break;
            // Refused with a message: the row keeps its earlier amount.
            case zakat::AmountCheck::TooLong: say("zakat_amount_too_long"); break;
            case zakat::AmountCheck::ShareAbove100: say("zakat_share_range"); break;
        }
    }
    item->valueField->detachWithIME();
    item->refreshValue();
}

void KalkulatorZakat::listItemClicked(ORV_ListView*, ORV_ListViewItem* tapped) {
    auto* item = dynamic_cast<ZakatItem*>(tapped);
    commitActive();
    calculateAllValue();
    activeItem = item;
    if (item && item->entity && item->entity->editable) {
        item->valueField->setString(zakat::editingText(item->entity->value));
        item->valueField->attachWithIME();
    }
}

bool KalkulatorZakat::onTextFieldInsertText(TextFieldTTF* field, const char* text, int length) {
    const std::string inserted(text, static_cast<size_t>(length));
    switch (zakat::judgeInsertion(inserted)) {
        case zakat::Insertion::Accept: return false;
        case zakat::Insertion::Refuse:
            // Amounts are never negative: a minus sign is answered, not dropped silently.
            if (inserted.find('-') != std::string::npos) say("zakat_no_negative");
            return true;
        case zakat::Insertion::EndInput: {
            // Text that came with the line end (a paste) is kept when it would have
            // been accepted alone.
            const std::string before = inserted.substr(0, inserted.size() - 1);
            if (field && zakat::judgeInsertion(before) == zakat::Insertion::Accept)
                field->setString(field->getInputText() + before);
            commitActive();
            calculateAllValue();
            return true;
        }
        default: return true;
    }
}

void KalkulatorZakat::calculateAllValue() {
    zakat::calculate(section, currentEntries(), goldPricePerGram);
    if (list && list->items)
        for (ORV_ListViewItem* row : *list->items)
            if (auto* item = dynamic_cast<ZakatItem*>(row)) item->refreshValue();
    showNisabLine();
}

void KalkulatorZakat::selectSection(int s) {
    if (s == section || s < 0 || s > 2) return;
    commitActive();
    calculateAllValue();
    section = s;
    for (int i = 0; i < 3; ++i)
        if (auto* b = dynamic_cast<ui::Button*>(widget(kTabs[i]))) {
            b->loadTextureNormal(i == s ? "tab_selected9.png" : "tab_unselected9.png");
            // White on the green tab, green on the light ones.
            b->setTitleColor(Theme::colour(i == s ? ColourRole::OnBand : ColourRole::Accent));
        }
    calculateAllValue();
    list->firstIndex = 0;  // the new section from its first row
    list->recreateListViewData();
}

// ---------------------------------------------------------------- leaving

void KalkulatorZakat::keyBackClicked() {
    if (listDialog_) {
        DialogUtils::getInstance()->closedDialogListView();
        return;
    }
    back();
}

void KalkulatorZakat::back() {
    commitActive();
    GlobalVariables* settings = GlobalVariables::getInstance();
    settings->selectedCurrency = currencyIndex;
    settings->saveSetting();
    SceneController::getInstance()->showDavazuRiruveScene();
}
