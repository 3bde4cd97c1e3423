#include "engine/ui/list_view.h"

#include <algorithm>
#include <cmath>

namespace ve::ui {

ListView::ListView() { direction_ = ScrollDirection::Vertical; }

ListView* ListView::create() { return makeAutoreleased<ListView>(); }

ListView* ListView::create(const Size& size) {
    ListView* l = create();
    l->setContentSize(size);
    return l;
}

void ListView::addChild(Node* child) { addChild(child, child ? child->getZOrder() : 0); }
void ListView::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->getTag() : kInvalidTag); }

void ListView::addChild(Node* child, int zOrder, int tag) {
    ScrollView::addChild(child, zOrder, tag);
    if (auto* w = dynamic_cast<Widget*>(child); w && w->getParent() == inner_.get()) {
        items_.push_back(w);
        refreshView();
    }
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, items_.size()); }

void ListView::insertCustomItem(Widget* item, size_t index) {
    if (!item) return;
    if (item->getParent() == inner_.get()) return;  // already an item
    inner_->addChild(item, item->getZOrder(), item->getTag());
    items_.insert(items_.begin() + static_cast<long>(std::min(index, items_.size())), item);
    refreshView();
}

void ListView::removeItem(size_t index) {
    if (index < items_.size()) items_[index]->removeFromParent();
}

void ListView::removeLastItem() {
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    std::vector<Widget*> all = items_;
    for (Widget* w : all) w->removeFromParent();
}

long ListView::getIndex(const Widget* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
}

Widget* ListView::pushBackDefaultItem() { return insertDefaultItem(items_.size()); }

Widget* ListView::insertDefaultItem(size_t index) {
    if (!model_) return nullptr;
    Widget* item = model_->clone();
    insertCustomItem(item, index);
    return item;
}

void ListView::setItemsMargin(float margin) { margin_ = margin; refreshView(); }
void ListView::setGravity(ListGravity g) { gravity_ = g; refreshView(); }

void ListView::contentRemoved(Node* child) {
    auto it = std::find(items_.begin(), items_.end(), child);
    if (it == items_.end()) return;
    items_.erase(it);
    refreshView();
}

void ListView::refreshView() {
    float total = 0;
    for (size_t i = 0; i < items_.size(); ++i)
        total += items_[i]->getContentSize().height * std::fabs(items_[i]->getScaleY()) + (i ? margin_ : 0);
    if (std::fabs(inner_->getContentSize().height - std::max(total, size_.height)) > 1e-3f ||
        inner_->getContentSize().width != size_.width)
        setInnerContainerSize(Size(size_.width, total));
    float width = inner_->getContentSize().width;
    float y = inner_->getContentSize().height;
    for (Widget* item : items_) {
        Size s = item->getContentSize();
        float w = s.width * std::fabs(item->getScaleX()), h = s.height * std::fabs(item->getScaleY());
        Vec2 a = item->getAnchorPoint();
        float x = 0;
        switch (gravity_) {
            case ListGravity::Left: x = a.x * w; break;
            case ListGravity::Center: x = width / 2 + (a.x - 0.5f) * w; break;
            case ListGravity::Right: x = width - w + a.x * w; break;
        }
        item->setPosition(x, y - h + a.y * h);
        y -= h + margin_;
    }
}

void ListView::setContentSize(const Size& s) {
    ScrollView::setContentSize(s);
    refreshView();
}

void ListView::visit(Renderer& renderer, const AffineTransform& parentToPixels, uint8_t parentOpacity) {
    if (visible_) refreshView();
    ScrollView::visit(renderer, parentToPixels, parentOpacity);
}

void ListView::copyProperties(const Widget* from) {
    ScrollView::copyProperties(from);
    auto* l = static_cast<const ListView*>(from);
    margin_ = l->margin_;
    gravity_ = l->gravity_;
    if (l->model_) model_ = l->model_->clone();
}

void ListView::copyChildren(const Widget* from) {
    for (Widget* item : static_cast<const ListView*>(from)->items_) pushBackCustomItem(item->clone());
}

}  // namespace ve::ui
