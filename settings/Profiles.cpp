// The eight scan profiles.
//
// Not built yet: each operation does nothing or returns the neutral value,
// and each handler lets its event go on as in a plain window.
#include "VELDOMain.h"

void VELDOFrame::SaveJSON() {}
void VELDOFrame::On_pdProfile_Change(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::loadProfiles() {}
