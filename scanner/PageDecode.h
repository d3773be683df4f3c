// A page fetched for viewing decoded with the toolkit's image classes once
// its header has passed the checks of scanner/PictureChecks.h, and the scale it
// is shown at.
#pragma once

#include <wx/gdicmn.h>

#include <cstddef>

class wxImage;

namespace pageimage {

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

// Pages are shown at about 100 dots per inch: the divisor is the page's
// resolution / 100, at least 1. `resolutionUnit` is the picture's
// wxIMAGE_OPTION_RESOLUTIONUNIT; a resolution given per centimetre is
// turned into dots per inch first.
int scaleDivisor(int resolution, int resolutionUnit);

}  // namespace pageimage
