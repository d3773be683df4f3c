#include "app/VELDOApp.h"

#include <wx/init.h>

wxIMPLEMENT_APP_NO_MAIN(VELDOApp);

int main(int argc, char** argv) {
    return wxEntry(argc, argv);
}
