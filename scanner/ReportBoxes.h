// The boxes that several scanner operations show alike.
#pragma once

#include "scanner/Request.h"

#include <wx/string.h>

#include <string>

// The library's text for a transport failure, under `caption`.
void showTransportFailure(const scanner::Response& response, const wxString& caption);
// The same text handed to the wxWidgets log, for the requests that show no
// box of their own.
void logTransportFailure(const scanner::Response& response);
// The system's text for a failed file operation (an errno value).
void showSystemError(int error);
// "The file could not be written: " + path, and on the next line the
// system's reason; the box shows it under ss_error.
wxString fileNotWritten(const std::string& path, int error);
void showFileNotWritten(const std::string& path, int error);
// A 200 answer that is not the JSON the operation reads.
void showInvalidAnswer();
// Why the pages of a scan that is not "Done Scanning" are left alone: the
// scanner's `state`, or "No image scanned" while it has `scanned` no page.
void showScanNotFinished(const std::string& state, int scanned);
