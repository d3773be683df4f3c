// Fetching the scanned pages into the output folder.
#include "VELDOMain.h"

#include "scanner/Choices.h"
#include "scanner/FileNames.h"
#include "scanner/OutputFiles.h"
#include "scanner/ReportBoxes.h"
#include "scanner/Request.h"
#include "scanner/ScannerGlobals.h"
#include "settings/FileWrites.h"
#include "settings/LangText.h"
#include "settings/SettingsGlobals.h"
#include "settings/TextConv.h"
#include "ui/CloseRequests.h"
#include "ui/MessageBox.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

// Staged pages are PDF files by their names too, so that a viewer opens
// one the operator finds left there.
const char* const kStagedSuffix = ".pdf";

// Keeps a received PDF page for the merge after the last page. A page that
// was received elsewhere is moved beside the other staged pages. 0, or the
// errno value of why it cannot be kept there.
int stageForMerge(output::PendingFile& page) {
    std::string staged = page.path();
    if (output::folderOf(staged) != s_tmppath) {
        int fd = -1;
        int error = output::makePrivateFile(s_tmppath, "tessalyscan-", kStagedSuffix, staged, fd);
        if (error == 0) {
            ::close(fd);
            error = output::placeFile(page.path(), staged, output::Placement::Replace, 0600);
            if (error != 0) ::unlink(staged.c_str());
        }
        if (error != 0) {
            return error;
        }
    }
    page.keep();
    if (i_pdfindex == 0) {
        s_mergepdffilename = output::targetPath(g_filelocation, s_gfilename, "pdf");
    }
    s_pdfpagename[i_pdfindex] = s_gfilename;
    s_pdffile[i_pdfindex++] = staged;
    b_mergefile = true;
    return 0;
}

}  // namespace

void VELDOFrame::Getoneimage(int&, std::string& imageUrl) {
    // Each page is received into a private file in the folder where it will
    // most likely stay, and then put in place by a rename: a page to merge
    // beside the staged pages, any other in the output folder. The place
    // shows the old file or the whole new one, never a part. Where it is
    // received is only a guess from the output type last read; whether it is
    // staged is decided below by what the page is.
    const bool staging = chkMergePDF->IsChecked() && i_pdfindex < kMaxStagedPdfPages &&
                         g_scanneroutputformat == OutputChoice::type(OutputChoice::kPdf);
    output::PendingFile page;
    // Why a PDF page meant for the merge could not be kept for it; such a
    // page is received and stored in the output folder instead.
    int notStaged = staging ? page.create(s_tmppath, kStagedSuffix) : 0;
    const std::string folder = staging && notStaged == 0 ? s_tmppath : g_filelocation + "/";
    if (!staging || notStaged != 0) {
        if (const int error = page.create(folder)) {
            showFileNotWritten(folder + s_gfilename, error);
            return;
        }
    }

    scanner::Request request;
    request.url = imageUrl;
    request.sink = scanner::Sink::File;
    request.file = page.stream();
    const scanner::Response response = scanner::perform(request);
    const std::string extension = output::extensionFromContentType(response.contentType);
    if (response.transportFailed()) {
        // A write that failed ends the transfer too; its reason is the one.
        if (page.failure() != 0) {
            showFileNotWritten(folder + s_gfilename + "." + extension, page.failure());
        } else {
            showTransportFailure(response, ss_error);
        }
        return;
    }
    if (response.status == 404) {
        return;  // skipped silently
    }
    if (response.status != 200) {
        displayhttpcode(response.status);
        return;
    }
    if (const int error = page.finish()) {
        showFileNotWritten(folder + s_gfilename + "." + extension, error);
        return;
    }

    b_mergefile = false;
    // Every PDF page is staged while "Merge PDF" is on, and the run merges
    // whatever it staged: both follow the pages themselves, not the output
    // type last read, which may be stale.
    const bool forMerge = extension == "pdf" && chkMergePDF->IsChecked() && i_pdfindex < kMaxStagedPdfPages;
    if (forMerge && notStaged == 0) {
        notStaged = stageForMerge(page);
        if (notStaged == 0) {
            return;
        }
    }

    std::string target = output::targetPath(g_filelocation, s_gfilename, extension);
    std::string name = s_gfilename;
    const Settled settled = settleExistingTarget(target, name, extension, false);
    const int error = placeSettled(page.path(), target, name, extension, false, settled, files::ordinaryFileMode());
    if (error == 0) {
        page.keep();
        if (forMerge) {
            // Told only once it is true: the page is in the output folder, on its own.
            ShowMessage(ss_page_not_staged + fromLocale(s_tmppath) + "\n" + fromLocale(std::strerror(notStaged)) +
                            "\n" + ss_page_stored_instead + fromLocale(target),
                        ss_exclamation, wxOK | wxICON_EXCLAMATION);
        }
    } else {
        showFileNotWritten(target, error);
    }
}

void VELDOFrame::mergeStagedPages() {
    // A run ends with nothing staged: every merge holds one run's pages.
    if (i_pdfindex > 0) {
        mergepdf();
        freePDFmem();
    }
}

void VELDOFrame::On_GetAllImage_Click(wxCommandEvent&) {
    // A close asked for meanwhile waits for the page in hand.
    const closerequests::Hold running;
    if (!GetScanStatus() || !checklocation() || !CheckFilenameFormat()) {
        return;
    }
    if (b_allimagedelete) {
        ShowMessage(ss_image_deleted, ss_information, wxOK | wxICON_INFORMATION);
        return;
    }
    if (g_state != s_donescanning) {
        showScanNotFinished(g_state, g_imagescanned);
        b_scanned = false;
        return;
    }

    // The bound is read again every pass: the status timer may change it
    // while a box of this loop is open.
    for (g_lastimagecount = 1; g_lastimagecount <= g_imagescanned; ++g_lastimagecount) {
        // The operator is closing: the pages not fetched yet stay on the
        // scanner, and those fetched are merged as at the end of a run.
        if (closerequests::closeWaiting()) {
            mergeStagedPages();
            return;
        }
        std::string url = scanner::pageUrl(s_ipaddress, g_lastimagecount, mtxtSSessionId->GetValue());
        if (!checkseqno()) {
            // The pages fetched so far are merged all the same, so that none
            // waits for another run's merge.
            mergeStagedPages();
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
        mtxtsqno->SetValue(fromLocale(padSequenceNumber(next, i_seqlength)));
    }

    mergeStagedPages();
    ShowMessage(ss_finished_getting_image, ss_information, wxOK | wxICON_INFORMATION);
    b_scanned = false;
}
