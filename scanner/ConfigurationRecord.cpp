/*
 * Builds the JSON bodies sent to the scanner's configuration and turns its configuration answer
 * into grid cell texts. configurationMembers maps each profile index to the scanner's word through
 * the Choices tables and drops any index that no table item has. It adds contrast, aggressiveness
 * and red, green and blue only for the modes that use them. parseConfigurationAnswer accepts an
 * answer only when its Configuration object has a string for every display-text row.
 * configurationCells then fills one cell per row of configurationGridRows, in that row order.
 */
#include "scanner/ConfigurationRecord.h"

#include "scanner/Choices.h"
#include "settings/JsonMember.h"
#include "settings/LangText.h"
#include "settings/TextConv.h"

#include <cstddef>

namespace {

using json = nlohmann::json;

// A null word, from an out-of-range index, leaves the member out instead of sending null.
void addWord(json& members, const char* name, const char* value) {
    if (value != nullptr) {
        members[name] = value;
    }
}

// Wraps the members under one key. For example, {"DPI":300} becomes {"Configuration":{"DPI":300}}.
std::string bodyOf(ConfigurationRecord members) {
    // nlohmann keeps object members in name order; dump() is compact and
    // leaves UTF-8 as it is.
    return json{{"Configuration", std::move(members)}}.dump();
}

}  // namespace

ConfigurationChoices::ConfigurationChoices() {
// Every profile field of the Choice kind starts at -1, so each member sent through choiceWord or
// an index range check is left out until a choice is made.
#define VELDO_NO_SELECTION(key, member, global, kind, control) \
    if (ProfileValue::kind == ProfileValue::Choice) member = -1;
    VELDO_PROFILE_FIELDS(VELDO_NO_SELECTION)
#undef VELDO_NO_SELECTION
}

// Copies the profile and adds the two values the profile does not hold.
ConfigurationChoices::ConfigurationChoices(const ProfileRecord& profile, int autoStartIndex, int maxDocumentLength)
    : ProfileRecord(profile), autoStart(autoStartIndex), maxDocLength(maxDocumentLength) {}

ConfigurationRecord configurationMembers(const ConfigurationChoices& c) {
    ConfigurationRecord members = json::object();
    // Only 0 or 1 is sent; an index of -1 leaves AutoStart out.
    if (c.autoStart == YesNoChoice::kNo || c.autoStart == YesNoChoice::kYes) {
        members["AutoStart"] = c.autoStart;
    }
    if (c.dpi >= 0 && c.dpi < DpiChoice::kCount) {
        // The index picks the number: index 1 sends 200.
        members["DPI"] = DpiChoice::dots[c.dpi];
    }
    addWord(members, "ScanSide", choiceWord(SideChoice::items, c.scanningSide));
    addWord(members, "ColorMode", choiceWord(ColorChoice::items, c.color));
    // The index itself is the value, sent whatever it is.
    members["SkipBlankPages"] = c.skillBlankPage;
    addWord(members, "OutputType", choiceWord(OutputChoice::items, c.outputFormat));
    addWord(members, "ColorAutoBrightnessMode", choiceWord(AutoBrightChoice::items, c.colorAutoBrightness));
    addWord(members, "BinarizationMode", choiceWord(BinarizationChoice::items, c.binarizationMode));
    // The contrast is sent only with iThresholding.
    if (c.binarizationMode == BinarizationChoice::kThresholding) {
        members["BinarizationContrast"] = c.binarizationContrast;
    }
    addWord(members, "BackgroundSmoothingMode", choiceWord(AdvancedModeChoice::items, c.backgroundSmoothing));
    // The aggressiveness is sent only in the AutomaticAdvanced mode.
    if (c.backgroundSmoothing == AdvancedModeChoice::kAdvanced) {
        members["BackgroundSmoothingAggressiveness"] = c.slBackgroundSmoothing;
    }
    addWord(members, "ForegroundBoldnessMode", choiceWord(AdvancedModeChoice::items, c.foregroundBoldness));
    if (c.foregroundBoldness == AdvancedModeChoice::kAdvanced) {
        members["ForegroundBoldnessAggressiveness"] = c.slForegroundBoldness;
    }
    addWord(members, "ColorDropOut", choiceWord(DropOutChoice::items, c.colorDropOut));
    // Sent for every drop-out mode, None included.
    members["ColorDropOutAggressiveness"] = c.slColorDropOut;
    addWord(members, "ColorBalanceMode", choiceWord(BalanceChoice::items, c.colorBalanceMode));
    if (c.colorBalanceMode == BalanceChoice::kAdvanced) {
        members["ColorBalanceAggressiveness"] = c.slBalAgress;
    }
    // Only Manual sends its three channel values.
    if (c.colorBalanceMode == BalanceChoice::kManual) {
        members["ColorBalanceRed"] = c.slBalRed;
        members["ColorBalanceGreen"] = c.slBalGreen;
        members["ColorBalanceBlue"] = c.slBalBlue;
    }
    // Always sent, whatever the other choices are.
    members["MaxDocumentLength"] = c.maxDocLength;
    return members;
}

std::string configurationBody(const ConfigurationChoices& choices) {
    return bodyOf(configurationMembers(choices));
}

std::string settingsBody(int autoStartIndex, int maxDocLength) {
    // Unlike configurationMembers, any index but kYes, -1 included, sends 0. For example,
    // settingsBody(1, 500) gives {"Configuration":{"AutoStart":1,"MaxDocumentLength":500}}.
    return bodyOf(json{{"AutoStart", autoStartIndex == YesNoChoice::kYes ? 1 : 0}, {"MaxDocumentLength", maxDocLength}});
}

const std::array<ConfigGridRow, kConfigGridRows>& configurationGridRows() {
    // Built once, on the first call; the row order is the grid order, and configurationCells fills
    // its cells at the same indices.
    static const std::array<ConfigGridRow, kConfigGridRows> rows = {{
        {&ss_dpi, "DPI", ConfigCell::JsonText},
        {&ss_scan_side, "ScanSide", ConfigCell::DisplayText},
        {&ss_color_mode, "ColorMode", ConfigCell::DisplayText},
        {&ss_skip_bp, "SkipBlankPages", ConfigCell::YesNo},
        {&ss_auto_start, "AutoStart", ConfigCell::YesNo},
        {&ss_Color_Drop_Out, "ColorDropOut", ConfigCell::DisplayText},
        {&ss_CDO_Ag, "ColorDropOutAggressiveness", ConfigCell::JsonText},
        {&ss_output_format, "OutputType", ConfigCell::DisplayText},
        {&ss_color_auto_brightness, "ColorAutoBrightnessMode", ConfigCell::DisplayText},
        {&ss_Color_BM, "ColorBalanceMode", ConfigCell::DisplayText},
        {&ss_Color_B_Ag, "ColorBalanceAggressiveness", ConfigCell::JsonText},
        {&ss_Color_CBR, "ColorBalanceRed", ConfigCell::JsonText},
        {&ss_Color_CBG, "ColorBalanceGreen", ConfigCell::JsonText},
        {&ss_Color_CBB, "ColorBalanceBlue", ConfigCell::JsonText},
        {&ss_foreground_boldness, "ForegroundBoldnessMode", ConfigCell::DisplayText},
        {&ss_FA, "ForegroundBoldnessAggressiveness", ConfigCell::JsonText},
        {&ss_background_Smoothing, "BackgroundSmoothingMode", ConfigCell::DisplayText},
        {&ss_background_Smoothing_Ag, "BackgroundSmoothingAggressiveness", ConfigCell::JsonText},
        {&ss_binarization_mode, "BinarizationMode", ConfigCell::DisplayText},
        {&ss_binarization_contrast, "BinarizationContrast", ConfigCell::JsonText},
        {&ss_max_doc_length, "MaxDocumentLength", ConfigCell::JsonText},
    }};
    return rows;
}

// Returns nothing for text that is not JSON, for a missing or non-object Configuration, or for a
// display-text row whose member jsonStringMember rejects. Number and Yes/No rows may be absent.
std::optional<ConfigurationRecord> parseConfigurationAnswer(const std::string& text) {
    const std::optional<json> doc = parseJsonText(text);
    const json* configuration = doc ? jsonMember(*doc, "Configuration") : nullptr;
    if (configuration == nullptr || !configuration->is_object()) {
        return std::nullopt;
    }
    for (const ConfigGridRow& row : configurationGridRows()) {
        if (row.cell == ConfigCell::DisplayText && jsonStringMember(*configuration, row.member) == nullptr) {
            return std::nullopt;
        }
    }
    // The whole object is kept, members outside the grid included.
    return *configuration;
}

std::array<wxString, kConfigGridRows> configurationCells(
    const ConfigurationRecord& configuration, const std::function<wxString(const std::string&)>& displayText) {
    std::array<wxString, kConfigGridRows> cells;
    const auto& rows = configurationGridRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const json* value = jsonMember(configuration, rows[i].member);
        const bool present = value != nullptr;
        switch (rows[i].cell) {
        case ConfigCell::JsonText:
            // Shows the member's JSON text, so 300 shows as 300 and a string keeps its quotes; an
            // absent member shows as null.
            cells[i] = present ? fromUtf8(value->dump()) : wxString("null");
            break;
        case ConfigCell::DisplayText:
            // parseConfigurationAnswer lets no other kind through.
            if (present && value->is_string()) {
                // The caller's callback turns the scanner word into the shown text; an absent
                // member leaves the cell empty.
                cells[i] = displayText(value->get<std::string>());
            }
            break;
        case ConfigCell::YesNo:
            // An absent member is no "Yes": it shows as absent, like the
            // number rows.
            if (!present) {
                cells[i] = "null";
            } else {
                // Compares the JSON value with the number 0: 0 shows No, while 1 or the string "0"
                // shows Yes.
                cells[i] = *value == 0 ? sl_l_no : sl_l_yes;
            }
            break;
        }
    }
    return cells;
}
