/*
 * Small helpers for choices and layout. relayout clears cached best sizes through the whole window
 * tree, then lays out the root and those direct children that have a sizer. lockChoicesForPdf sets
 * its two choices through selectChoice.
 */
#include "ui/Controls.h"

#include "scanner/Choices.h"

void selectChoice(wxChoice* choice, int index) {
    // A negative index or one at or past GetCount gives wxNOT_FOUND; for example, 7 on a two-item
    // choice.
    const bool valid = index >= 0 && static_cast<unsigned>(index) < choice->GetCount();
    choice->SetSelection(valid ? index : wxNOT_FOUND);
}

namespace {

void forgetBestSizes(wxWindow* window) {
    window->InvalidateBestSize();
    for (wxWindow* child : window->GetChildren()) {
        forgetBestSizes(child);
    }
}

}  // namespace

void relayout(wxWindow* root) {
    forgetBestSizes(root);
    root->Layout();
    for (wxWindow* child : root->GetChildren()) {
        if (child->GetSizer() != nullptr) {
            child->Layout();
        }
    }
}

void lockChoicesForPdf(wxChoice* colorMode, wxChoice* blankPage, bool pdfOutput) {
    if (pdfOutput) {
        selectChoice(colorMode, ColorChoice::kColorBw);
        selectChoice(blankPage, YesNoChoice::kNo);
    }
    colorMode->Enable(!pdfOutput);
    blankPage->Enable(!pdfOutput);
}
