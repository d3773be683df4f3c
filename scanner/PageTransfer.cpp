// Fetching the scanned pages into the output folder.
//
// Not built yet: each operation does nothing or returns the neutral value,
// and each handler lets its event go on as in a plain window.
#include "VELDOMain.h"

void VELDOFrame::Getoneimage(int&, std::string&) {}
void VELDOFrame::On_GetAllImage_Click(wxCommandEvent& event) { event.Skip(); }
