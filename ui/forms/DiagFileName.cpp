#include "ui/forms/DiagFileName.h"

#include <wx/gbsizer.h>

DiagFileName::DiagFileName(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                           const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* grid = new wxGridBagSizer(0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // The same English text in every language.
    lblNewFilename = new wxStaticText(this, wxID_ANY, "New Filename", wxDefaultPosition, wxDefaultSize, 0);
    lblNewFilename->Wrap(-1);
    grid->Add(lblNewFilename, wxGBPosition(2, 1), wxGBSpan(1, 1), wxALL, 5);

    mtxtNewFilename = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    mtxtNewFilename->SetMinSize(wxSize(200, -1));
    grid->Add(mtxtNewFilename, wxGBPosition(2, 2), wxGBSpan(1, 1), wxALL, 5);

    // An empty label shows the stock OK text; the id ends the modal loop.
    sdbFilename = new wxStdDialogButtonSizer();
    sdbFilenameOK = new wxButton(this, wxID_OK);
    sdbFilename->AddButton(sdbFilenameOK);
    sdbFilename->Realize();
    grid->Add(sdbFilename, wxGBPosition(2, 3), wxGBSpan(1, 1), wxEXPAND, 5);

    // Escape and the close box end the dialog without a name. With OK as
    // its only button the toolkit would take either for OK.
    SetEscapeId(wxID_CANCEL);
    Bind(wxEVT_CHAR_HOOK, &DiagFileName::onCharHook, this);

    SetSizer(grid);
    Layout();
    Centre(wxBOTH);
}

void DiagFileName::onCharHook(wxKeyEvent& event) {
    if (IsEscapeKey(event)) {
        EndDialog(wxID_CANCEL);
        return;
    }
    event.Skip();
}
