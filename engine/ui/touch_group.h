#pragma once
// The touch group: a layer that hosts widget trees (a loaded layout's root, or
// several) and routes touches to their widgets. It claims a touch only when the touch
// begins on a widget that takes it (see widget.h) and then swallows it; touches
// elsewhere go on to other handlers. While a scroll view is under the finger, a drag
// along its direction hands the touch from the widget to the scroll view.
// setTouchEnabled(false) switches the whole group's touch off; touches it holds are
// cancelled.
#include <map>
#include <string>

#include "engine/scene/layer.h"
#include "engine/ui/widget.h"

namespace ve::ui {

class TouchGroup : public Layer {
public:
    TouchGroup();
    ~TouchGroup() override;
    static TouchGroup* create();
    const char* typeName() const override { return "TouchGroup"; }

    void addWidget(Widget* widget) { addChild(widget); }
    void removeWidget(Widget* widget) { removeChild(widget); }
    void clear() { removeAllChildren(); }
    Widget* getWidgetByName(const std::string& name) { return findWidget(this, name); }
    template <class T>
    T* find(const std::string& name) { return dynamic_cast<T*>(getWidgetByName(name)); }

    // The widget a touch beginning at this world point would go to, or null.
    Widget* widgetAt(const Vec2& world);

    void setTouchEnabled(bool on) override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

private:
    void cancelAll();
    std::map<Touch*, RefPtr<Widget>> held_;
};

}  // namespace ve::ui
