#pragma once

#include <wx/app.h>

class VELDOApp : public wxApp {
public:
    bool OnInit() override;
};

wxDECLARE_APP(VELDOApp);
