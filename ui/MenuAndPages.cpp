// Left menu and page switching.
//
// Not built yet: each operation does nothing or returns the neutral value,
// and each handler lets its event go on as in a plain window.
#include "VELDOMain.h"

void VELDOFrame::Resetbtnimage() {}
void VELDOFrame::OnMyScanClick(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::OnMyConnectionClick(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::OnMyProfileClick(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::OnMyOutputClick(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::OnMyLangClick(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::OnNBPageChanged(wxBookCtrlEvent& event) { event.Skip(); }
