#pragma once
// The process-wide entry point of the dialogs, toasts and list dialogs: it builds them on
// a screen's layer and remembers the last dialog and the last list dialog, so that the
// back key can close what is open. A remembered dialog that closes or is destroyed (with
// its screen) is forgotten.
#include <string>

#include "core/Dialog.h"
#include "core/DialogListView.h"
#include "core/Toast.h"

class DialogUtils {
public:
    static DialogUtils* getInstance();

    // A dialog on the layer, whose touch goes off until the dialog has closed.
    void showDialog(ve::Layer* layer, int dialogId, std::string title, std::string message, bool yes, bool no,
                    bool cancel, DialogDelegate* delegate, std::string imageFile, bool captions, bool rate);
    void showToast(ve::Layer* layer, float seconds, std::string fontName, std::string text, int fontSize);
    // A list dialog of the entities (retained while it is open) opening on initialIndex,
    // headed by `title` (none when empty); `searchable` adds the search field.
    void showDialogListView(ve::Layer* layer, int dialogId, ve::Array<DialogListViewEntity>* entities,
                            int initialIndex, DialogListViewDelegate* delegate,
                            const std::string& title = "", bool searchable = false);
    // Starts closing the remembered dialog if it is still open (its delegate then hears
    // button 0) and forgets it; otherwise nothing.
    void closedDialog();
    // Hides the remembered list dialog if it is showing and forgets it; otherwise nothing.
    void closedDialogListView();

    // Forgets the remembered dialog or list dialog if it is this one (it has closed or
    // is being destroyed).
    void forget(const Dialog* d);
    void forget(const DialogListView* d);

    bool listDialogShowing = false;
    DialogListView* listDialog = nullptr;
    bool dialogShowing = false;
    Dialog* dialog = nullptr;

private:
    DialogUtils() = default;
};
