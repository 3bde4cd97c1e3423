#include "core/DialogUtils.h"

#include "core/Overlay.h"
#include "engine/base/log.h"

using namespace ve;

DialogUtils* DialogUtils::getInstance() {
    static DialogUtils* instance = new DialogUtils();
    return instance;
}

void DialogUtils::showDialog(Layer* layer, int dialogId, std::string title, std::string message, bool yes, bool no,
                             bool cancel, DialogDelegate* delegate, std::string imageFile, bool captions, bool rate) {
    if (!layer) { log("DialogUtils::showDialog: no layer for dialog %d", dialogId); return; }
    Dialog* d = Dialog::create(layer, dialogId, title, message, yes, no, cancel, delegate, imageFile, captions, rate);
    layer->addChild(d, Overlay::kZ);
    layer->setTouchEnabled(false);
    d->onGone = [this](const Dialog* gone) { forget(gone); };
    dialog = d;
    dialogShowing = true;
}

void DialogUtils::showToast(Layer* layer, float seconds, std::string fontName, std::string text, int fontSize) {
    if (!layer) { log("DialogUtils::showToast: no layer for \"%s\"", text.c_str()); return; }
    Toast::create(layer, seconds, fontName, text, fontSize);
}

void DialogUtils::showDialogListView(Layer* layer, int dialogId, Array<DialogListViewEntity>* entities,
                                     int initialIndex, DialogListViewDelegate* delegate,
                                     const std::string& title, bool searchable) {
    if (!layer) { log("DialogUtils::showDialogListView: no layer for list dialog %d", dialogId); return; }
    DialogListView* d = DialogListView::create(dialogId, title, searchable);
    layer->addChild(d, Overlay::kZ);
    d->onGone = [this](const DialogListView* gone) { forget(gone); };
    d->delegate = delegate;
    d->setEntities(entities);
    d->selectedIndex = initialIndex;
    listDialog = d;
    listDialogShowing = true;
    d->showDialog();
}

void DialogUtils::closedDialog() {
    if (!dialogShowing || !dialog || dialog->isClosing()) return;
    Dialog* d = dialog;
    forget(d);
    d->close();
}

void DialogUtils::closedDialogListView() {
    if (!listDialogShowing || !listDialog) return;
    DialogListView* d = listDialog;
    forget(d);
    d->hideDialog();
}

void DialogUtils::forget(const Dialog* d) {
    if (d != dialog) return;
    dialog = nullptr;
    dialogShowing = false;
}

void DialogUtils::forget(const DialogListView* d) {
    if (d != listDialog) return;
    listDialog = nullptr;
    listDialogShowing = false;
}
