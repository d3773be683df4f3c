// Conversions between control texts (wide) and byte strings. The system
// locale's converter is used for addresses, session ids, patterns and file
// names; UTF-8 for the prefix, the output folder and JSON text. A text that
// cannot be converted gives the empty text, never a partial one. The
// locale's encoding is the operator's once the program has started
// (useOperatorEncoding); before that it is the "C" locale's, ASCII.
#pragma once

#include <wx/string.h>

#include <string>

wxString fromLocale(const std::string& bytes);
std::string toLocale(const wxString& text);
// Empty for bytes that are not well-formed UTF-8 (overlong forms and
// surrogates included).
wxString fromUtf8(const std::string& bytes);
std::string toUtf8(const wxString& text);
