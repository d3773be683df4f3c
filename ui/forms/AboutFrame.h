// The About window: the scanner's picture above, the maker's logo and the
// product name and version below. The caller sets the picture.
#pragma once

#include <wx/bmpbuttn.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

class AboutFrame : public wxFrame {
public:
    AboutFrame(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = "Tessaly",
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 800),
               long style = wxCAPTION | wxTAB_TRAVERSAL | wxSTAY_ON_TOP | wxCLOSE_BOX);

    wxSplitterWindow* m_splitter3;
    wxPanel* pnlAboutPicture;
    wxPanel* pnlAboutText;
    wxBitmapButton* bpLogo;
    wxStaticText* lblProductName;
    wxStaticText* lblVersion;
    wxStaticBitmap* bmpAboutPicture;

    // Places the sash once, at the first idle event, then unbinds itself.
    void m_splitter3OnIdle(wxIdleEvent& event);

private:
    void keepRoomForTexts(wxShowEvent& event);
};
