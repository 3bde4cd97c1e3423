#include "app/gallery/WidgetGallery.h"

#include "collections/CollectionContent.h"
#include "core/GlobalVariables.h"
#include "core/Theme.h"
#include "engine/base/log.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/scene/director.h"

using namespace ve;

namespace {

// The palette of docs/look.md.
Color3B accent() { return Theme::colour(ColourRole::Accent); }
Color3B ink() { return Theme::colour(ColourRole::Ink); }

const std::string& appFont() { return GlobalVariables::getInstance()->fontName; }

// A name of Allah over its meaning; rows alternate cream and paper.
class NameRow : public ORV_ListViewItem {
public:
    NameRow() {
        background = LayerColor::create(Color4B(Theme::colour(ColourRole::RowEven), 255), 1, 1);
        addChild(background);
        name = Label::create("", appFont(), 26);
        name->setColor(accent());
        name->setAnchorPoint({0, 1});
        addChild(name);
        meaning = Label::create("", "Arial", 17);
        meaning->setColor(ink());
        meaning->setAnchorPoint({0, 1});
        addChild(meaning);
    }
    void show(int row, const std::string& title, const std::string& text) {
        background->setColor(Theme::colour(row % 2 ? ColourRole::RowOdd : ColourRole::RowEven));
        name->setString(title);
        meaning->setString(text);
    }
    void invalidate() override {
        meaning->setDimensions(Size(width - 28, 0));
        height = 52 + meaning->getContentSize().height + 14;
        background->setContentSize(Size(width, height));
        background->setPosition(0, -height);
        name->setPosition(14, -12);
        meaning->setPosition(14, -50);
    }

private:
    LayerColor* background = nullptr;
    Label* name = nullptr;
    Label* meaning = nullptr;
};

// A month's name, centred; the one on the band is drawn green.
class MonthRow : public ORV_ListViewItem {
public:
    MonthRow() {
        height = 64;
        label = Label::create("", appFont(), 28);
        label->setColor(ink());
        addChild(label);
    }
    void invalidate() override { label->setPosition(width / 2, -height / 2); }
    Label* label = nullptr;
};

// One prayer on a green card, centred on the page's position.
class PrayerPage : public ORV_ListViewItem {
public:
    PrayerPage() {
        anchorMode = kContentCentred;
        width = Director::instance().getWinSize().width;
        card = Scale9Sprite::createWithSpriteFrameName("rounded.png");
        card->setPreferredSize(Size(520, 160));
        addChild(card);
        label = Label::create("", appFont(), 48);
        addChild(label);
    }
    Scale9Sprite* card = nullptr;
    Label* label = nullptr;
};

// Centred-list rows are drawn green on the band and ink elsewhere.
struct BandColour : ORV_CenterEffectDelegate {
    ORV_CenteredListView* list = nullptr;
    void applyCenterEffect(Array<ORV_ListViewItem>* visible) override {
        ORV_ListViewItem* centre = list ? list->getNearCenterItem() : nullptr;
        for (ORV_ListViewItem* row : *visible)
            static_cast<MonthRow*>(row)->label->setColor(row == centre ? accent() : ink());
    }
};
BandColour bandColour;

}  // namespace

Scene* WidgetGallery::scene() {
    SpriteFrameCache::instance().addSpriteFramesWithFile(Theme::sheet("DavazuRiruve0.plist"));
    GlobalVariables::getInstance();
    Scene* s = Scene::create();
    s->addChild(makeAutoreleased<WidgetGallery>());
    return s;
}

WidgetGallery::WidgetGallery() {
    setName("widgetGallery");
    setKeypadEnabled(true);
    pages_.owner = this;
    const bool indonesian = GlobalVariables::getInstance()->language == 0;
    for (const auto& n : collections::names())
        names_.emplace_back(indonesian ? n.indonesian : n.english, GlobalVariables::getString(n.explanation));
    for (const auto& key : GlobalVariables::getInstance()->hijriMonthKeys) months_.push_back(GlobalVariables::getString(key));
    prayers_ = GlobalVariables::getInstance()->getPrayerLabel();
    corrections = Array<DialogListViewEntity>::create();
    corrections->retain();
    for (int n = -10; n <= 10; ++n)
        corrections->push(DialogListViewEntity::create(n, std::to_string(n) + " " + GlobalVariables::getString("day")));

    addChild(LayerColor::create(Color4B(Theme::colour(ColourRole::Page), 255)));
    buildHeader();
    buildLists();
    buildButtons();
}

WidgetGallery::~WidgetGallery() { corrections->release(); }

Label* WidgetGallery::caption(const std::string& key, float x, float y) {
    Label* l = Label::create(GlobalVariables::getString(key), appFont(), 24);
    l->setColor(accent());
    l->setPosition(x, y);
    addChild(l);
    return l;
}

void WidgetGallery::buildHeader() {
    Scale9Sprite* bar = Scale9Sprite::createWithSpriteFrameName("header_bg.png");
    bar->setPreferredSize(Size(614, 100));
    bar->setPosition(307, 974);
    addChild(bar);
    Label* title = Label::create(GlobalVariables::getString("app_name"), appFont(), 44);
    title->setPosition(307, 978);
    addChild(title);
}

void WidgetGallery::buildLists() {
    caption("asmaulhusna", 157, 904);
    caption("hijrcalendar", 457, 904);
    for (float x : {157.0f, 457.0f}) {
        Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrameName("panel_bg.png");
        panel->setPreferredSize(Size(298, 490));
        panel->setPosition(x, 655);
        addChild(panel);
    }

    namesList = ORV_ListView::create();
    namesList->setName("namesList");
    namesList->viewRect = Rect(16, 420, 282, 470);
    namesList->setDataSource(this);
    addChild(namesList);
    namesList->updateContent();

    monthList = ORV_CenteredListView::create();
    monthList->setName("monthList");
    monthList->viewRect = Rect(316, 420, 282, 470);
    monthList->centerPoint = Point(457, 655);
    monthList->isLooping = true;
    monthList->firstIndex = 8;  // Ramadan
    monthList->setDataSource(this);
    monthList->setDelegate(this);
    bandColour.list = monthList;
    monthList->setEffectDelegate(&bandColour);
    addChild(monthList);
    Scale9Sprite* band = Scale9Sprite::createWithSpriteFrameName("dialog_center.png");
    band->setPreferredSize(Size(282, 64));
    band->setPosition(457, 655);
    band->setOpacity(90);
    addChild(band);
    monthList->updateContent();

    caption("prayertimes", 307, 392);
    pager = ORV_CenterHorizontalListView::create();
    pager->setName("pager");
    pager->viewRect = Rect(0, 196, 614, 180);
    pager->centerPoint = Point(307, 290);
    pager->setDataSource(this);
    pager->setDelegate(&pages_);
    addChild(pager);
    pager->updateContent();
    pageLabel = Label::create("", "Arial", 18);
    pageLabel->setName("pageLabel");
    pageLabel->setColor(ink());
    pageLabel->setPosition(307, 186);
    addChild(pageLabel);
    pages_.centeredListViewItemOnCenter(pager, pager->getNearCenterItem());

    statusLabel = Label::create("", "Arial", 20);
    statusLabel->setName("statusLabel");
    statusLabel->setColor(ink());
    statusLabel->setPosition(307, 146);
    addChild(statusLabel);
}

void WidgetGallery::buildButtons() {
    struct { const char* name; const char* captionKey; float x; } buttons[] = {
        {"btnDialog", "exit", 107}, {"btnToast", "share", 307}, {"btnList", "choose", 507}};
    for (auto& b : buttons) {
        ORV_ClickSprite* s = ORV_ClickSprite::createWithScale9SpriteOK("btn_green.png", Size(180, 64));
        s->setName(b.name);
        s->setAnchorPoint({0.5f, 0.5f});
        s->setPosition(b.x, 70);
        s->addTextLabelTTF(GlobalVariables::getString(b.captionKey), appFont(), 26, colors::white);
        s->delegate = this;
        addClickedSprite(s);
    }
}

unsigned int WidgetGallery::numberOfItems(ORV_ListView* list) {
    if (list == namesList) return static_cast<unsigned int>(names_.size());
    if (list == monthList) return static_cast<unsigned int>(months_.size());
    return static_cast<unsigned int>(prayers_.size());
}

ORV_ListViewItem* WidgetGallery::itemForIndex(ORV_ListView* list, unsigned int index) {
    ORV_ListViewItem* reused = list->getReuseNode();
    if (list == namesList) {
        auto* row = reused ? static_cast<NameRow*>(reused) : makeAutoreleased<NameRow>();
        row->show(static_cast<int>(index), names_[index].first, names_[index].second);
        return row;
    }
    if (list == monthList) {
        auto* row = reused ? static_cast<MonthRow*>(reused) : makeAutoreleased<MonthRow>();
        row->label->setString(months_[index]);
        return row;
    }
    auto* page = reused ? static_cast<PrayerPage*>(reused) : makeAutoreleased<PrayerPage>();
    page->label->setString(prayers_[index]);
    return page;
}

void WidgetGallery::centeredListViewItemOnCenter(ORV_ListView*, ORV_ListViewItem* item) {
    statusLabel->setString(months_[static_cast<size_t>(item->index)]);
}

void WidgetGallery::Pages::centeredListViewItemOnCenter(ORV_ListView* list, ORV_ListViewItem* item) {
    if (!item) return;
    owner->pageLabel->setString(std::to_string(item->index + 1) + " / " + std::to_string(owner->prayers_.size()));
}

void WidgetGallery::clickSpriteClicked(ORV_ClickSprite* sprite) {
    DialogUtils* dialogs = DialogUtils::getInstance();
    const std::string& which = sprite->getName();
    if (which == "btnDialog") {
        dialogs->showDialog(this, kExitDialog, GlobalVariables::getString("exit"),
                            GlobalVariables::getString("exit_message"), true, true, false, this, "", false, true);
    } else if (which == "btnToast") {
        dialogs->showToast(this, 2, appFont(), GlobalVariables::getString("shared_via_qirvano"), 30);
    } else if (which == "btnList") {
        dialogs->showDialogListView(this, kCorrectionDialog, corrections, correction_ + 10, this);
    }
}

void WidgetGallery::setListsTouch(bool on) {
    namesList->setTouchEnabled(on);
    monthList->setTouchEnabled(on);
    pager->setTouchEnabled(on);
}

void WidgetGallery::dialogShowed(int) { setListsTouch(false); }

void WidgetGallery::dialogClosed(int dialogId, int button) {
    setListsTouch(true);
    const char* words[] = {"", "yes", "no", "cancel", "rate"};
    if (button >= 1 && button <= 4) statusLabel->setString(GlobalVariables::getString(words[button]));
    else statusLabel->setString("-");
    ve::log("WidgetGallery: dialog %d closed with button %d", dialogId, button);
}

void WidgetGallery::dialogListViewShowed(DialogListView*) { setListsTouch(false); }
void WidgetGallery::dialogListViewClosed(DialogListView*) { setListsTouch(true); }

void WidgetGallery::dialogListViewItemChoosed(DialogListView*, int index) {
    if (index < 0 || index >= static_cast<int>(corrections->count())) return;
    correction_ = corrections->at(static_cast<size_t>(index))->key;
    statusLabel->setString(GlobalVariables::getString("hijricorrection") + ": " +
                           corrections->at(static_cast<size_t>(index))->label);
}

void WidgetGallery::keyBackClicked() {
    DialogUtils::getInstance()->closedDialog();
    DialogUtils::getInstance()->closedDialogListView();
}
