// Small but valid scanned pages, written with plain code, for the simulator
// to serve and for tests to compare what the client stored with what the
// scanner sent. Each page shows `marks` black bars (for example its page
// number), so pages differ.
#pragma once

#include <string>

namespace samplepages {

// A one-page PDF (A4) with the text shown on it; plain ASCII text.
std::string pdf(const std::string& text);

// A baseline greyscale JPEG with a JFIF density of `dpi` dots per inch; the
// width and height are rounded up to multiples of 8.
std::string jpeg(int width, int height, int dpi, int marks);

// An uncompressed greyscale TIFF with a resolution of `dpi` dots per inch.
std::string tiff(int width, int height, int dpi, int marks);

}  // namespace samplepages
