// How a page fetched for viewing is decoded and how large it is shown;
// plain functions so they can be checked without a window.
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include <cstddef>
#include <string>

class wxImage;

namespace pageimage {

// Decodes `size` bytes with the decoder `type` (wxBITMAP_TYPE_ANY: by their
// content). False, with `image` left empty, for bytes that are not a picture
// with a size: the bytes come from the scanner, and no decoder complaint may
// reach the log, which would pop up a log window besides the caller's box.
bool decode(const char* data, std::size_t size, wxBitmapType type, wxImage& image);

// The text after the first "/" of a content type, or the whole text when
// it holds none; parameters stay part of it.
std::string contentSubtype(const std::string& contentType);

// A PDF page is not shown at all.
bool isPdf(const std::string& subtype);

// The decoder for a subtype, compared exactly: "jpeg" and "tiff" have
// their own; everything else is tried as XPM text, which a scanner never
// sends, so it fails and is reported as a page that cannot be loaded.
wxBitmapType decoderFor(const std::string& subtype);

// Pages are shown at about 100 dots per inch: the divisor is the page's
// resolution / 100, at least 1. `resolutionUnit` is the picture's
// wxIMAGE_OPTION_RESOLUTIONUNIT; a resolution given per centimetre is
// turned into dots per inch first.
int scaleDivisor(int resolution, int resolutionUnit);

// The shown size for a page of `pixels`; never below 1 x 1, which the
// scaling could not draw.
wxSize shownSize(const wxSize& pixels, int divisor);

}  // namespace pageimage
