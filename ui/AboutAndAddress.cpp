// The About window and the two scanner-address fields.
//
// Not built yet: each operation does nothing or returns the neutral value,
// and each handler lets its event go on as in a plain window.
#include "VELDOMain.h"

void VELDOFrame::OnMyAboutClick(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_SIPAdd_Enter(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_CIpAdd_Enter(wxCommandEvent& event) { event.Skip(); }
