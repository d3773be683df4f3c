// The scanner's configuration: sent from the Profile and Scan pages, read
// back into the settings grid.
//
// Not built yet: each operation does nothing or returns the neutral value,
// and each handler lets its event go on as in a plain window.
#include "VELDOMain.h"

void VELDOFrame::GetConfig() {}
void VELDOFrame::ApplyConfig(bool) {}
void VELDOFrame::On_SettingOK_Click(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_Apply_Click(wxCommandEvent& event) { event.Skip(); }
