// The scanner's JSON answers read by the session and scan-status operations,
// and the texts a refused request is reported with: one body is offered to
// every reader, as any of them may receive anything.
#include "FuzzSupport.h"

#include "scanner/Records.h"
#include "scanner/ReportTexts.h"
#include "settings/LangText.h"
#include "settings/TextConv.h"

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::initProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body = fuzzsupport::bytes(data, size);

    if (const auto status = parseScannerStatus(body)) {
        // As the status and model fields show them.
        fromLocale(status->scannerState);
        fromLocale(status->model);
    }
    if (const auto session = parseSession(body)) {
        fromLocale(session->sessionId);
    }
    if (const auto state = parseSessionState(body)) {
        fromLocale(*state);
    }
    if (const auto scan = parseSessionStatus(body)) {
        // The count shown is the count the page loops run to.
        FUZZ_CHECK(scan->numImagesScannedText == std::to_string(scan->numImagesScanned));
        fromLocale(scan->numImagesScannedText);
        fromLocale(scan->numImagesStoredText);
        fromLocale(scan->percentAvailableText + "%");
        fromLocale(scan->lastError);
        fromLocale(scan->state);
    }

    // The body as kept from a refused configuration upload, and a status
    // as the scanner may send any.
    const wxString refused = text405(body);
    FUZZ_CHECK(refused == ss_invalid_setting || refused == ss_session_create || refused == ss_Scanning_Active ||
               refused == ss_fix_error || refused == ss_method_not_allow);
    FUZZ_CHECK(httpStatusText(405, body) == refused);
    long status = 0;
    std::memcpy(&status, body.data(), std::min(body.size(), sizeof status));
    const wxString text = httpStatusText(status, body);
    const bool listed = status == 400 || status == 403 || status == 404 || status == 405 || status == 406 ||
                        status == 408 || status == 420 || status == 423 || status == 520;
    FUZZ_CHECK(text.empty() != listed);
    return 0;
}
