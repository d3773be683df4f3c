// The decoding half of the page viewer's pictures: the toolkit's decoders,
// given only what the header checks of scanner/PictureChecks.cpp let through.
#include "scanner/PageDecode.h"

#include "scanner/PictureChecks.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xpmdecod.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pageimage {

namespace {

// An XPM picture from its checked strings, through the decoder's own reader
// of strings. The toolkit's reader of XPM text splits it with an
// overlapping copy that can garble it (and then reach the decoder's
// assertions with a header that was never checked).
bool decodeXpm(const char* data, std::size_t size, wxImage& image) {
    std::vector<std::string> strings;
    if (!xpmPictureStrings(data, size, strings)) {
        return false;
    }
    std::vector<const char*> lines;
    lines.reserve(strings.size() + 1);
    for (const std::string& line : strings) lines.push_back(line.c_str());
    lines.push_back(nullptr);
    image = wxXPMDecoder().ReadData(lines.data());
    return image.IsOk();
}

bool decodePlanned(const Plan& plan, const char* data, std::size_t size, wxImage& image) {
    if (plan.rewritten) {
        data = plan.bytes.data();
        size = plan.bytes.size();
    }
    wxImage decoded;
    bool read = false;
    if (plan.decoder == wxBITMAP_TYPE_XPM) {
        read = decodeXpm(data, size, decoded);
    } else {
        wxMemoryInputStream stream(data, size);
        read = decoded.LoadFile(stream, plan.decoder);
    }
    if (!read || !decoded.IsOk() || decoded.GetWidth() <= 0 || decoded.GetHeight() <= 0) {
        return false;
    }
    image = decoded;
    return true;
}

}  // namespace

bool decode(const char* data, std::size_t size, wxBitmapType type, wxImage& image) {
    image = wxImage();
    if (data == nullptr || size == 0) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    wxLogNull quiet;
    // As the toolkit does with a picture of unknown format: each reader that
    // takes the bytes in turn, until one decodes them; here only a reader
    // whose header check they pass.
    Plan plan;
    for (const wxBitmapType format : kByContent) {
        if ((type == wxBITMAP_TYPE_ANY || type == format) && planFor(format, bytes, size, plan) &&
            decodePlanned(plan, data, size, image)) {
            return true;
        }
    }
    return false;
}

int scaleDivisor(int resolution, int resolutionUnit) {
    long dotsPerInch = resolution;
    if (resolutionUnit == wxIMAGE_RESOLUTION_CM) {
        dotsPerInch = (static_cast<long>(resolution) * 254 + 50) / 100;
    }
    return static_cast<int>(std::max(1L, dotsPerInch / 100));
}

}  // namespace pageimage
