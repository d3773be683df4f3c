// Fetching the scanner's log.
//
// Not built yet: each operation does nothing or returns the neutral value,
// and each handler lets its event go on as in a plain window.
#include "VELDOMain.h"

void VELDOFrame::On_bpGetLog_Clicked(wxCommandEvent& event) { event.Skip(); }
