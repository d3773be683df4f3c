/*
 * Builds a centred frame whose vertical sizer holds one initially empty static bitmap with a
 * 5-pixel border, and binds the close event to its handler for the frame's lifetime.
 */
#include "ui/forms/ImgFrame.h"

#include <wx/sizer.h>

ImgFrame::ImgFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                   const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style) {
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Starts with no image, so the frame shows nothing until a caller sets a bitmap on this
    // control.
    bmpImgViewer = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxDefaultSize, 0);
    sizer->Add(bmpImgViewer, 0, wxALL, 5);
    SetSizer(sizer);
    Layout();
    Centre(wxBOTH);

    Connect(wxEVT_CLOSE_WINDOW, wxCloseEventHandler(ImgFrame::On_imgviewer_close));
}

ImgFrame::~ImgFrame() {
    Disconnect(wxEVT_CLOSE_WINDOW, wxCloseEventHandler(ImgFrame::On_imgviewer_close));
}
