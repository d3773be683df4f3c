// Joining the staged PDF pages into one file, and keeping the pages when
// that file cannot be made.
#include "VELDOMain.h"

#include "scanner/FileNames.h"
#include "scanner/OutputFiles.h"
#include "scanner/ReportBoxes.h"
#include "scanner/ReportTexts.h"
#include "scanner/ScannerGlobals.h"
#include "settings/FileWrites.h"
#include "settings/LangText.h"
#include "settings/SettingsGlobals.h"
#include "settings/TextConv.h"
#include "ui/MessageBox.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

int stagedCount() {
    return std::clamp(i_pdfindex, 0, kMaxStagedPdfPages);
}

// The reason the merged file was not made, for the failure box.
wxString mergeFailureReason(const output::MergeFailure& failure) {
    if (failure.kind == output::MergeFailure::Kind::PageUnreadable) {
        return ss_pdf_page_unreadable + fromLocale(s_pdfpagename[failure.page] + ".pdf") + " (" +
               wxString::FromUTF8(failure.libraryText) + ")";
    }
    if (failure.error != 0) {
        return fromLocale(std::strerror(failure.error));
    }
    return wxString::FromUTF8(failure.libraryText);
}

}  // namespace

void VELDOFrame::mergepdf() {
    if (i_pdfindex <= 0) {
        return;
    }
    // The question shows the whole path, the rename stays in the output
    // folder. `name` is the merged file's own: without folder and ".pdf".
    const std::size_t start = s_mergepdffilename.rfind('/') + 1;  // 0 when there is none
    std::string name = s_mergepdffilename.substr(start);
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".pdf") == 0) {
        name.erase(name.size() - 4);
    }
    const Settled settled = settleExistingTarget(s_mergepdffilename, name, "pdf", true);

    // Written beside its place and renamed there once complete: after "Yes"
    // the old file stays whole until the new one is.
    const std::vector<std::string> pages(s_pdffile, s_pdffile + stagedCount());
    output::PendingFile merged;
    output::MergeFailure failure;
    int error = merged.create(output::folderOf(s_mergepdffilename));
    if (error == 0) {
        failure = output::mergePdfFiles(pages, merged);
    }
    if (error == 0 && !failure) {
        error = merged.finish();
        if (error == 0) {
            error = placeSettled(merged.path(), s_mergepdffilename, name, "pdf", true, settled,
                                 files::ordinaryFileMode());
        }
        if (error == 0) {
            merged.keep();
            return;
        }
    }
    if (!failure) {
        failure.kind = output::MergeFailure::Kind::NotWritten;
        failure.error = error;
    }

    // No merged file: the staged pages are the only copies. They are stored
    // as single pages would have been.
    ShowMessage(ss_merge_failed + fromLocale(s_mergepdffilename) + "\n" + mergeFailureReason(failure) + "\n" +
                    ss_pages_stored_singly,
                ss_error, wxOK | wxICON_ERROR);
    // Those that cannot be stored either are left where they are, named in
    // the box, and no longer staged: the next run's merge holds its own
    // pages only.
    storeStagedPagesOrNameThem();
}

void VELDOFrame::freePDFmem() {
    const int staged = stagedCount();
    for (int i = 0; i < staged; ++i) {
        // One already gone does not keep the others.
        std::remove(s_pdffile[i].c_str());
    }
    i_pdfindex = 0;
}

VELDOFrame::StoredPages VELDOFrame::storeStagedPages() {
    StoredPages stored;
    const int staged = stagedCount();
    int kept = 0;
    for (int i = 0; i < staged; ++i) {
        std::string name = s_pdfpagename[i];
        std::string target = output::targetPath(g_filelocation, name, "pdf");
        const Settled settled = settleExistingTarget(target, name, "pdf", false);
        const int error =
            placeSettled(s_pdffile[i], target, name, "pdf", false, settled, files::ordinaryFileMode());
        if (error == 0) {
            continue;
        }
        if (stored.left.empty()) {
            stored.firstTarget = target;
            stored.firstError = error;
        }
        stored.left.push_back(s_pdffile[i]);
        s_pdffile[kept] = s_pdffile[i];
        s_pdfpagename[kept] = s_pdfpagename[i];
        ++kept;
    }
    i_pdfindex = kept;
    return stored;
}

void VELDOFrame::storeStagedPagesOrNameThem() {
    if (stagedCount() == 0) {
        return;
    }
    const StoredPages stored = storeStagedPages();
    if (stored.left.empty()) {
        return;
    }
    // Their only copies: never removed, and no longer counted as staged.
    i_pdfindex = 0;
    wxString text = fileNotWritten(stored.firstTarget, stored.firstError) + "\n" + ss_pages_left_in;
    for (const std::string& path : stored.left) {
        text << "\n" << fromLocale(path);
    }
    ShowMessage(text, ss_error, wxOK | wxICON_ERROR);
}

void VELDOFrame::storeStagedPagesBeforeExit() {
    storeStagedPagesOrNameThem();
}
