// What the helpers that let a dialog really show (RealBoxes.h,
// OnScreenDialogs.h) share: while one lives, the test main's catch-all lets
// modal dialogs through; and a dialog of the toolkit's own, a message box,
// which runs a loop of its own, ends only by a response to it.
#pragma once

#include <wx/modalhook.h>

typedef struct _GtkWidget GtkWidget;

namespace testsupport {

class DialogsOnScreen : public wxModalDialogHook {
public:
    // True while one lives.
    static bool active();

protected:
    DialogsOnScreen();
    ~DialogsOnScreen() override;
    DialogsOnScreen(const DialogsOnScreen&) = delete;
    DialogsOnScreen& operator=(const DialogsOnScreen&) = delete;
};

// Answers a shown toolkit dialog as a click on the button of this id would
// (wxID_YES, wxID_NO, wxID_CANCEL; any other as OK).
void respondOnScreen(GtkWidget* dialog, int id);

}  // namespace testsupport
