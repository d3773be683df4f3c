// Joining the staged PDF pages into one file.
#include "VELDOMain.h"

#include "scanner/FileNames.h"
#include "scanner/OutputFiles.h"
#include "scanner/ScannerGlobals.h"
#include "settings/LangText.h"
#include "ui/MessageBox.h"

#include <algorithm>
#include <cstdio>
#include <vector>

void VELDOFrame::mergepdf() {
    if (i_pdfindex <= 0) {
        return;
    }
    // The question shows the whole path, the rename stays in the output folder.
    if (!settleExistingTarget(s_mergepdffilename, std::string(), "pdf", true)) {
        return;
    }
    if (pathExists(s_mergepdffilename)) {
        std::remove(s_mergepdffilename.c_str());
    }
    const int staged = std::min(i_pdfindex, kMaxStagedPdfPages);
    const std::vector<std::string> pages(s_pdffile, s_pdffile + staged);
    const std::string error = output::mergePdfFiles(pages, s_mergepdffilename);
    if (!error.empty()) {
        ShowMessage(wxString::FromUTF8(error), ss_error, wxOK | wxICON_ERROR);
    }
}

void VELDOFrame::freePDFmem() {
    const int staged = std::clamp(i_pdfindex, 0, kMaxStagedPdfPages);
    for (int i = 0; i < staged; ++i) {
        // One already gone does not keep the others.
        std::remove(s_pdffile[i].c_str());
    }
    i_pdfindex = 0;
}
