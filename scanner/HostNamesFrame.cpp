// The frame's host and login names, read once (scanner/HostNames.h) for the
// "<HN>" and "<UN>" tokens and the session request.
#include "VELDOMain.h"

#include "scanner/HostNames.h"

char* VELDOFrame::fetchHostname() {
    // Kept for the whole run.
    char* name = new char[kNameBufferSize];
    readHostName(name);
    return name;
}

char* VELDOFrame::fetchUsername() {
    char* name = new char[kNameBufferSize];
    readLoginName(name);
    return name;
}
