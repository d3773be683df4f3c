// Left menu and page switching: the menu buttons select the notebook's
// pages, and the button of the page on show wears its highlighted picture.
#include "VELDOMain.h"

#include "ui/Controls.h"
#include "ui/Pages.h"

#include <iterator>

namespace {

// Only the normal-state picture changes; the pressed, focused and mouse-over
// pictures stay as the language switch set them.
void showNormalPicture(wxBitmapButton* button, const wxBitmap& picture) {
    button->SetBitmapLabel(picture);
    button->SetBitmapPosition(wxLEFT);
}

}  // namespace

void VELDOFrame::Resetbtnimage() {
    showNormalPicture(bpMyScan, bmpScan);
    showNormalPicture(bpMyConnection, bmpConnection);
    showNormalPicture(bpMyLog, bmpLog);
    showNormalPicture(bpMyOutput, bmpOutput);
    showNormalPicture(bpMyProfile, bmpProfile);
    showNormalPicture(bpMyAbout, bmpAbout);
}

// Each handler clears the highlight first: when its page is already on show
// no page-changed event follows, and the menu then shows no highlight.
void VELDOFrame::OnMyScanClick(wxCommandEvent&) {
    Resetbtnimage();
    NBMain->SetSelection(kScanPage);
}

void VELDOFrame::OnMyConnectionClick(wxCommandEvent&) {
    Resetbtnimage();
    NBMain->SetSelection(kConnectionPage);
}

void VELDOFrame::OnMyProfileClick(wxCommandEvent&) {
    Resetbtnimage();
    NBMain->SetSelection(kProfilePage);
}

void VELDOFrame::OnMyOutputClick(wxCommandEvent&) {
    Resetbtnimage();
    NBMain->SetSelection(kOutputPage);
}

// The Log button, whatever the handler's name says.
void VELDOFrame::OnMyLangClick(wxCommandEvent&) {
    Resetbtnimage();
    NBMain->SetSelection(kLogPage);
}

void VELDOFrame::OnNBPageChanged(wxBookCtrlEvent& event) {
    Resetbtnimage();

    // Indexed by page.
    const struct {
        wxBitmapButton* button;
        const wxBitmap* highlighted;
    } highlights[] = {
        {bpMyScan, &bmpScanPress},     {bpMyConnection, &bmpConnectionPress}, {bpMyProfile, &bmpProfilePress},
        {bpMyOutput, &bmpOutputPress}, {bpMyLog, &bmpLogPress},
    };

    const int page = event.GetSelection();
    if (page < 0 || page >= static_cast<int>(std::size(highlights))) {
        return;
    }
    relayout(NBMain->GetPage(page));
    showNormalPicture(highlights[page].button, *highlights[page].highlighted);
    if (page == kProfilePage) {
        // Brings the page's dependent controls back in line with its choices.
        HideShowControl();
    }
}
