// Display texts of the scanner's configuration values.
//
// Not built yet: each operation does nothing or returns the neutral value,
// and each handler lets its event go on as in a plain window.
#include "VELDOMain.h"

wxString VELDOFrame::LangConfigConvert(std::string) { return wxString(); }
