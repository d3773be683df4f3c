// A close request from the window manager that comes while a message box is
// open reaches no window: the box holds the input, and the toolkit drops
// the request. Seen here as it arrives, it is honoured once the last box is
// answered, so that one request always ends the program.
#pragma once

#include <wx/toplevel.h>

namespace closerequests {

// The window whose close requests are kept; nullptr to keep none.
void watch(wxTopLevelWindow* window);

// Marks a modal box open for its lifetime.
class BoxOpen {
public:
    BoxOpen();
    ~BoxOpen();
    BoxOpen(const BoxOpen&) = delete;
    BoxOpen& operator=(const BoxOpen&) = delete;
};

}  // namespace closerequests
