// Joining the staged PDF pages into one file.
//
// Not built yet: each operation does nothing or returns the neutral value,
// and each handler lets its event go on as in a plain window.
#include "VELDOMain.h"

void VELDOFrame::mergepdf() {}
void VELDOFrame::freePDFmem() {}
