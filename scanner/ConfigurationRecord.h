// The scanner's configuration as it travels in both directions: the request
// bodies built from the Profile and Scan pages' plain values, and the
// settings grid's rows read from an answer.
#pragma once

#include "settings/ProfileFile.h"

#include <wx/string.h>

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <optional>
#include <string>

// The object under "Configuration", in both directions: its members in name
// order, numbers as JSON integers.
using ConfigurationRecord = nlohmann::json;

// What the Profile and Scan pages hold: the profile's values (wxNOT_FOUND,
// -1, for a choice without selection) and the Scan page's two settings.
struct ConfigurationChoices : ProfileRecord {
    int autoStart = -1;    // ChAutoStart
    int maxDocLength = 0;  // slMaxDocLength

    // No choice selected, every slider at 0.
    ConfigurationChoices();
    ConfigurationChoices(const ProfileRecord& profile, int autoStart, int maxDocLength);
};

// The members of the "Configuration" object for these values.
ConfigurationRecord configurationMembers(const ConfigurationChoices& choices);
// {"Configuration":{...}}, compact, members in name order.
std::string configurationBody(const ConfigurationChoices& choices);
// The Scan page's own settings: AutoStart (1 only for index 1) and the length.
std::string settingsBody(int autoStartIndex, int maxDocLength);

// How a grid row shows its member.
enum class ConfigCell {
    JsonText,     // the value as compact JSON; null when absent
    DisplayText,  // a protocol word, shown in the current language
    YesNo,        // "No" for the number 0, "Yes" for any other value
};

struct ConfigGridRow {
    const wxString* label;  // current text
    const char* member;
    ConfigCell cell;
};

constexpr std::size_t kConfigGridRows = 21;
// The settings grid's rows, top to bottom.
const std::array<ConfigGridRow, kConfigGridRows>& configurationGridRows();

// The "Configuration" object of a GET answer, or nothing when the grid could
// not show the answer whole: not JSON, "Configuration" not an object, or a
// display-text member missing or not a string.
std::optional<ConfigurationRecord> parseConfigurationAnswer(const std::string& text);

// Column 1 of every row for a parsed configuration. `displayText` turns a
// protocol word into its text; it is called once per display-text row.
std::array<wxString, kConfigGridRows> configurationCells(
    const ConfigurationRecord& configuration, const std::function<wxString(const std::string&)>& displayText);
