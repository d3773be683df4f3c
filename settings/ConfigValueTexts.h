// The scanner's configuration values and the current texts that show them.
#pragma once

#include <wx/string.h>

#include <string>

struct ConfigValueText {
    const char* value;          // protocol value, as the scanner writes it
    const wxString* text;       // current text shown for it
    const char* outputFormat;   // the output type it names, or nullptr
};

// The entry whose value equals `value` byte for byte, or nullptr: other
// letter case, blanks around the word and unknown words have no text.
const ConfigValueText* findConfigValueText(const std::string& value);
