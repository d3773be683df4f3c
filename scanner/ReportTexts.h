// The texts that HTTP statuses other than 200 are reported with, in the
// current language.
#pragma once

#include <wx/string.h>

#include <string>

// The text for `status`; a 405 is described by the phrases of the body of
// the last refused configuration upload. Unknown statuses give "".
wxString httpStatusText(long status, const std::string& refused405Body);

// The 405 text chosen by the first phrase found in `body`, searched in a
// fixed order (not by position), case-sensitively.
wxString text405(const std::string& body);
