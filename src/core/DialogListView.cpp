#include "core/DialogListView.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/Function.h"
#include "core/GlobalVariables.h"
#include "core/Theme.h"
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
    label = Label::create("", GlobalVariables::getInstance()->fontName, kFontSize, Size(w - kTextInset, 0),
                          TextHAlignment::Center);
    label->setColor(Theme::colour(ColourRole::OnListRow));
    label->setPosition(w / 2, -kRowHeight / 2);
    addChild(label);
}

DialogListViewItem* DialogListViewItem::create() { return makeAutoreleased<DialogListViewItem>(); }

void DialogListViewItem::setEntity(DialogListViewEntity* e) {
    entity = e;
    setLabel(e ? e->label : std::string());
}

void DialogListViewItem::setLabel(const std::string& text) {
    const float w = Director::instance().getWinSize().width - kTextInset;
    fontSize = label->setStringFitted(text, kFontSize, TextBox{w, kMaxTextHeight, kFontSize, 2});
}

// ---- the dialog

namespace {
constexpr float kTitleHeight = 96;
constexpr float kSearchHeight = 84;
constexpr double kTypeAheadSeconds = 1.0;
}  // namespace

DialogListView* DialogListView::create(int dialogId, const std::string& title, bool searchable) {
    auto* d = makeAutoreleased<DialogListView>();
    d->dialogId = dialogId;
    d->build(title, searchable);
    return d;
}

DialogListView::~DialogListView() {
    Director::instance().keyboardDispatcher().removeDelegate(this);
    if (onGone) onGone(this);
    if (entities) entities->release();
}

void DialogListView::build(const std::string& title, bool searchable) {
    const Size win = Director::instance().getWinSize();
    addChild(LayerColor::create(Color4B(0, 0, 0, 128), win.width, win.height));

    // The heading (and the search field) sit above the rows; the line stays in the middle.
    const float headH = (title.empty() ? 0 : kTitleHeight) + (searchable ? kSearchHeight : 0);
    listView = ORV_CenteredListView::create();
    listView->setName("listDialogList");
    // Under a heading the rows end on a whole row: the top row is never cut by it.
    float top = win.height - headH;
    if (headH > 0) {
        const float above = win.height / 2 + DialogListViewItem::kRowHeight / 2;  // the line's top edge
        top = above + std::floor((top - above) / DialogListViewItem::kRowHeight) * DialogListViewItem::kRowHeight;
    }
    listView->viewRect = Rect(0, 0, win.width, top);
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
    if (headH > 0) {
        // Opaque: nothing shows through.
        auto* head = LayerColor::create(Color4B(Theme::colour(ColourRole::Heading), 255), win.width, headH);
        head->setPosition(0, win.height - headH);
        head->setName("listDialogHeading");
        addChild(head);
    }
    const std::string& font = GlobalVariables::getInstance()->fontName;
    if (!title.empty()) {
        titleLabel = Label::create("", font, 38, Size(), TextHAlignment::Center);
        titleLabel->setName("listDialogTitle");
        titleLabel->setStringFitted(title, 38, TextBox{win.width - 60, kTitleHeight - 10, 28, 2});
        titleLabel->setPosition(win.width / 2, win.height - kTitleHeight / 2);
        addChild(titleLabel);
    }
    if (searchable) {
        const float y = win.height - headH + kSearchHeight / 2;
        auto* box = LayerColor::create(Color4B(Theme::colour(ColourRole::Field), 255), win.width - 60, kSearchHeight - 20);
        box->setPosition(30, y - (kSearchHeight - 20) / 2);
        addChild(box);
        searchField = TextFieldTTF::create(GlobalVariables::getString("typetosearch"), font, 32,
                                           Size(win.width - 100, 0), TextHAlignment::Left);
        searchField->setName("listDialogSearch");
        searchField->setTextColor(Theme::colour(ColourRole::OnField));
        searchField->setColorSpaceHolder(Theme::colour(ColourRole::Placeholder));
        searchField->setPosition(win.width / 2, y);
        // While it has the keyboard the field is the first to hear the keys; the ones that
        // move through the rows and Enter go on to the dialog.
        searchField->passKeys({key::Up, key::Down, key::PageUp, key::PageDown, key::Enter});
        addChild(searchField);
    }
    if (searchField) {
        // The list's own empty text stays unseen: the line says it in the application's font.
        listView->emptyLabel->setString("");
        auto* row = DialogListViewItem::create();
        row->setName("listDialogNoMatch");
        row->setPosition(0, win.height / 2 + DialogListViewItem::kRowHeight / 2);
        row->setVisible(false);
        addChild(row);
        noMatchRow = row;
        setNoMatchText(GlobalVariables::getString("nomatch"));
        reorderChild(band, 1);
        reorderChild(yesButton, 1);
        reorderChild(noButton, 1);
    }
    Layer::setTouchEnabled(true);
    // Only a search field is followed frame by frame; a plain list leaves an idle window asleep.
    if (searchField) scheduleUpdate();
}

void DialogListView::setNoMatchText(const std::string& text) {
    if (!noMatchRow) return;
    // One line, a little smaller if it must be, else the row's two lines.
    const float w = Director::instance().getWinSize().width - DialogListViewItem::kTextInset;
    const float one = DialogListViewItem::kFontSize * 0.75f;
    noMatchRow->label->setStringFitted(text, DialogListViewItem::kFontSize, TextBox{w, one * 1.4f, one, 1});
    if (noMatchRow->label->getString() != text) noMatchRow->setLabel(text);
}

// ✓ looks pressable only while there is a row to choose.
void DialogListView::showChoosable() {
    if (noMatchRow) noMatchRow->setVisible(shown_.empty());
    if (yesButton) {
        yesButton->setOpacity(canChoose() ? 255 : 70);
        yesButton->setColor(canChoose() ? Color3B{255, 255, 255} : Color3B{150, 150, 150});
    }
}

void DialogListView::setEntities(Array<DialogListViewEntity>* rows) {
    if (rows) rows->retain();
    if (entities) entities->release();
    entities = rows;
    keys_.clear();
    shown_.clear();
    query_.clear();
    const int n = rows ? static_cast<int>(rows->count()) : 0;
    for (int i = 0; i < n; ++i) {
        keys_.push_back(Function::searchKey(rows->at(i)->label));
        shown_.push_back(i);
    }
}

int DialogListView::shownPosition(int entityIndex) const {
    if (shown_.empty()) return -1;
    if (!query_.empty()) {  // ranked hits: the row itself, else the best hit
        auto it = std::find(shown_.begin(), shown_.end(), entityIndex);
        return it == shown_.end() ? 0 : static_cast<int>(it - shown_.begin());
    }
    // The row itself, else the nearest shown after it, else the last.
    auto it = std::lower_bound(shown_.begin(), shown_.end(), entityIndex);
    if (it == shown_.end()) return static_cast<int>(shown_.size()) - 1;
    return static_cast<int>(it - shown_.begin());
}

void DialogListView::centreRow(int position) {
    if (!listView || shown_.empty()) return;
    position = std::clamp(position, 0, static_cast<int>(shown_.size()) - 1);
    listView->jumpToIndex(position);
    selectedIndex = shown_[static_cast<size_t>(position)];
}

namespace {
// How a search key matches a row's key: 0 the whole key, 1 its start, 2 the start of a
// later word, 3 elsewhere; -1 not at all.
int matchTier(const std::string& row, const std::string& query) {
    if (row == query) return 0;
    const size_t at = row.find(query);
    if (at == std::string::npos) return -1;
    if (at == 0) return 1;
    for (size_t p = at; p != std::string::npos; p = row.find(query, p + 1)) {
        const unsigned char before = static_cast<unsigned char>(row[p - 1]);
        if (!std::isalnum(before) && before < 0x80) return 2;
    }
    return 3;
}
}  // namespace

void DialogListView::setQuery(const std::string& query) {
    const std::string key = Function::searchKey(query);
    query_ = key.empty() ? std::string() : query;
    shown_.clear();
    if (key.empty()) {
        for (size_t i = 0; i < keys_.size(); ++i) shown_.push_back(static_cast<int>(i));
    } else {
        std::vector<std::pair<int, int>> hits;  // (tier, row)
        for (size_t i = 0; i < keys_.size(); ++i)
            if (const int tier = matchTier(keys_[i], key); tier >= 0) hits.emplace_back(tier, static_cast<int>(i));
        auto weight = [this](int row) { return entities ? entities->at(static_cast<size_t>(row))->weight : 0L; };
        std::stable_sort(hits.begin(), hits.end(), [&](const auto& a, const auto& b) {
            if (a.first != b.first) return a.first < b.first;
            return weight(a.second) > weight(b.second);
        });
        for (const auto& hit : hits) shown_.push_back(hit.second);
    }
    showChoosable();
    if (!listView) return;
    listView->resetListView();
    if (shown_.empty()) { selectedIndex = -1; return; }
    centreRow(query_.empty() && selectedIndex >= 0 ? shownPosition(selectedIndex) : 0);
}

void DialogListView::typeAhead(char letter) {
    const double now = Director::instance().totalTime();
    if (now - typedAt_ > kTypeAheadSeconds) typed_.clear();
    typedAt_ = now;
    typed_ += letter;
    auto find = [this](const std::string& prefix) {
        for (size_t p = 0; p < shown_.size(); ++p)
            if (keys_[static_cast<size_t>(shown_[p])].rfind(prefix, 0) == 0) return static_cast<int>(p);
        return -1;
    };
    int at = find(typed_);
    if (at < 0 && typed_.size() > 1) { typed_ = std::string(1, letter); at = find(typed_); }
    if (at >= 0) centreRow(at);
}

bool DialogListView::onKeyEvent(const KeyEvent& e) {
    if (hiding_ || !listView || !isVisible()) return false;
    if (!e.down() || e.withCommandKey()) return false;
    const int here = std::max(0, shownPosition(selectedIndex));
    const int screen = std::max(1, static_cast<int>(listView->viewRect.size.height / DialogListViewItem::kRowHeight) - 1);
    switch (e.code) {
        case key::Up: centreRow(here - 1); return true;
        case key::Down: centreRow(here + 1); return true;
        case key::PageUp: centreRow(here - screen); return true;
        case key::PageDown: centreRow(here + screen); return true;
        case key::Home: if (!searchField) centreRow(0); return true;
        case key::End: if (!searchField) centreRow(static_cast<int>(shown_.size()) - 1); return true;
        case key::Enter:
            if (!canChoose()) return true;  // nothing matches: nothing to choose, the typing goes on
            if (searchField) searchField->detachWithIME();  // Enter ends the typing too
            endSelected();
            return true;
        case key::Escape: return false;  // the back key cancels
        default: break;
    }
    // Letters and digits: the search field takes them as text; otherwise they jump.
    if ((e.code < 128 && std::isalnum(e.code)) || (e.code == ' ' && !typed_.empty())) {
        if (!searchField) typeAhead(static_cast<char>(e.code));
        return true;
    }
    return false;
}

bool DialogListView::onMouseWheel(const WheelEvent& e) {
    if (hiding_ || !listView || !isVisible() || e.dy == 0) return false;
    const int rows = std::max(1, static_cast<int>(std::lround(std::fabs(e.dy))));
    centreRow(std::max(0, shownPosition(selectedIndex)) + (e.dy > 0 ? -rows : rows));
    return true;
}

void DialogListView::onEnter() {
    Layer::onEnter();
    Director::instance().keyboardDispatcher().addDelegate(this);
}

void DialogListView::onExit() {
    Director::instance().keyboardDispatcher().removeDelegate(this);
    Layer::onExit();
}

void DialogListView::update(float) {
    if (searchField && !hiding_ && searchField->getInputText() != query_) setQuery(searchField->getInputText());
}

void DialogListView::listItemClickedWithPoint(ORV_ListView*, ORV_ListViewItem* item, Point point) {
    if (hiding_ || !yesButton || item->index < 0 || item->index >= static_cast<int>(shown_.size())) return;
    if (yesButton->isClicked(point) || noButton->isClicked(point)) return;  // the tabs' own lift
    if (shown_[static_cast<size_t>(item->index)] == selectedIndex) endSelected();
    else centreRow(item->index);
}

void DialogListView::setTouchEnabled(bool on) {
    Layer::setTouchEnabled(on);
    if (listView) listView->setTouchEnabled(on);
}

void DialogListView::setVisible(bool visible) {
    Layer::setVisible(visible);
    setTouchEnabled(visible);
}

unsigned int DialogListView::numberOfItems(ORV_ListView*) { return static_cast<unsigned int>(shown_.size()); }

ORV_ListViewItem* DialogListView::itemForIndex(ORV_ListView* list, unsigned int index) {
    auto* row = static_cast<DialogListViewItem*>(list->getReuseNode());
    if (!row) row = DialogListViewItem::create();
    row->setEntity(entities && index < shown_.size() ? entities->at(static_cast<size_t>(shown_[index])) : nullptr);
    return row;
}

void DialogListView::centeredListViewItemOnCenter(ORV_ListView*, ORV_ListViewItem* item) {
    if (item->index >= 0 && item->index < static_cast<int>(shown_.size()))
        selectedIndex = shown_[static_cast<size_t>(item->index)];
}

void DialogListView::showDialog() {
    hiding_ = false;
    setTouchEnabled(true);
    setVisible(true);
    // Nothing to choose from: the choice is -1 whatever index was asked for.
    if (numberOfItems(listView) == 0) selectedIndex = -1;
    listView->resetListView();
    if (selectedIndex >= 0) listView->jumpToIndex(selectedIndex);
    if (searchField) searchField->attachWithIME();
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
                                   if (onGone) onGone(this);
                                   if (delegate) delegate->dialogListViewClosed(this);
                                   removeAllChildren(true);
                                   listView = nullptr;
                                   yesButton = noButton = nullptr;
                                   searchField = nullptr;
                                   titleLabel = nullptr;
                                   noMatchRow = nullptr;
                                   removeFromParent(true);
                               })));
}

void DialogListView::endSelected() {
    if (hiding_) return;
    selecting = 0;
    // A search that matches nothing chooses nothing (✓ is dimmed).
    if (!query_.empty() && shown_.empty()) return;
    if (delegate) delegate->dialogListViewItemChoosed(this, selectedIndex);
    hideDialog();
}

void DialogListView::onTouchesEnded(const TouchList& touches) {
    if (touches.empty() || hiding_ || !yesButton) return;
    const Point p = touches[0]->location();
    if (yesButton->isClicked(p)) endSelected();
    else if (noButton->isClicked(p)) hideDialog();
}
