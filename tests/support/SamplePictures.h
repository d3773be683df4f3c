// A picture in each format the toolkit's image handlers read, for the
// tests of the size check made before any decoder sees the bytes: a small
// one that shows, and the same with a header that declares more pixels than
// the check lets through.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace samplepictures {

// 160 x 120 (or the size given) in four blocks of four colours: few enough
// colours for every format, and a size an icon can have.
wxImage smallPicture(int width = 160, int height = 120);

struct Sample {
    const char* name;
    wxBitmapType format;   // the handler that reads it
    std::string small;     // smallPicture() of the size asked for, in this format
    bool exact;            // decodes to smallPicture()'s very pixels (JPEG does not)
    std::string tooLarge;  // `small` with a header declaring 9000 x 9000 (81 Mpx)
};

// One sample for each handler that wxInitAllImageHandlers registers, in
// the order the toolkit tries them.
std::vector<Sample> everyFormat(int width = 160, int height = 120);

// The bytes of a picture written by the toolkit's own writer.
std::string encoded(const wxImage& picture, wxBitmapType format);

// Where the first picture's descriptor (its 0x2C) stands in a GIF.
std::size_t gifPictureAt(const std::string& gif);

// An animated cursor of one step, showing the icon file `icon`.
std::string animatedCursor(const std::string& icon);

// While it lives, every decoding the toolkit's image handlers are asked
// for is counted: a spy in each registered handler's place passes the call
// on to it. A picture refused before decoding is allocated by no decoder.
class DecoderCalls {
public:
    DecoderCalls();
    ~DecoderCalls();
    DecoderCalls(const DecoderCalls&) = delete;
    DecoderCalls& operator=(const DecoderCalls&) = delete;

    int of(wxBitmapType format) const;
    int total() const;

private:
    std::map<wxBitmapType, int> m_calls;
    std::vector<std::pair<wxImageHandler*, wxImageHandler*>> m_spies;  // spy, real
};

}  // namespace samplepictures
