#pragma once
// What the scene tests read off a screen: the toasts it shows, a widget's text and the
// list dialog open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DialogListView.h"
#include "core/DialogUtils.h"
#include "core/Toast.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"

namespace testing_support {

// The texts of the toasts on a screen layer, oldest first.
inline std::vector<std::string> toastsOn(const ve::Node* screen) {
    std::vector<std::string> out;
    if (!screen) return out;
    for (ve::Node* n : screen->getChildren())
        if (auto* t = dynamic_cast<Toast*>(n)) out.push_back(t->label->getString());
    return out;
}

// The text a label, a button's title or a text field shows; a failure naming the widget
// when it is none of them.
inline std::string textOf(ve::ui::Widget* w, const std::string& name) {
    if (auto* t = dynamic_cast<ve::ui::Text*>(w)) return t->getString();
    if (auto* b = dynamic_cast<ve::ui::Button*>(w)) return b->getTitleText();
    if (auto* f = dynamic_cast<ve::ui::TextField*>(w)) return f->getText();
    ADD_FAILURE() << "no label, button or text field named " << name;
    return {};
}

// The list dialog open now, or null.
inline DialogListView* openListDialog() {
    DialogUtils* u = DialogUtils::getInstance();
    return u->listDialogShowing ? u->listDialog : nullptr;
}

}  // namespace testing_support
