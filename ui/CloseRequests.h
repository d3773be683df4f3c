// When the main window may close. A close request that comes while a modal
// dialog is open reaches no window (the dialog holds the input, and the
// toolkit drops the request), and one that comes while an operation runs
// must not end the frame under it: its dialogs and its locals are still on
// the stack. Such a request is kept, and honoured from the event loop once
// nothing holds it any more, so that one request always ends the program,
// and only once.
#pragma once

#include <wx/toplevel.h>

namespace closerequests {

// The window whose close requests are kept; nullptr to keep none. While a
// window is watched, every modal dialog holds its close, whoever opens it
// (the program's boxes, its own dialogs, the toolkit's log box).
void watch(wxTopLevelWindow* window);

// Stops keeping `window`'s close requests, if they are kept.
void unwatch(wxTopLevelWindow* window);

// For the close handler: true when the window may close now. Otherwise the
// request is kept for later and false returned.
bool mayCloseNow();

// True while a close request is kept: an operation that goes page by page
// stops before its next page.
bool closeWaiting();

// Holds any close request for its lifetime: a modal box, or an operation
// whose boxes and dialogs open one after another (a close between two of
// them would still come from inside the operation).
class Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};

}  // namespace closerequests
