// The scanner's log as shown on the Log page and as saved to a file; plain
// functions so they can be checked without a window.
#pragma once

#include <wx/string.h>

#include <ctime>
#include <string>

namespace scannerlog {

// "scannerlog_" + the time as "%Y-%m-%d_%H-%M-%S" + ".log".
std::string fileName(const std::tm& localTime);

// The log text for the view: one line per "\n" of the body (a last line
// without one counts too), each ending in "\n"; a carriage return stays in
// its line. Each line is read with the locale's converter; a line that does
// not convert is read as UTF-8, and one that is not UTF-8 either as Latin-1,
// so no line of the scanner's text is lost.
wxString viewText(const std::string& body);

// Writes the body byte for byte to `path` (created or truncated): 0 or an
// errno value.
int writeFile(const std::string& path, const std::string& body);

}  // namespace scannerlog
