// A page fetched for viewing, checked for the size its header declares,
// decoded from memory as the viewer does it and scaled to the size it is
// shown at; the scanner's picture in the About window goes through the same
// check and decoding, by content.
//
// Input: one byte that picks the decoder (the viewer's JPEG, TIFF and XPM
// by content type, or the About picture's any), then the bytes received.
#include "FuzzSupport.h"

#include "scanner/PageDecode.h"
#include "scanner/PictureChecks.h"

#include <wx/image.h>

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::initProgram();
    wxInitAllImageHandlers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static const wxBitmapType decoders[] = {
        pageimage::decoderFor("jpeg"),
        pageimage::decoderFor("tiff"),
        pageimage::decoderFor("png"),
        wxBITMAP_TYPE_ANY,
    };
    const wxBitmapType type = decoders[data[0] % 4];
    const std::string page = fuzzsupport::bytes(data + 1, size - 1);

    // The header check before any decoder sees the bytes, and the decoding.
    wxBitmapType detected = wxBITMAP_TYPE_INVALID;
    const bool fits =
        pageimage::pictureHeaderFits(reinterpret_cast<const unsigned char*>(page.data()), page.size(), type, &detected);
    FUZZ_CHECK(!fits || type == wxBITMAP_TYPE_ANY || detected == type);
    wxImage picture;
    if (!pageimage::decode(page.data(), page.size(), type, picture)) {
        FUZZ_CHECK(!picture.IsOk());
        return 0;
    }
    // Nothing is decoded that the check refused, and no decoder made a
    // larger picture than the header it was let through with declared.
    FUZZ_CHECK(fits);
    FUZZ_CHECK(picture.IsOk() && picture.GetWidth() > 0 && picture.GetHeight() > 0);
    FUZZ_CHECK(static_cast<std::uint32_t>(picture.GetWidth()) <= pageimage::kMaxPictureSide &&
               static_cast<std::uint32_t>(picture.GetHeight()) <= pageimage::kMaxPictureSide);
    FUZZ_CHECK(static_cast<std::uint64_t>(picture.GetWidth()) * static_cast<std::uint64_t>(picture.GetHeight()) <=
               pageimage::kMaxPicturePixels);

    const int resolution = picture.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONX);
    const int unit = picture.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONUNIT);
    const int divisor = pageimage::scaleDivisor(resolution, unit);
    FUZZ_CHECK(divisor >= 1);
    const wxSize shown = pageimage::shownSize(picture.GetSize(), divisor);
    FUZZ_CHECK(shown.GetWidth() >= 1 && shown.GetWidth() <= picture.GetWidth());
    FUZZ_CHECK(shown.GetHeight() >= 1 && shown.GetHeight() <= picture.GetHeight());
    picture.Rescale(shown.GetWidth(), shown.GetHeight(), wxIMAGE_QUALITY_NORMAL);
    FUZZ_CHECK(picture.GetSize() == shown);
    return 0;
}
