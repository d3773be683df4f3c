// The page viewer: a frame with one picture control, filled by its caller.
#pragma once

#include <wx/frame.h>
#include <wx/statbmp.h>

class ImgFrame : public wxFrame {
public:
    ImgFrame(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = "ImageViewer",
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(900, 1200),
             long style = wxCAPTION | wxTAB_TRAVERSAL | wxSTAY_ON_TOP | wxCLOSE_BOX);
    ~ImgFrame() override;

    wxStaticBitmap* bmpImgViewer;

protected:
    // Lets the close go on, so closing the viewer destroys it.
    virtual void On_imgviewer_close(wxCloseEvent& event) { event.Skip(); }
};
