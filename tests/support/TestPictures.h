// Small picture helpers that many tests share.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

#include <algorithm>

namespace testsupport {

// Whether two pictures have the same size and the same colour in every pixel.
inline bool samePixels(const wxImage& a, const wxImage& b) {
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

// Whether a control shows the picture of this PNG file.
inline bool samePicture(const wxBitmap& shown, const wxString& path) {
    return samePixels(shown.ConvertToImage(), wxImage(path, wxBITMAP_TYPE_PNG));
}

}  // namespace testsupport
