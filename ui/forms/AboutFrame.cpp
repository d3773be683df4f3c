/*
 * Builds the About window as a horizontal splitter: the picture panel above and, below it, a text
 * panel holding the logo button, the product name and the version in a 16-point font. The picture
 * starts as wxNullBitmap for the caller to fill. At the first idle event the splitter has its real
 * size, so the sash is placed then, and the handler unbinds itself. Each time the window is shown,
 * keepRoomForTexts measures the texts again and raises the window's minimum width to fit them.
 */
#include "ui/forms/AboutFrame.h"

#include "settings/InstallPaths.h"

#include <wx/sizer.h>

namespace {
wxFont aboutFont() {
    // The family and weight stay fixed; only the face name is requested.
    return wxFont(16, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Verdana");
}
}  // namespace

AboutFrame::AboutFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style) {
    // The minimum height is 730 and the width is left free here; keepRoomForTexts sets the minimum
    // width once the window is shown.
    SetSizeHints(wxSize(-1, 730), wxDefaultSize);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);

    m_splitter3 = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D);
    m_splitter3->Connect(wxEVT_IDLE, wxIdleEventHandler(AboutFrame::m_splitter3OnIdle), nullptr, this);

    pnlAboutPicture = new wxPanel(m_splitter3, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    // The picture pane asks for at least 500 pixels of the window's height.
    pnlAboutPicture->SetMinSize(wxSize(-1, 500));
    auto* pictureSizer = new wxBoxSizer(wxVERTICAL);
    bmpAboutPicture = new wxStaticBitmap(pnlAboutPicture, wxID_ANY, wxNullBitmap, wxDefaultPosition,
                                         wxDefaultSize, 0);
    pictureSizer->Add(bmpAboutPicture, 0, wxALL, 5);
    pnlAboutPicture->SetSizer(pictureSizer);
    pnlAboutPicture->Layout();
    pictureSizer->Fit(pnlAboutPicture);

    pnlAboutText = new wxPanel(m_splitter3, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* textSizer = new wxBoxSizer(wxVERTICAL);

    bpLogo = new wxBitmapButton(pnlAboutText, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxDefaultSize,
                                wxBU_AUTODRAW);
    // The logo file is read from the install folder, and wxBITMAP_TYPE_ANY lets the format be
    // detected from the file.
    bpLogo->SetBitmap(wxBitmap(wxString::FromUTF8(install::appFolder() + "images/Common/MT.png"),
                               wxBITMAP_TYPE_ANY),
                      wxLEFT);
    textSizer->Add(bpLogo, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    lblProductName = new wxStaticText(pnlAboutText, wxID_ANY, "Morvane Tessaly Driverless Scanning Software",
                                      wxDefaultPosition, wxDefaultSize, 0);
    // Wrap(-1) turns wrapping off, so each label stays on one line and its width is the full width
    // of its text.
    lblProductName->Wrap(-1);
    lblProductName->SetFont(aboutFont());
    textSizer->Add(lblProductName, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    const char* version = "1.3.0.1 Tovik ARM";
    // The version text is converted with the local character set, not as UTF-8.
    lblVersion = new wxStaticText(pnlAboutText, wxID_ANY, wxString(version, wxConvLocal), wxDefaultPosition,
                                  wxDefaultSize, 0);
    lblVersion->Wrap(-1);
    lblVersion->SetFont(aboutFont());
    textSizer->Add(lblVersion, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    pnlAboutText->SetSizer(textSizer);
    pnlAboutText->Layout();
    textSizer->Fit(pnlAboutText);

    // Neither pane exists for the user until this split.
    m_splitter3->SplitHorizontally(pnlAboutPicture, pnlAboutText, 0);
    frameSizer->Add(m_splitter3, 1, wxEXPAND, 5);
    SetSizer(frameSizer);
    Layout();
    Centre(wxBOTH);
    // The handler is bound last, after every window it measures has been created.
    Bind(wxEVT_SHOW, &AboutFrame::keepRoomForTexts, this);
}

void AboutFrame::keepRoomForTexts(wxShowEvent& event) {
    // Skip lets the show event go on to the frame's default handling; the resizing below only adds
    // to it.
    event.Skip();
    // Hiding never narrows the window.
    if (!event.IsShown()) return;
    // GTK measures a label in its own font only once the window is shown;
    // from then on the window is never narrower than the product name and
    // version need, however narrow the scanner's picture.
    for (wxWindow* window : {static_cast<wxWindow*>(lblProductName), static_cast<wxWindow*>(lblVersion),
                             static_cast<wxWindow*>(pnlAboutText), static_cast<wxWindow*>(m_splitter3),
                             static_cast<wxWindow*>(this)}) {
        // Each cached best size is dropped, from the labels up to the frame, so the size measured
        // next uses the font as it is now drawn.
        window->InvalidateBestSize();
    }
    pnlAboutText->Layout();
    const int width = GetBestSize().x;
    // The best width becomes the minimum width, and the minimum height is kept. For example, a
    // best width of 520 in a 400-wide window sets the minimum to 520.
    SetSizeHints(wxSize(width, GetMinSize().y), wxDefaultSize);
    // That window is widened to 520 at its current height; a window already wider keeps its width.
    if (GetSize().x < width) SetSize(width, GetSize().y);
    Layout();
}

void AboutFrame::m_splitter3OnIdle(wxIdleEvent&) {
    // Placing the sash only once, followed by Disconnect, keeps later idle events from moving the
    // sash again.
    m_splitter3->SetSashPosition(0, true);
    m_splitter3->Disconnect(wxEVT_IDLE, wxIdleEventHandler(AboutFrame::m_splitter3OnIdle), nullptr, this);
}
