// The Profile page's show, hide, enable and refusal rules.
//
// Not built yet: each operation does nothing or returns the neutral value,
// and each handler lets its event go on as in a plain window.
#include "VELDOMain.h"

void VELDOFrame::OFCheck(bool) {}
void VELDOFrame::FBCheck(bool) {}
void VELDOFrame::BSCheck(bool) {}
void VELDOFrame::CDOCheck(bool) {}
void VELDOFrame::CBMCheck(bool) {}
void VELDOFrame::HideShowControl() {}
void VELDOFrame::On_pdOutputFormat_Change(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_pdBS_Change(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_pdFB_Change(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_pdCDO_Change(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On__pdBalMode_Change(wxCommandEvent& event) { event.Skip(); }
