// Deleting pages on the scanner: one page by its number, or every page of
// the finished scan.
#include "VELDOMain.h"

#include "scanner/ReportBoxes.h"
#include "scanner/Request.h"
#include "scanner/ScannerGlobals.h"
#include "settings/LangText.h"
#include "ui/CloseRequests.h"
#include "ui/MessageBox.h"

#include <vector>

namespace {

// One DELETE of a page URL; a transport failure is shown here.
scanner::Response deletePage(const std::string& url) {
    scanner::Request request;
    request.method = scanner::Method::Delete;
    request.url = url;
    request.sink = scanner::Sink::Discard;
    scanner::Response response = scanner::perform(request);
    if (response.transportFailed()) {
        showTransportFailure(response, ss_error);
    }
    return response;
}

// "Unable to Delete the image" with the page numbers right after it.
wxString unableToDelete(const std::vector<int>& pages) {
    wxString text = ss_unable_to_delete_image;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        text << (i == 0 ? "" : ", ") << pages[i];
    }
    return text;
}

}  // namespace

bool VELDOFrame::Deloneimage(int&, std::string& imageUrl) {
    const scanner::Response response = deletePage(imageUrl);
    return !response.transportFailed() && response.status == 200;
}

void VELDOFrame::On_Delete1Image_Click(wxCommandEvent&) {
    if (!GetScanStatus()) {
        return;
    }
    // Sent for any number the field holds: the scanner knows its pages.
    int page = static_cast<int>(spDelete1Image->GetValue());
    std::string url = scanner::pageUrl(s_ipaddress, page, mtxtSSessionId->GetValue());
    // These two boxes keep their English captions in every language.
    if (Deloneimage(page, url)) {
        ShowMessage(ss_image_deleted, "Information", wxOK | wxICON_INFORMATION);
    } else {
        ShowMessage(unableToDelete({page}), "Error", wxOK | wxICON_ERROR);
    }
}

void VELDOFrame::On_DeleteallImage_Click(wxCommandEvent&) {
    DeleteallImage();
}

void VELDOFrame::DeleteallImage() {
    // A close asked for meanwhile waits for the page in hand.
    const closerequests::Hold running;
    if (!GetScanStatus()) {
        return;
    }
    if (g_state != s_donescanning) {
        // Pages of an unfinished scan are left alone.
        showScanNotFinished(g_state, g_imagescanned);
        return;
    }

    std::vector<int> kept;
    // The status timer may change the count while a box of this loop is
    // open, so the bound is read again before every page.
    for (g_lastimagecount = 1; g_lastimagecount <= g_imagescanned; ++g_lastimagecount) {
        // The operator is closing: the pages left stay on the scanner.
        if (closerequests::closeWaiting()) {
            return;
        }
        const scanner::Response response =
            deletePage(scanner::pageUrl(s_ipaddress, g_lastimagecount, mtxtSSessionId->GetValue()));
        // A page the scanner no longer holds is as good as deleted.
        const bool gone = !response.transportFailed() &&
                          (response.status == 200 || response.status == 404 || response.status == 420);
        if (!gone) {
            kept.push_back(g_lastimagecount);
        }
    }

    if (!kept.empty()) {
        // Some pages are still there: Get All Image must still be able to
        // fetch them, whatever an earlier pass found.
        b_allimagedelete = false;
        ShowMessage(unableToDelete(kept), "Error", wxOK | wxICON_ERROR);
        return;
    }
    ShowMessage(ss_image_deleted, "Information", wxOK | wxICON_INFORMATION);
    b_allimagedelete = true;
}
