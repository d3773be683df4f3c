// The boxes that failures are reported in; their texts are in
// scanner/ReportTexts.h. The frame's own reports of a status other than 200
// (displayhttpcode, answered200) are defined in ReportBoxes.cpp too.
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
// fileNotWritten (scanner/ReportTexts.h) under ss_error.
void showFileNotWritten(const std::string& path, int error);
// A 200 answer that is not the JSON the operation reads.
void showInvalidAnswer();
// Why the pages of a scan that is not "Done Scanning" are left alone: the
// scanner's `state`, or "No image scanned" while it has `scanned` no page.
void showScanNotFinished(const std::string& state, int scanned);
