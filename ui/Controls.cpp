#include "ui/Controls.h"

void selectChoice(wxChoice* choice, int index) {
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
    constexpr int kColorBw = 3;
    if (pdfOutput) {
        selectChoice(colorMode, kColorBw);
        selectChoice(blankPage, 0);
    }
    colorMode->Enable(!pdfOutput);
    blankPage->Enable(!pdfOutput);
}
