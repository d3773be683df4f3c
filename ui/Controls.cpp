#include "ui/Controls.h"

void selectChoice(wxChoice* choice, int index) {
    const bool valid = index >= 0 && static_cast<unsigned>(index) < choice->GetCount();
    choice->SetSelection(valid ? index : wxNOT_FOUND);
}
