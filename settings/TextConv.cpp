#include "settings/TextConv.h"

#include <wx/strconv.h>

wxString fromLocale(const std::string& bytes) {
    return wxString(bytes.data(), wxConvLibc, bytes.size());
}

std::string toLocale(const wxString& text) {
    const wxScopedCharBuffer buffer = text.mb_str(wxConvLibc);
    // An unconvertible text yields an empty buffer for a non-empty input.
    return std::string(buffer.data(), buffer.length());
}

wxString fromUtf8(const std::string& bytes) {
    return wxString::FromUTF8(bytes.data(), bytes.size());
}

std::string toUtf8(const wxString& text) {
    const wxScopedCharBuffer buffer = text.utf8_str();
    return std::string(buffer.data(), buffer.length());
}
