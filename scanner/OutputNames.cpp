// The file-name pattern, sequence numbers and the output checks.
//
// Not built yet: each operation does nothing or returns the neutral value,
// and each handler lets its event go on as in a plain window.
#include "VELDOMain.h"

bool VELDOFrame::checklocation() { return false; }
void VELDOFrame::buildfilename(int&) {}
void VELDOFrame::createfileformat() {}
bool VELDOFrame::checkitemexists(std::string&) { return false; }
bool VELDOFrame::CheckFilenameFormat() { return false; }
bool VELDOFrame::checkseqno() { return false; }
void VELDOFrame::On_LBitemSelected(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_mtxtsqno_char(wxKeyEvent& event) { event.Skip(); }
void VELDOFrame::On_DeleteFormatClick(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_DelAllFormatClick(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_OutputOK_Click(wxCommandEvent& event) { event.Skip(); }
