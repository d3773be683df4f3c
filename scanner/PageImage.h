// How a page fetched for viewing is decoded and how large it is shown;
// plain functions so they can be checked without a window.
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include <cstddef>
#include <cstdint>
#include <string>

class wxImage;

namespace pageimage {

// The largest picture that is decoded at all: 64 Mi pixels (8192 x 8192),
// at most 32767 on a side. The largest page the scanner makes (A3 width,
// 400 mm long, 300 dpi) is about 17 Mpx and an 8K screen is 33 Mpx; a header
// that declares more is not a page, and decoding it would allocate without
// end (20000 x 20000 is 1.2 GB).
constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 26;
constexpr std::uint32_t kMaxPictureSide = 32767;

// The check made on the bytes before any decoder sees them: reads the
// picture size that the header of `data` declares for the decoder `type`
// (wxBITMAP_TYPE_ANY: whichever of the program's image handlers, tried in
// the toolkit's order, reads the bytes first) without decoding anything,
// and checks the other header values that decoder trusts. True, with
// `detected` set to that format, when the declared size is within the
// bounds above. False for a larger picture and for a header it cannot
// read. Every format the handlers of wxInitAllImageHandlers read has a size
// in its header: PNG, JPEG, TIFF, BMP, GIF, PNM, PCX, IFF, ICO, CUR, ANI,
// TGA and XPM.
bool pictureHeaderFits(const unsigned char* data, std::size_t size, wxBitmapType type,
                       wxBitmapType* detected = nullptr);

// Decodes `size` bytes with the decoder `type` (wxBITMAP_TYPE_ANY: by their
// content, each handler that reads them in turn until one decodes them)
// once pictureHeaderFits accepts them for it. A GIF is given to its decoder
// as its first picture alone and an animated cursor as the icon of its
// first step: those decoders otherwise read every frame the data holds.
// False, with `image` left empty, for bytes that are not a picture of an
// acceptable size: the bytes come from the scanner, and no decoder
// complaint may reach the log, which would pop up a log window besides the
// caller's box.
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
