// Every message box of the program goes through this one function: modal,
// without parent, text and caption as given.
#pragma once

#include <wx/string.h>

int ShowMessage(const wxString& message, const wxString& caption, long style);
