// The worked example of a configuration: the choices of the Profile and
// Scan pages and the body they give, byte for byte.
#pragma once

#include "scanner/ConfigurationRecord.h"

#include <string>

namespace testsupport {

// The Profile and Scan pages of the worked example: every mode that adds a
// slider member is chosen once, and sliders whose mode is off hold values
// that must not be sent.
inline ConfigurationChoices exampleChoices() {
    ConfigurationChoices c;
    c.autoStart = 1;
    c.dpi = 0;
    c.scanningSide = 1;
    c.color = 3;
    c.skillBlankPage = 0;
    c.outputFormat = 0;
    c.colorAutoBrightness = 0;
    c.binarizationMode = 0;
    c.binarizationContrast = -20;
    c.backgroundSmoothing = 2;
    c.slBackgroundSmoothing = 5;
    c.foregroundBoldness = 0;
    c.slForegroundBoldness = 7;
    c.colorDropOut = 1;
    c.slColorDropOut = -3;
    c.colorBalanceMode = 3;
    c.slBalAgress = 1;
    c.slBalRed = 10;
    c.slBalGreen = -10;
    c.slBalBlue = 0;
    c.maxDocLength = 140;
    return c;
}

inline const std::string kExampleBody =
    R"({"Configuration":{"AutoStart":1,"BackgroundSmoothingAggressiveness":5,)"
    R"("BackgroundSmoothingMode":"AutomaticAdvanced","BinarizationContrast":-20,"BinarizationMode":"iThresholding",)"
    R"("ColorAutoBrightnessMode":"None","ColorBalanceBlue":0,"ColorBalanceGreen":-10,"ColorBalanceMode":"Manual",)"
    R"("ColorBalanceRed":10,"ColorDropOut":"Red","ColorDropOutAggressiveness":-3,"ColorMode":"Color_BW","DPI":300,)"
    R"("ForegroundBoldnessMode":"None","MaxDocumentLength":140,"OutputType":"Images","ScanSide":"Simplex",)"
    R"("SkipBlankPages":0}})";

}  // namespace testsupport
