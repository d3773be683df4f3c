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

namespace {

// UTF-8 as the standard defines it well-formed. The toolkit's decoder also
// takes overlong forms ("\xe0\x80\x80" becomes a NUL) and surrogates.
bool wellFormedUtf8(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t following = 0;
        // The range the first following byte must be in; the others are
        // 0x80 to 0xBF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            following = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            following = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            following = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (bytes.size() - i - 1 < following) {
            return false;
        }
        for (std::size_t k = 1; k <= following; ++k) {
            const auto byte = static_cast<unsigned char>(bytes[i + k]);
            if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) {
                return false;
            }
        }
        i += following + 1;
    }
    return true;
}

}  // namespace

wxString fromUtf8(const std::string& bytes) {
    if (!wellFormedUtf8(bytes)) {
        return wxString();
    }
    return wxString::FromUTF8(bytes.data(), bytes.size());
}

std::string toUtf8(const wxString& text) {
    const wxScopedCharBuffer buffer = text.utf8_str();
    return std::string(buffer.data(), buffer.length());
}
