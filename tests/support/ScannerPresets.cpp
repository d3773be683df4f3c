/*
 * Builds canned JSON answers and installs them on a simulator, so a client can open a session,
 * read and write its configuration, and end it. answerLikeAScanner sets one fixed reply per route
 * and replaces whatever those routes held; tests then override only the routes they examine.
 */
#include "support/ScannerPresets.h"

namespace testsupport {

std::string sampleConfiguration() {
    return R"({"Configuration":{"AutoStart":0,"BackgroundSmoothingAggressiveness":0,)"
           R"("BackgroundSmoothingMode":"None","BinarizationContrast":0,"BinarizationMode":"iThresholding",)"
           R"("ColorAutoBrightnessMode":"None","ColorBalanceAggressiveness":0,"ColorBalanceBlue":0,)"
           R"("ColorBalanceGreen":0,"ColorBalanceMode":"None","ColorBalanceRed":0,"ColorDropOut":"None",)"
           R"("ColorDropOutAggressiveness":0,"ColorMode":"Color_BW","DPI":300,)"
           R"("ForegroundBoldnessAggressiveness":0,"ForegroundBoldnessMode":"None","MaxDocumentLength":140,)"
           R"("OutputType":"Images","ScanSide":"Simplex","SkipBlankPages":0}})";
}

std::string scanStatusAnswer(int scanned, const std::string& state) {
    // Both counts take the same number: scanned 2 gives "NumImagesScanned":2,"NumImagesStored":2.
    // The state is inserted without escaping, so it must not contain a quote.
    const std::string count = std::to_string(scanned);
    return R"({"Status":{"NumImagesScanned":)" + count + R"(,"NumImagesStored":)" + count +
           R"(,"PercentAvailable":90,"PaperDetected":"0","LastError":"","State":")" + state + R"("}})";
}

void answerLikeAScanner(ScannerSimulator& scanner, const std::string& sessionId) {
    const std::string json = "application/json";
    scanner.setReply("GET", "/api/scanner/status", {200, json, R"({"Status":{"ScannerState":"Ready","Mdl":"MT-900"}})"});
    scanner.setReply("POST", "/api/session", {200, json, R"({"SessionId":")" + sessionId + R"("})"});
    // Zero pages in state Ready until a test resets this route with a higher count.
    scanner.setReply("GET", "/api/session", {200, json, scanStatusAnswer(0, "Ready")});
    scanner.setReply("DELETE", "/api/session", {200, json, "{}"});
    scanner.setReply("GET", "/api/session/configuration", {200, json, sampleConfiguration()});
    scanner.setReply("PUT", "/api/session/configuration", {200, json, "{}"});
}

}  // namespace testsupport
