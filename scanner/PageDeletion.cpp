// Deleting pages on the scanner.
//
// Not built yet: each operation does nothing or returns the neutral value,
// and each handler lets its event go on as in a plain window.
#include "VELDOMain.h"

bool VELDOFrame::Deloneimage(int&, std::string&) { return false; }
void VELDOFrame::DeleteallImage() {}
void VELDOFrame::On_Delete1Image_Click(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_DeleteallImage_Click(wxCommandEvent& event) { event.Skip(); }
