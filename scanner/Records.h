// The scanner's JSON answers that the session and scan-status operations
// read. A parse gives nothing unless every member read is present with the
// expected type, so an operation either takes a whole answer or none of it.
#pragma once

#include <optional>
#include <string>

// GET /api/scanner/status: "Status" {"ScannerState", "Mdl"}.
struct ScannerStatusRecord {
    std::string scannerState;
    std::string model;
};
std::optional<ScannerStatusRecord> parseScannerStatus(const std::string& text);

// POST /api/session: {"SessionId"}.
struct SessionRecord {
    std::string sessionId;
};
std::optional<SessionRecord> parseSession(const std::string& text);

// GET /api/session?SessionId=: "Status" with the scan counters and state.
// Counts are kept as their JSON text, which is what the fields show.
struct SessionStatusRecord {
    std::string numImagesScannedText;
    int numImagesScanned = 0;
    std::string numImagesStoredText;
    std::string percentAvailableText;
    bool paperDetected = false;  // any PaperDetected but "0"
    std::string lastError;
    std::string state;
};
std::optional<SessionStatusRecord> parseSessionStatus(const std::string& text);
// Only "Status"."State", which the keep-alive reads.
std::optional<std::string> parseSessionState(const std::string& text);
