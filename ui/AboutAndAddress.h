// The About window's state and the decoding of the scanner's picture.
#pragma once

#include "ui/forms/AboutFrame.h"

#include <wx/image.h>
#include <wx/weakref.h>

#include <cstddef>

// The About window made by an earlier click. It is a weak reference: closing
// the window destroys it and this becomes null, so a later click never
// touches a window that is gone.
extern wxWeakRef<AboutFrame> aframe;
// That window's id; 0 until one is made.
extern int g_aboutwinid;

// Decodes a picture of any registered format from `size` bytes. False, with
// `image` left empty, for bytes that are not a picture with a size: the
// bytes come from the scanner, and no decoder complaint may reach the log.
bool decodePicture(const char* data, std::size_t size, wxImage& image);
