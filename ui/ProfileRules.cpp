// The Profile page's show, hide, enable and refusal rules. They act on the
// controls only: nothing is sent and nothing is saved here.
#include "VELDOMain.h"

#include "scanner/Choices.h"
#include "scanner/ScannerGlobals.h"
#include "settings/LangText.h"
#include "settings/ProfileGlobals.h"
#include "ui/Controls.h"
#include "ui/MessageBox.h"

#include <initializer_list>

namespace {

void showAll(std::initializer_list<wxWindow*> windows, bool show) {
    for (wxWindow* window : windows) {
        window->Show(show);
    }
}

// The advanced automatic mode of `mode` uses the aggressiveness pair, and the
// single-page colour PDF output refuses it: an operator's choice of it goes
// back to the profile's stored mode, or to None when the stored mode is the
// refused one itself (else the refusal would keep what it refuses).
void advancedModeRule(wxChoice* mode, wxWindow* label, wxWindow* slider, bool pdfOutput, int storedMode,
                      bool showRefusal) {
    if (mode->GetSelection() != AdvancedModeChoice::kAdvanced) {
        showAll({label, slider}, false);
        return;
    }
    showAll({label, slider}, true);
    if (!pdfOutput) {
        return;
    }
    if (showRefusal) {
        ShowMessage(ss_not_allow_setting, ss_error, wxOK | wxICON_ERROR);
        selectChoice(mode, storedMode == AdvancedModeChoice::kAdvanced ? AdvancedModeChoice::kNone : storedMode);
    }
    showAll({label, slider}, false);
}

}  // namespace

void VELDOFrame::OFCheck(bool) {
    const bool pdfOutput = pdOutputFormat->GetSelection() == OutputChoice::kPdf;
    lockChoicesForPdf(pdColor, pdBlankPage, pdfOutput);
    // Delete One Image follows only when the scanner's type matches.
    if (pdfOutput) {
        if (b_connected && g_scanneroutputformat == OutputChoice::type(OutputChoice::kPdf)) {
            bpDelete1Image->Enable(false);
        }
    } else {
        if (b_connected && g_scanneroutputformat == OutputChoice::type(OutputChoice::kImages)) {
            bpDelete1Image->Enable(true);
        }
    }
}

void VELDOFrame::BSCheck(bool showRefusal) {
    advancedModeRule(pdBS, lblBSAgg, slBSAgg, pdOutputFormat->GetSelection() == OutputChoice::kPdf, g_backgroundsmoothing,
                     showRefusal);
}

void VELDOFrame::FBCheck(bool showRefusal) {
    advancedModeRule(pdFB, lblFBAgg, slFBAgg, pdOutputFormat->GetSelection() == OutputChoice::kPdf, g_foregroundboldness,
                     showRefusal);
}

void VELDOFrame::CDOCheck(bool) {
    const int dropOut = pdCDO->GetSelection();
    if (dropOut == DropOutChoice::kPredominant || dropOut == DropOutChoice::kMultiple) {
        lblCDOAgg->Show(true);
        lblCDOAgg->Enable(true);
        slCDOAgg->Show(true);
        slCDOAgg->Enable(true);
    } else {
        showAll({lblCDOAgg, slCDOAgg}, false);
    }
}

void VELDOFrame::CBMCheck(bool showRefusal) {
    advancedModeRule(pdBalMode, lblBalAgg, slBalAgg, pdOutputFormat->GetSelection() == OutputChoice::kPdf,
                     g_colorbalancemode, showRefusal);
    // With the mode as the refusal may have left it.
    showAll({lblBalRed, slBalRed, lblBalBlue, slBalBlue, lblBalGreen, slBalGreen},
            pdBalMode->GetSelection() == BalanceChoice::kManual);
}

void VELDOFrame::HideShowControl() {
    OFCheck(false);
    BSCheck(false);
    FBCheck(false);
    CDOCheck(false);
    CBMCheck(false);
}

void VELDOFrame::On_pdOutputFormat_Change(wxCommandEvent&) {
    if (b_scanned) {
        const int answer = ShowMessage(ss_ConfirmDeleteimg, ss_info, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        if (answer == wxYES) {
            DeleteallImage();
        } else {
            // Back to the item shown before the change: there are two.
            pdOutputFormat->SetSelection(pdOutputFormat->GetSelection() == OutputChoice::kImages ? OutputChoice::kPdf
                                                                                        : OutputChoice::kImages);
        }
    }

    const bool pdfOutput = pdOutputFormat->GetSelection() == OutputChoice::kPdf;
    if (pdfOutput) {
        if (pdBS->GetSelection() == AdvancedModeChoice::kAdvanced) {
            selectChoice(pdBS, AdvancedModeChoice::kNone);
            showAll({lblBSAgg, slBSAgg}, false);
        }
        if (pdFB->GetSelection() == AdvancedModeChoice::kAdvanced) {
            selectChoice(pdFB, AdvancedModeChoice::kNone);
            showAll({lblFBAgg, slFBAgg}, false);
        }
        if (pdBalMode->GetSelection() == BalanceChoice::kAdvanced) {
            selectChoice(pdBalMode, BalanceChoice::kNone);
            showAll({lblBalRed, slBalRed, lblBalBlue, slBalBlue, lblBalGreen, slBalGreen, lblBalAgg, slBalAgg},
                    false);
        }
    }
    // Fixes the colour and blank-page choices for the new output as well.
    OFCheck(false);
}

void VELDOFrame::On_pdBS_Change(wxCommandEvent&) { BSCheck(true); }
void VELDOFrame::On_pdFB_Change(wxCommandEvent&) { FBCheck(true); }
void VELDOFrame::On_pdCDO_Change(wxCommandEvent&) { CDOCheck(true); }
void VELDOFrame::On__pdBalMode_Change(wxCommandEvent&) { CBMCheck(true); }
