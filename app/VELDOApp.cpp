#include "app/VELDOApp.h"

#include "VELDOMain.h"
#include "app/OperatorLocale.h"

bool VELDOApp::OnInit() {
    // Before the frame reads the settings file into its fields.
    useOperatorEncoding();
    // The base OnInit is not called: the program takes no command line.
    VELDOFrame* frame = new VELDOFrame(nullptr);
    frame->Show(true);
    return true;
}
