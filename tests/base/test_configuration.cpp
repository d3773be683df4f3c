// The configuration bodies the Profile and Scan pages send, built from the
// pages' choices without a window.
#include "scanner/ConfigurationRecord.h"
#include "support/ConfigurationExample.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using nlohmann::json;
using testsupport::exampleChoices;
using testsupport::kExampleBody;

// The text is compared whole, so member order, spacing and number formatting must all match the
// example exactly.
TEST(ConfigurationBody, WorkedExampleByteForByte) {
    EXPECT_EQ(configurationBody(exampleChoices()), kExampleBody);
}

// Each case changes a few of the example's choices, then checks the dumped JSON text of the listed
// members and the absence of the others.
TEST(ConfigurationBody, MemberRules) {
    struct Case {
        const char* name;
        std::function<void(ConfigurationChoices&)> change;
        json present;                      // these members with exactly this JSON text
        std::vector<const char*> absent;
    };
    const Case cases[] = {
        {"balance advanced, smoothing automatic",
         [](ConfigurationChoices& c) { c.colorBalanceMode = 2; c.slBalAgress = -2; c.backgroundSmoothing = 1; },
         {{"ColorBalanceMode", "AutomaticAdvanced"}, {"ColorBalanceAggressiveness", -2},
          {"BackgroundSmoothingMode", "Automatic"}},
         {"BackgroundSmoothingAggressiveness", "ColorBalanceRed", "ColorBalanceGreen", "ColorBalanceBlue"}},
        {"binarization none, boldness automatic",
         [](ConfigurationChoices& c) { c.binarizationMode = 1; c.foregroundBoldness = 1; },
         {{"BinarizationMode", "None"}, {"ForegroundBoldnessMode", "Automatic"}},
         {"BinarizationContrast", "ForegroundBoldnessAggressiveness"}},
        {"boldness advanced, smoothing none",
         [](ConfigurationChoices& c) {
             // Boldness index 2 (AutomaticAdvanced) sends its aggressiveness of -10. Smoothing
             // index 0 (None) drops its own aggressiveness.
             c.foregroundBoldness = 2; c.slForegroundBoldness = -10; c.backgroundSmoothing = 0;
         },
         {{"ForegroundBoldnessMode", "AutomaticAdvanced"}, {"ForegroundBoldnessAggressiveness", -10},
          {"BackgroundSmoothingMode", "None"}},
         {"BackgroundSmoothingAggressiveness"}},
        {"drop-out none still sends its aggressiveness",
         [](ConfigurationChoices& c) { c.colorDropOut = 0; c.slColorDropOut = 4; },
         {{"ColorDropOut", "None"}, {"ColorDropOutAggressiveness", 4}},
         {}},
        {"DPI 200 is a number", [](ConfigurationChoices& c) { c.dpi = 1; }, {{"DPI", 200}}, {}},
        {"the other items",
         [](ConfigurationChoices& c) {
             // Index 0 of the side choice gives "Duplex" and index 1 of the output choice gives
             // the PDF output type. Balance index 1 (Automatic) sends neither its aggressiveness
             // nor its red value.
             c.autoStart = 0; c.scanningSide = 0; c.color = 0; c.skillBlankPage = 1; c.outputFormat = 1;
             c.colorAutoBrightness = 1; c.colorDropOut = 7; c.colorBalanceMode = 1;
         },
         {{"AutoStart", 0}, {"ScanSide", "Duplex"}, {"ColorMode", "Color"}, {"SkipBlankPages", 1},
          {"OutputType", "SinglePageColorPDFPlus2TIFs"}, {"ColorAutoBrightnessMode", "Automatic"},
          {"ColorDropOut", "Multiple"}, {"ColorBalanceMode", "Automatic"}},
         {"ColorBalanceAggressiveness", "ColorBalanceRed"}},
        {"indices beyond the items",
         [](ConfigurationChoices& c) {
             // Each index is past its choice's items (dpi 2 with two DPI items, for example), so
             // the member and the members that depend on it are dropped. SkipBlankPages is still
             // sent as the raw index 2, and the drop-out aggressiveness of -3 and the length of
             // 140 come unchanged from the example.
             c.autoStart = 2; c.dpi = 2; c.scanningSide = 2; c.color = 4; c.skillBlankPage = 2; c.outputFormat = 2;
             c.colorAutoBrightness = 2; c.binarizationMode = 2; c.backgroundSmoothing = 3; c.foregroundBoldness = 3;
             c.colorDropOut = 8; c.colorBalanceMode = 4;
         },
         {{"ColorDropOutAggressiveness", -3}, {"MaxDocumentLength", 140}, {"SkipBlankPages", 2}},
         {"AutoStart", "DPI", "ScanSide", "ColorMode", "OutputType", "ColorAutoBrightnessMode",
          "BinarizationMode", "BinarizationContrast", "BackgroundSmoothingMode", "ForegroundBoldnessMode",
          "ColorDropOut", "ColorBalanceMode", "ColorBalanceRed", "BackgroundSmoothingAggressiveness"}},
    };
    // Every case starts from a fresh copy of the example choices, so one case's changes never
    // reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigurationChoices choices = exampleChoices();
        c.change(choices);
        const json members = configurationMembers(choices);
        // Comparing dumped text tells the number 200 apart from the string "200".
        for (const auto& [key, value] : c.present.items()) {
            SCOPED_TRACE(key);
            // Reading an absent key through const operator[] is undefined in nlohmann::json, so a
            // missing member ends the test before that read.
            ASSERT_TRUE(members.contains(key));
            EXPECT_EQ(members[key].dump(), value.dump());
        }
        for (const char* key : c.absent) {
            EXPECT_FALSE(members.contains(key)) << key;
        }
    }

    // No choice has a selection: only the unconditional members remain, the
    // blank-page index among them as it stands.
    ConfigurationChoices none;
    // Only these two values and the default blank-page index appear; each other choice without a
    // selection drops its member.
    none.slColorDropOut = -3;
    none.maxDocLength = 25;
    EXPECT_EQ(configurationBody(none),
              R"({"Configuration":{"ColorDropOutAggressiveness":-3,"MaxDocumentLength":25,"SkipBlankPages":-1}})");
}

// Every item of every choice, by its index, gives the protocol value of
// its own row of the member table.
TEST(ConfigurationBody, EveryItemOfEveryChoiceGivesItsOwnValue) {
    // The protocol member's name, the choice index it comes from, and the value expected for each
    // index in order.
    struct Choice {
        const char* member;
        int ConfigurationChoices::*index;
        std::vector<json> values;
    };
    const Choice choices[] = {
        {"AutoStart", &ConfigurationChoices::autoStart, {0, 1}},
        {"DPI", &ConfigurationChoices::dpi, {300, 200}},
        {"ScanSide", &ConfigurationChoices::scanningSide, {"Duplex", "Simplex"}},
        {"ColorMode", &ConfigurationChoices::color, {"Color", "Gray", "BW", "Color_BW"}},
        {"SkipBlankPages", &ConfigurationChoices::skillBlankPage, {0, 1}},
        {"OutputType", &ConfigurationChoices::outputFormat, {"Images", "SinglePageColorPDFPlus2TIFs"}},
        {"ColorAutoBrightnessMode", &ConfigurationChoices::colorAutoBrightness, {"None", "Automatic"}},
        {"BinarizationMode", &ConfigurationChoices::binarizationMode, {"iThresholding", "None"}},
        {"BackgroundSmoothingMode", &ConfigurationChoices::backgroundSmoothing,
         {"None", "Automatic", "AutomaticAdvanced"}},
        {"ForegroundBoldnessMode", &ConfigurationChoices::foregroundBoldness,
         {"None", "Automatic", "AutomaticAdvanced"}},
        {"ColorDropOut", &ConfigurationChoices::colorDropOut,
         {"None", "Red", "Green", "Blue", "Orange", "OrangeAndRed", "Predominant", "Multiple"}},
        {"ColorBalanceMode", &ConfigurationChoices::colorBalanceMode,
         {"None", "Automatic", "AutomaticAdvanced", "Manual"}},
    };
    for (const Choice& choice : choices) {
        for (std::size_t i = 0; i < choice.values.size(); ++i) {
            ConfigurationChoices c = exampleChoices();
            // Only this one index changes; the other choices keep their example values, so members
            // that depend on them stay as in the example.
            c.*choice.index = static_cast<int>(i);
            const json members = configurationMembers(c);
            // value() yields null for an absent member, so a missing member fails the comparison
            // instead of throwing.
            EXPECT_EQ(members.value(choice.member, json()), choice.values[i]) << choice.member << " " << i;
        }
    }
}

// Only AutoStart and MaxDocumentLength are sent. Index 1 gives 1, and 0, -1 and 2 all give 0,
// whereas configurationMembers drops AutoStart for index 2.
TEST(ConfigurationBody, ScanPageSettings) {
    EXPECT_EQ(settingsBody(1, 200), R"({"Configuration":{"AutoStart":1,"MaxDocumentLength":200}})");
    for (int index : {0, -1, 2}) {
        EXPECT_EQ(settingsBody(index, 25), R"({"Configuration":{"AutoStart":0,"MaxDocumentLength":25}})") << index;
    }
}
