// The texts that failures are reported with, in the current language: the
// texts of HTTP statuses other than 200 and of a file that could not be
// written. The boxes that show them are in scanner/ReportBoxes.h.
#pragma once

#include <wx/string.h>

#include <string>

// The text for `status`; a 405 is described by the phrases of the body of
// the last refused configuration upload. Unknown statuses give "".
wxString httpStatusText(long status, const std::string& refused405Body);

// The 405 text chosen by the first phrase found in `body`, searched in a
// fixed order (not by position), case-sensitively.
wxString text405(const std::string& body);

// "The file could not be written: " + path, and on the next line the
// system's reason for `error` (an errno value).
wxString fileNotWritten(const std::string& path, int error);
