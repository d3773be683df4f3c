// Viewing one scanned page: fetched into memory, decoded, scaled by its
// resolution and shown in the viewer window. Nothing is written to disk and
// the page stays on the scanner.
#include "VELDOMain.h"

#include "scanner/PageDecode.h"
#include "scanner/PictureChecks.h"
#include "scanner/ReportBoxes.h"
#include "scanner/Request.h"
#include "scanner/ScannerGlobals.h"
#include "settings/LangText.h"
#include "ui/MessageBox.h"
#include "ui/forms/ImgFrame.h"

#include <wx/image.h>
#include <wx/weakref.h>

namespace {

// The viewer made last. A weak reference rather than a window id: ids of
// destroyed windows are handed out again, and the reference empties itself
// when the operator closes the viewer, so a closed viewer is never reused.
wxWeakRef<ImgFrame> frame;

ImgFrame* liveViewer() {
    ImgFrame* viewer = frame.get();
    // A closed viewer lingers until the next idle time; it is gone already.
    return viewer != nullptr && !viewer->IsBeingDeleted() ? viewer : nullptr;
}

}  // namespace

void VELDOFrame::On_Get1Image_Click(wxCommandEvent&) {
    if (!GetScanStatus()) {
        return;
    }
    if (spGet1Image->GetValue() > g_imagescanned) {
        return;
    }
    // The viewer writes no file, but like the transfer it wants a pattern.
    if (!CheckFilenameFormat()) {
        return;
    }
    int page = static_cast<int>(spGet1Image->GetValue());
    std::string url = scanner::pageUrl(s_ipaddress, page, mtxtSSessionId->GetValue());
    Getoneimageview(page, url);
}

void VELDOFrame::Getoneimageview(int&, std::string& imageUrl) {
    ImageBuffer bytes;
    scanner::Request request;
    request.url = imageUrl;
    request.followRedirects = true;
    request.sink = scanner::Sink::Memory;
    request.memory = &bytes;
    const scanner::Response response = scanner::perform(request);
    if (!answered200(response, ss_error)) {
        return;
    }

    const std::string subtype = pageimage::contentSubtype(response.contentType);
    if (pageimage::isPdf(subtype)) {
        ShowMessage(ss_pdf_file, ss_error, wxOK | wxICON_ERROR);
        return;
    }

    wxImage picture;
    if (!pageimage::decode(bytes.data, bytes.size, pageimage::decoderFor(subtype), picture)) {
        ShowMessage(ss_failed_load_image, ss_error, wxOK | wxICON_ERROR);
        return;
    }

    // 0 when the page carries no resolution.
    const int resolution = picture.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONX);
    const int unit = picture.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONUNIT);
    const wxSize shown = pageimage::shownSize(picture.GetSize(), pageimage::scaleDivisor(resolution, unit));

    ImgFrame* viewer = liveViewer();
    if (viewer != nullptr) {
        // Left where the operator put it.
        viewer->SetSize(shown);
    } else {
        viewer = new ImgFrame(nullptr, wxID_ANY, "ImageViewer", wxDefaultPosition, wxSize(900, 1200),
                              wxCAPTION | wxTAB_TRAVERSAL | wxSTAY_ON_TOP | wxCLOSE_BOX);
        frame = viewer;
        viewer->SetSize(shown);
        viewer->Move(450, 300);
        viewer->Show();
    }
    picture.Rescale(shown.GetWidth(), shown.GetHeight(), wxIMAGE_QUALITY_NORMAL);
    viewer->bmpImgViewer->SetBitmap(wxBitmap(picture));
    viewer->Layout();
}
