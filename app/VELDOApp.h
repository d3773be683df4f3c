#pragma once

#include <wx/app.h>

// The program's application object. Its accessor wxGetApp is defined with
// the application factory in main.cpp and declared nowhere else: the tests
// run this class beside an application object of their own.
class VELDOApp : public wxApp {
public:
    bool OnInit() override;
};
