// The About window and the two scanner-address fields.
#include "ui/AboutAndAddress.h"

#include "VELDOMain.h"
#include "scanner/PageDecode.h"
#include "scanner/Request.h"
#include "scanner/ScannerGlobals.h"
#include "settings/LangText.h"
#include "ui/MessageBox.h"

#include <wx/bitmap.h>

wxWeakRef<AboutFrame> aframe;
int g_aboutwinid = 0;

void VELDOFrame::OnMyAboutClick(wxCommandEvent&) {
    Resetbtnimage();

    // Whatever the address holds, even nothing: an unusable address fails
    // as a transport error like an unreachable scanner.
    ImageBuffer picture;
    scanner::Request request;
    request.url = scanner::scannerUrl(s_ipaddress, s_configimageurl);
    request.followRedirects = true;
    request.sink = scanner::Sink::Memory;
    request.memory = &picture;
    const scanner::Response response = scanner::perform(request);
    if (response.transportFailed()) {
        ShowMessage(ss_pls_conn_scanner, ss_error, wxOK | wxICON_ERROR);
        return;
    }
    if (response.status != 200) {
        displayhttpcode(response.status);
        return;
    }

    wxImage image;
    if (!pageimage::decode(picture.data, picture.size, wxBITMAP_TYPE_ANY, image)) {
        ShowMessage(ss_failed_load_image, ss_error, wxOK | wxICON_ERROR);
        return;
    }
    const int w = image.GetWidth();
    const int h = image.GetHeight();

    // A window already closed but not yet deleted counts as gone.
    if (!aframe || aframe->IsBeingDeleted()) {
        aframe = new AboutFrame(nullptr, wxID_ANY, "Tessaly", wxDefaultPosition, wxSize(400, 800),
                                wxCAPTION | wxTAB_TRAVERSAL | wxSTAY_ON_TOP | wxCLOSE_BOX);
        aframe->SetSize(w, h);
        aframe->Move(300, 300);
        aframe->Show();
        g_aboutwinid = aframe->GetId();
    } else {
        // The open window is updated in place and keeps its position.
        aframe->SetSize(w, h);
    }
    aframe->bmpAboutPicture->SetBitmap(wxBitmap(image));
    aframe->pnlAboutPicture->Layout();
}

// The two fields are kept in step only here; no request follows and the
// address of the requests is not touched.
void VELDOFrame::On_SIPAdd_Enter(wxCommandEvent&) {
    CIpAdd->ChangeValue(SIPAdd->GetValue());
}

void VELDOFrame::On_CIpAdd_Enter(wxCommandEvent&) {
    SIPAdd->ChangeValue(CIpAdd->GetValue());
}
