#include "app/VELDOApp.h"

#include "VELDOMain.h"

bool VELDOApp::OnInit() {
    // The base OnInit is not called: the program takes no command line.
    VELDOFrame* frame = new VELDOFrame(nullptr);
    frame->Show(true);
    return true;
}
