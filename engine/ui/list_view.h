#pragma once
// List views: a vertical scroll view whose widgets are items stacked from the top, in
// order, with a margin between neighbours and lined up left, centred or right. Any
// widget added to a list view becomes its last item; an item taken out of the list
// by any road (removeItem, removeFromParent) leaves the order. Items are laid out
// again whenever the list changes and before each drawing, so an item that changes
// size moves its neighbours.
//
// Rows made from a template: setItemModel(widget) keeps a widget (for example a row
// layout loaded once) and pushBackDefaultItem / insertDefaultItem add clones of it.
#include <vector>

#include "engine/ui/scroll_view.h"

namespace ve::ui {

enum class ListGravity { Left, Center, Right };

class ListView : public ScrollView {
public:
    ListView();
    static ListView* create();
    static ListView* create(const Size& size);
    const char* typeName() const override { return "ListView"; }

    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;

    void pushBackCustomItem(Widget* item);
    // At `index` (0 is the top); past the end appends.
    void insertCustomItem(Widget* item, size_t index);
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    Widget* getItem(size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
    const std::vector<Widget*>& getItems() const { return items_; }
    size_t getItemCount() const { return items_.size(); }
    // Position of the item in the list, or -1.
    long getIndex(const Widget* item) const;

    void setItemModel(Widget* model) { model_ = model; }
    Widget* getItemModel() const { return model_.get(); }
    // The new clone of the model, or null without a model.
    Widget* pushBackDefaultItem();
    Widget* insertDefaultItem(size_t index);

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setGravity(ListGravity g);
    ListGravity getGravity() const { return gravity_; }

    // Lays the items out now.
    void refreshView();
    void setContentSize(const Size& s) override;
    void visit(Renderer& renderer, const AffineTransform& parentToPixels, uint8_t parentOpacity) override;

protected:
    Widget* createCloneInstance() const override { return ListView::create(); }
    void copyProperties(const Widget* from) override;
    void copyChildren(const Widget* from) override;
    void contentRemoved(Node* child) override;

    std::vector<Widget*> items_;  // retained by the inner container
    RefPtr<Widget> model_;
    float margin_ = 0;
    ListGravity gravity_ = ListGravity::Center;
};

}  // namespace ve::ui
