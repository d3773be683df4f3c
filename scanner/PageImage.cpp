#include "scanner/PageImage.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>

namespace pageimage {

bool decode(const char* data, std::size_t size, wxBitmapType type, wxImage& image) {
    image = wxImage();
    if (data == nullptr || size == 0) {
        return false;
    }
    wxLogNull quiet;
    wxMemoryInputStream stream(data, size);
    wxImage decoded;
    if (!decoded.LoadFile(stream, type) || !decoded.IsOk() || decoded.GetWidth() <= 0 || decoded.GetHeight() <= 0) {
        return false;
    }
    image = decoded;
    return true;
}

std::string contentSubtype(const std::string& contentType) {
    const std::size_t slash = contentType.find('/');
    return slash == std::string::npos ? contentType : contentType.substr(slash + 1);
}

bool isPdf(const std::string& subtype) {
    return subtype == "pdf";
}

wxBitmapType decoderFor(const std::string& subtype) {
    if (subtype == "jpeg") {
        return wxBITMAP_TYPE_JPEG;
    }
    if (subtype == "tiff") {
        return wxBITMAP_TYPE_TIFF;
    }
    return wxBITMAP_TYPE_XPM;
}

int scaleDivisor(int resolution, int resolutionUnit) {
    long dotsPerInch = resolution;
    if (resolutionUnit == wxIMAGE_RESOLUTION_CM) {
        dotsPerInch = (static_cast<long>(resolution) * 254 + 50) / 100;
    }
    return static_cast<int>(std::max(1L, dotsPerInch / 100));
}

wxSize shownSize(const wxSize& pixels, int divisor) {
    const int d = std::max(1, divisor);
    return wxSize(std::max(1, pixels.GetWidth() / d), std::max(1, pixels.GetHeight() / d));
}

}  // namespace pageimage
