// Every message box of the program goes through this one function: modal,
// without parent, text and caption as given.
#pragma once

#include <wx/string.h>

int ShowMessage(const wxString& message, const wxString& caption, long style);

// While one lives, ShowMessage opens no box: what it would have said goes
// to standard error, and it returns the box's default answer. For what is
// reported once the window has gone, while the program ends.
class NoBoxes {
public:
    NoBoxes();
    ~NoBoxes();
    NoBoxes(const NoBoxes&) = delete;
    NoBoxes& operator=(const NoBoxes&) = delete;
};
