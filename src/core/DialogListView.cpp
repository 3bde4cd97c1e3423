#include "core/DialogListView.h"

#include "core/DialogUtils.h"
#include "core/GlobalVariables.h"
#include "engine/scene/action.h"
#include "engine/scene/director.h"

using namespace ve;

// ---- rows

DialogListViewItem::DialogListViewItem() {
    const float w = Director::instance().getWinSize().width;
    height = kRowHeight;
    background = Scale9Sprite::createWithSpriteFrameName("dialog_list_bg.png");
    background->setPreferredSize(Size(w, kRowHeight));
    background->setPosition(w / 2, -kRowHeight / 2);
    addChild(background);
    label = Label::create("", GlobalVariables::getInstance()->fontName, kFontSize, Size(w - 250, 0),
                          TextHAlignment::Center);
    label->setColor(Color3B{149, 149, 149});
    label->setPosition(w / 2, -45);
    addChild(label);
}

DialogListViewItem* DialogListViewItem::create() { return makeAutoreleased<DialogListViewItem>(); }

void DialogListViewItem::setEntity(DialogListViewEntity* e) {
    entity = e;
    setLabel(e ? e->label : std::string());
}

void DialogListViewItem::setLabel(const std::string& text) {
    fontSize = kFontSize;
    label->setFontSize(fontSize);
    label->setString(text);
    const float h = label->getContentSize().height;
    if (h > kMaxTextHeight) {
        fontSize = fontSize * kMaxTextHeight / h;
        label->setFontSize(fontSize);
    }
}

// ---- the dialog

DialogListView* DialogListView::create(int dialogId) {
    auto* d = makeAutoreleased<DialogListView>();
    d->dialogId = dialogId;
    d->build();
    return d;
}

DialogListView::~DialogListView() {
    DialogUtils::getInstance()->forget(this);
    if (entities) entities->release();
}

void DialogListView::build() {
    const Size win = Director::instance().getWinSize();
    addChild(LayerColor::create(Color4B(0, 0, 0, 128), win.width, win.height));

    listView = ORV_CenteredListView::create();
    listView->setName("listDialogList");
    listView->viewRect = Rect(0, 0, win.width, win.height);
    listView->centerPoint = Point(win.width / 2, win.height / 2);
    listView->setDataSource(this);
    listView->setDelegate(this);
    addChild(listView);

    Scale9Sprite* band = Scale9Sprite::createWithSpriteFrameName("dialog_center.png");
    band->setPreferredSize(Size(win.width, DialogListViewItem::kRowHeight));
    band->setPosition(win.width / 2, win.height / 2);
    band->setOpacity(90);
    addChild(band);

    yesButton = ORV_ClickSprite::createWithSpriteFrameName("dialog_yes.png");
    yesButton->setName("listDialogYes");
    const float half = yesButton->getContentSize().width / 2;
    yesButton->setPosition(half, win.height / 2);
    addChild(yesButton);
    noButton = ORV_ClickSprite::createWithSpriteFrameName("dialog_no.png");
    noButton->setName("listDialogNo");
    noButton->setPosition(win.width - half, win.height / 2);
    addChild(noButton);
    Layer::setTouchEnabled(true);
}

void DialogListView::setEntities(Array<DialogListViewEntity>* rows) {
    if (rows) rows->retain();
    if (entities) entities->release();
    entities = rows;
}

void DialogListView::setTouchEnabled(bool on) {
    Layer::setTouchEnabled(on);
    if (listView) listView->setTouchEnabled(on);
}

void DialogListView::setVisible(bool visible) {
    Layer::setVisible(visible);
    setTouchEnabled(visible);
}

unsigned int DialogListView::numberOfItems(ORV_ListView*) {
    return entities ? static_cast<unsigned int>(entities->count()) : 0;
}

ORV_ListViewItem* DialogListView::itemForIndex(ORV_ListView* list, unsigned int index) {
    auto* row = static_cast<DialogListViewItem*>(list->getReuseNode());
    if (!row) row = DialogListViewItem::create();
    row->setEntity(entities ? entities->at(index) : nullptr);
    return row;
}

void DialogListView::centeredListViewItemOnCenter(ORV_ListView*, ORV_ListViewItem* item) {
    selectedIndex = item->index;
}

void DialogListView::showDialog() {
    hiding_ = false;
    setTouchEnabled(true);
    setVisible(true);
    // Nothing to choose from: the choice is -1 whatever index was asked for.
    if (numberOfItems(listView) == 0) selectedIndex = -1;
    listView->resetListView();
    if (selectedIndex >= 0) listView->jumpToIndex(selectedIndex);
    const float x = getPositionX();
    setPosition(x, Director::instance().getWinSize().height + 100);
    stopAllActions();
    runAction(Sequence::create(MoveTo::create(0.3f, Point(x, 0)), CallFunc::create([this] {
        if (delegate) delegate->dialogListViewShowed(this);
    })));
}

void DialogListView::hideDialog() {
    if (hiding_) return;
    hiding_ = true;
    setTouchEnabled(false);
    const float x = getPositionX();
    stopAllActions();
    runAction(Sequence::create(MoveTo::create(0.3f, Point(x, Director::instance().getWinSize().height + 100)),
                               CallFunc::create([this] {
                                   RefPtr<DialogListView> keep(this);
                                   DialogUtils::getInstance()->forget(this);
                                   if (delegate) delegate->dialogListViewClosed(this);
                                   removeAllChildren(true);
                                   listView = nullptr;
                                   yesButton = noButton = nullptr;
                                   removeFromParent(true);
                               })));
}

void DialogListView::endSelected() {
    selecting = 0;
    if (delegate) delegate->dialogListViewItemChoosed(this, selectedIndex);
    hideDialog();
}

void DialogListView::onTouchesEnded(const TouchList& touches) {
    if (touches.empty() || hiding_ || !yesButton) return;
    const Point p = touches[0]->location();
    if (yesButton->isClicked(p)) endSelected();
    else if (noButton->isClicked(p)) hideDialog();
}
