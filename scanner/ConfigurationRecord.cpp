#include "scanner/ConfigurationRecord.h"

#include "settings/LangText.h"
#include "settings/TextConv.h"

#include <cstddef>

namespace {

using json = nlohmann::json;

// The protocol word of a choice's index, or nullptr when the index is not
// one of the choice's items.
template <std::size_t N>
const char* word(const char* const (&words)[N], int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? words[index] : nullptr;
}

void addWord(json& members, const char* name, const char* value) {
    if (value != nullptr) {
        members[name] = value;
    }
}

const char* const kSides[] = {"Duplex", "Simplex"};
const char* const kColors[] = {"Color", "Gray", "BW", "Color_BW"};
const char* const kOutputs[] = {"Images", "SinglePageColorPDFPlus2TIFs"};
const char* const kAutoBright[] = {"None", "Automatic"};
const char* const kBinarization[] = {"iThresholding", "None"};
const char* const kAdvancedModes[] = {"None", "Automatic", "AutomaticAdvanced"};
const char* const kDropOuts[] = {"None", "Red", "Green", "Blue", "Orange", "OrangeAndRed", "Predominant", "Multiple"};
const char* const kBalanceModes[] = {"None", "Automatic", "AutomaticAdvanced", "Manual"};

constexpr int kAdvanced = 2;
constexpr int kManualBalance = 3;
constexpr int kThresholding = 0;

std::string bodyOf(ConfigurationRecord members) {
    // nlohmann keeps object members in name order; dump() is compact and
    // leaves UTF-8 as it is.
    return json{{"Configuration", std::move(members)}}.dump();
}

}  // namespace

ConfigurationRecord configurationMembers(const ConfigurationChoices& c) {
    ConfigurationRecord members = json::object();
    if (c.autoStart == 0 || c.autoStart == 1) {
        members["AutoStart"] = c.autoStart;
    }
    if (c.dpi == 0 || c.dpi == 1) {
        members["DPI"] = c.dpi == 0 ? 300 : 200;
    }
    addWord(members, "ScanSide", word(kSides, c.side));
    addWord(members, "ColorMode", word(kColors, c.color));
    // The index itself is the value, sent whatever it is.
    members["SkipBlankPages"] = c.blankPage;
    addWord(members, "OutputType", word(kOutputs, c.outputFormat));
    addWord(members, "ColorAutoBrightnessMode", word(kAutoBright, c.autoBright));
    addWord(members, "BinarizationMode", word(kBinarization, c.binarization));
    if (c.binarization == kThresholding) {
        members["BinarizationContrast"] = c.contrast;
    }
    addWord(members, "BackgroundSmoothingMode", word(kAdvancedModes, c.smoothing));
    if (c.smoothing == kAdvanced) {
        members["BackgroundSmoothingAggressiveness"] = c.smoothingAgg;
    }
    addWord(members, "ForegroundBoldnessMode", word(kAdvancedModes, c.boldness));
    if (c.boldness == kAdvanced) {
        members["ForegroundBoldnessAggressiveness"] = c.boldnessAgg;
    }
    addWord(members, "ColorDropOut", word(kDropOuts, c.dropOut));
    members["ColorDropOutAggressiveness"] = c.dropOutAgg;
    addWord(members, "ColorBalanceMode", word(kBalanceModes, c.balance));
    if (c.balance == kAdvanced) {
        members["ColorBalanceAggressiveness"] = c.balanceAgg;
    }
    if (c.balance == kManualBalance) {
        members["ColorBalanceRed"] = c.balanceRed;
        members["ColorBalanceGreen"] = c.balanceGreen;
        members["ColorBalanceBlue"] = c.balanceBlue;
    }
    members["MaxDocumentLength"] = c.maxDocLength;
    return members;
}

std::string configurationBody(const ConfigurationChoices& choices) {
    return bodyOf(configurationMembers(choices));
}

std::string settingsBody(int autoStartIndex, int maxDocLength) {
    return bodyOf(json{{"AutoStart", autoStartIndex == 1 ? 1 : 0}, {"MaxDocumentLength", maxDocLength}});
}

const std::array<ConfigGridRow, kConfigGridRows>& configurationGridRows() {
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

std::optional<ConfigurationRecord> parseConfigurationAnswer(const std::string& text) {
    json doc;
    try {
        doc = json::parse(text, nullptr, true, false);
    } catch (const json::exception&) {
        return std::nullopt;
    }
    if (!doc.is_object()) {
        return std::nullopt;
    }
    const auto it = doc.find("Configuration");
    if (it == doc.end() || !it->is_object()) {
        return std::nullopt;
    }
    for (const ConfigGridRow& row : configurationGridRows()) {
        if (row.cell != ConfigCell::DisplayText) {
            continue;
        }
        const auto value = it->find(row.member);
        if (value == it->end() || !value->is_string()) {
            return std::nullopt;
        }
    }
    return std::move(*it);
}

std::array<wxString, kConfigGridRows> configurationCells(
    const ConfigurationRecord& configuration, const std::function<wxString(const std::string&)>& displayText) {
    std::array<wxString, kConfigGridRows> cells;
    const auto& rows = configurationGridRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto value = configuration.find(rows[i].member);
        const bool present = value != configuration.end();
        switch (rows[i].cell) {
        case ConfigCell::JsonText:
            cells[i] = present ? fromUtf8(value->dump()) : wxString("null");
            break;
        case ConfigCell::DisplayText:
            // parseConfigurationAnswer lets no other kind through.
            if (present && value->is_string()) {
                cells[i] = displayText(value->get<std::string>());
            }
            break;
        case ConfigCell::YesNo:
            // An absent member is no "Yes": it shows as absent, like the
            // number rows.
            if (!present) {
                cells[i] = "null";
            } else {
                cells[i] = *value == 0 ? sl_l_no : sl_l_yes;
            }
            break;
        }
    }
    return cells;
}
