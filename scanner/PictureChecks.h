// How a page fetched for viewing is checked before it is decoded and how
// large it is shown; plain functions so they can be checked without a
// window. The decoding itself, with the toolkit's image classes, is in
// scanner/PageDecode.h.
#pragma once

// For wxBitmapType and wxSize alone, which live wholly in the header:
// nothing of the toolkit's core library is linked for them.
#include <wx/gdicmn.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// The formats of the image handlers the program registers, in the order
// the toolkit tries them on bytes of unknown format; the first that reads
// them is the one whose picture is shown.
inline constexpr wxBitmapType kByContent[] = {
    wxBITMAP_TYPE_BMP, wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_TIFF, wxBITMAP_TYPE_GIF,
    wxBITMAP_TYPE_PNM, wxBITMAP_TYPE_PCX, wxBITMAP_TYPE_IFF,  wxBITMAP_TYPE_ICO,  wxBITMAP_TYPE_CUR,
    wxBITMAP_TYPE_ANI, wxBITMAP_TYPE_TGA, wxBITMAP_TYPE_XPM,
};

// What the toolkit is given to decode: the decoder, and the bytes when they
// are not the received ones.
struct Plan {
    wxBitmapType decoder = wxBITMAP_TYPE_INVALID;
    std::string bytes;
    bool rewritten = false;
};

// Reads the picture size the header of `format` declares and checks what
// else that format's decoder trusts; fills in what the decoder is given.
// False for a picture out of bounds and for bytes not of that format.
bool planFor(wxBitmapType format, const unsigned char* d, std::size_t n, Plan& plan);

// The strings of an XPM text, split as the XPM reader splits them, once its
// header passes the check and there are as many strings as its colours and
// rows need: the decoder reads one string per colour and per row without
// knowing how many there are.
bool xpmPictureStrings(const char* data, std::size_t size, std::vector<std::string>& strings);

// The text after the first "/" of a content type, or the whole text when
// it holds none; parameters stay part of it.
std::string contentSubtype(const std::string& contentType);

// A PDF page is not shown at all.
bool isPdf(const std::string& subtype);

// The decoder for a subtype, compared exactly: "jpeg" and "tiff" have
// their own; everything else is tried as XPM text, which a scanner never
// sends, so it fails and is reported as a page that cannot be loaded.
wxBitmapType decoderFor(const std::string& subtype);

// The shown size for a page of `pixels`; never below 1 x 1, which the
// scaling could not draw.
wxSize shownSize(const wxSize& pixels, int divisor);

}  // namespace pageimage
