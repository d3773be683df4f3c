// Viewing one scanned page.
//
// Not built yet: each operation does nothing or returns the neutral value,
// and each handler lets its event go on as in a plain window.
#include "VELDOMain.h"

void VELDOFrame::Getoneimageview(int&, std::string&) {}
void VELDOFrame::On_Get1Image_Click(wxCommandEvent& event) { event.Skip(); }
