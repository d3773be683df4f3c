#include "app/VELDOApp.h"

#include <wx/init.h>

#include <csignal>

wxIMPLEMENT_APP_NO_MAIN(VELDOApp);

int main(int argc, char** argv) {
    // Under an operator's file-size limit a write past it fails with EFBIG,
    // which every save reports and survives, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    return wxEntry(argc, argv);
}
