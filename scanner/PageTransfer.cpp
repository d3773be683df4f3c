// Fetching the scanned pages into the output folder.
#include "VELDOMain.h"

#include "scanner/FileNames.h"
#include "scanner/OutputFiles.h"
#include "scanner/Reports.h"
#include "scanner/Request.h"
#include "scanner/ScannerGlobals.h"
#include "settings/LangText.h"
#include "settings/SettingsGlobals.h"
#include "settings/TextConv.h"
#include "ui/MessageBox.h"
#include "ui/forms/DiagFileName.h"

#include <cerrno>
#include <climits>
#include <cstdio>

namespace {

// Keeps a received PDF page for the merge after the last page.
void stageForMerge(const std::string& pagePath) {
    std::string staged;
    if (const int error = output::stagePdfPage(pagePath, s_tmppath, staged)) {
        showSystemError(error);
        return;
    }
    if (i_pdfindex == 0) {
        s_mergepdffilename = output::targetPath(g_filelocation, s_gfilename, "pdf");
    }
    s_pdffile[i_pdfindex++] = staged;
    b_mergefile = true;
}

}  // namespace

bool VELDOFrame::settleExistingTarget(std::string& path, std::string name, const std::string& extension,
                                      bool showFullPath) {
    while (pathExists(path)) {
        const std::string shown = showFullPath ? path : name + "." + extension;
        if (ShowMessage(fromLocale(shown) + ss_file_exists, ss_info, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) ==
            wxYES) {
            return true;
        }
        // The same English title and label in every language.
        DiagFileName dialog(this, -1, "New Filename", wxDefaultPosition, wxSize(435, 149), wxDEFAULT_DIALOG_STYLE);
        if (dialog.ShowModal() != wxID_OK) {
            return false;
        }
        name = toLocale(dialog.mtxtNewFilename->GetValue());
        path = output::targetPath(g_filelocation, name, extension);
    }
    return true;
}

void VELDOFrame::Getoneimage(int&, std::string& imageUrl) {
    // A private file rather than a fixed name in a shared folder, where a
    // planted link could redirect the write. It goes on every outcome.
    output::TemporaryPage page;
    if (const int error = page.create(s_tmppath)) {
        showSystemError(error);
        return;
    }

    scanner::Request request;
    request.url = imageUrl;
    request.sink = scanner::Sink::File;
    request.file = page.file();
    const scanner::Response response = scanner::perform(request);
    if (response.transportFailed()) {
        showTransportFailure(response, ss_error);
        return;
    }
    if (response.status == 404) {
        return;  // skipped silently
    }
    if (response.status != 200) {
        displayhttpcode(response.status);
        return;
    }
    if (const int error = page.close()) {
        showSystemError(error);
        return;
    }

    const std::string extension = output::extensionFromContentType(response.contentType);
    b_mergefile = false;
    if (extension == "pdf" && chkMergePDF->IsChecked() && i_pdfindex < kMaxStagedPdfPages) {
        stageForMerge(page.path());
        return;
    }

    std::string target = output::targetPath(g_filelocation, s_gfilename, extension);
    if (!settleExistingTarget(target, s_gfilename, extension, false)) {
        return;
    }
    if (pathExists(target) && std::remove(target.c_str()) != 0) {
        showSystemError(errno);
        return;
    }
    if (const int error = output::copyToNewFile(page.path(), target)) {
        showSystemError(error);
    }
}

void VELDOFrame::On_GetAllImage_Click(wxCommandEvent&) {
    if (!GetScanStatus() || !checklocation() || !CheckFilenameFormat()) {
        return;
    }
    if (b_allimagedelete) {
        ShowMessage(ss_image_deleted, ss_information, wxOK | wxICON_INFORMATION);
        return;
    }
    if (g_state != s_donescanning) {
        if (g_imagescanned != 0) {
            ShowMessage(fromLocale(g_state), ss_info, wxOK | wxICON_EXCLAMATION);
        } else {
            ShowMessage(ss_no_image_scanned, ss_exclamation, wxOK | wxICON_EXCLAMATION);
        }
        b_scanned = false;
        return;
    }

    // The bound is read again every pass: the status timer may change it
    // while a box of this loop is open.
    for (g_lastimagecount = 1; g_lastimagecount <= g_imagescanned; ++g_lastimagecount) {
        std::string url = scanner::sessionUrl(s_ipaddress, scanner::imagePath(g_lastimagecount),
                                              mtxtSSessionId->GetValue());
        if (!checkseqno()) {
            return;
        }
        if (g_sessimagecount == 0) {
            g_sessimagecount = 1;
        }
        buildfilename(g_sessimagecount);
        Getoneimage(g_sessimagecount, url);

        // The number advances whether or not the page was stored. At the
        // top of the range the field shows the next number, which the next
        // sequence check refuses, instead of wrapping around.
        const long long next = static_cast<long long>(g_sessimagecount) + 1;
        if (next <= INT_MAX) {
            g_sessimagecount = static_cast<int>(next);
        }
        mtxtsqno->SetValue(fromLocale(output::sequenceText(next, i_seqlength)));
    }

    if (chkMergePDF->IsChecked() && g_scanneroutputformat == "PDF") {
        mergepdf();
        freePDFmem();
    }
    ShowMessage(ss_finished_getting_image, ss_information, wxOK | wxICON_INFORMATION);
    b_scanned = false;
}
