// The new-file-name question: a label, a text field and an OK button. The
// caller shows it modally and reads the field when it ends with wxID_OK;
// Escape and the close box end it with wxID_CANCEL.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

class DiagFileName : public wxDialog {
public:
    DiagFileName(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = "New Filename",
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(435, 149),
                 long style = wxDEFAULT_DIALOG_STYLE);

    wxStaticText* lblNewFilename;
    wxTextCtrl* mtxtNewFilename;
    wxStdDialogButtonSizer* sdbFilename;
    wxButton* sdbFilenameOK;

private:
    void onCharHook(wxKeyEvent& event);
};
