#pragma once
// What the scene tests read off a screen: the toasts it shows and the list dialog open.
#include <string>
#include <vector>

#include "core/DialogListView.h"
#include "core/DialogUtils.h"
#include "core/Toast.h"
#include "engine/scene/node.h"

namespace testing_support {

// The texts of the toasts on a screen layer, oldest first.
inline std::vector<std::string> toastsOn(const ve::Node* screen) {
    std::vector<std::string> out;
    if (!screen) return out;
    for (ve::Node* n : screen->getChildren())
        if (auto* t = dynamic_cast<Toast*>(n)) out.push_back(t->label->getString());
    return out;
}

// The list dialog open now, or null.
inline DialogListView* openListDialog() {
    DialogUtils* u = DialogUtils::getInstance();
    return u->listDialogShowing ? u->listDialog : nullptr;
}

}  // namespace testing_support
