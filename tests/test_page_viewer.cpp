// Viewing one scanned page: the request, the decoders, the scaling by the
// page's resolution, and the viewer window that is reused while it exists.
#include "scanner/PageDecode.h"
#include "scanner/PictureChecks.h"
#include "scanner/ScannerGlobals.h"
#include "support/DialogTesting.h"
#include "support/GuiTest.h"
#include "support/SamplePages.h"
#include "support/SamplePictures.h"
#include "support/ScannerPresets.h"
#include "support/ScannerSimulator.h"
#include "support/SessionFixture.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"
#include "support/TestFrame.h"
#include "ui/forms/ImgFrame.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <stdexcept>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

class ViewerTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        setScanStatus(3);
        openSession();
        // A fatal failure while opening the session leaves the frame unusable, so the rest of the
        // set-up is skipped and the test body's own assertions report it.
        if (HasFatalFailure()) return;
        // A non-empty format pattern is needed before any page is fetched: the last test clears
        // this field and gets the "Empty Filename Format" box with no request made.
        frame->mtxtFormat->SetValue("<FP><SN>");
        // Set-up traffic is cleared so that request counts and lookups in each test see only the
        // requests its own views make.
        scanner.clearRequests();
    }

    // Drives the frame as the operator would: the page number goes into the spin control, then the
    // click handler runs directly with the fixture's click event, so any dialog it raises happens
    // inside this call.
    void view(int page) {
        frame->spGet1Image->SetValue(page);
        frame->On_Get1Image_Click(click);
    }

    // Counts only page fetches, so a status request made by the same click is not counted; rfind
    // with a start position of 0 succeeds only when the path begins with the prefix.
    std::size_t pageRequests() const {
        std::size_t n = 0;
        for (const auto& request : scanner.requests())
            if (request.path.rfind("/api/session/image/", 0) == 0) ++n;
        return n;
    }

    // The live viewer windows.
    static std::vector<ImgFrame*> viewers() {
        // Closing a frame only schedules its destruction, and it stays in wxTopLevelWindows until
        // idle processing deletes it; frames already marked as being deleted are skipped so a
        // closed viewer no longer counts as open.
        std::vector<ImgFrame*> found;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* viewer = dynamic_cast<ImgFrame*>(window);
            if (viewer != nullptr && !viewer->IsBeingDeleted()) found.push_back(viewer);
        }
        return found;
    }

    static ImgFrame* onlyViewer() {
        const auto found = viewers();
        // This is EXPECT rather than ASSERT because a static helper cannot stop the test; callers
        // assert on the returned pointer instead.
        EXPECT_EQ(found.size(), 1u);
        // With zero viewers this returns null. With several, it returns the first and the
        // expectation above has already failed.
        return found.empty() ? nullptr : found.front();
    }

    // The size of the bitmap shown in the viewer, which is the picture after scaling and not the
    // window's size.
    static wxSize pictureSize(ImgFrame* viewer) { return viewer->bmpImgViewer->GetBitmap().GetSize(); }

};


// A small JPEG whose frame header declares `width` x `height` pixels while
// its scan holds 64 x 64: the decoder would fill the rest, at full size.
std::string jpegDeclaring(unsigned width, unsigned height) {
    // A real 64 x 64 JPEG is patched so that only its SOF0 header lies about the size. The scan
    // data stays a valid 64 x 64 picture, so any refusal can only come from the declared size.
    std::string bytes = samplepages::jpeg(64, 64, 100, 1);
    // The SOF0 segment is the marker (2 bytes), its length (2) and its precision (1), followed by
    // a big-endian height and then a big-endian width, hence offsets 5 through 8 from the marker.
    const std::size_t frame = bytes.find("\xff\xc0");
    // Only the low 16 bits are stored; for example, 20000 is written as bytes 0x4E then 0x20.
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width);
    return bytes;
}

// Writes the low 16 bits in the requested byte order: put16(out, 42, true) appends 42 then 0, and
// with little set to false it appends 0 then 42.
void put16(std::string& out, unsigned v, bool little) {
    out += static_cast<char>(little ? v : v >> 8);
    out += static_cast<char>(little ? v >> 8 : v);
}
// Two put16 calls, with the high half first when big-endian; put32(out, 8, false) appends 0, 0, 0,
// 8.
void put32(std::string& out, std::uint32_t v, bool little) {
    put16(out, little ? v & 0xffff : v >> 16, little);
    put16(out, little ? v >> 16 : v & 0xffff, little);
}

// A TIFF header and first directory holding only these (tag, type, value)
// entries, each value in its entry.
std::string tiffDeclaring(std::vector<std::array<std::uint32_t, 3>> entries, bool little = true) {
    // "II" marks a little-endian TIFF and "MM" a big-endian one; every later number follows the
    // same order.
    std::string out = little ? "II" : "MM";
    put16(out, 42, little);
    // The first directory starts at offset 8, right after this 8-byte header.
    put32(out, 8, little);
    // The directory's entry count, followed by 12 bytes per entry and then a 4-byte next-directory
    // offset.
    put16(out, static_cast<unsigned>(entries.size()), little);
    for (const auto& [tag, type, value] : entries) {
        put16(out, tag, little);
        put16(out, type, little);
        // Each entry declares a count of 1, so its single value fits inside the entry's 4-byte
        // value field.
        put32(out, 1, little);
        // Type 3 is a 16-bit SHORT, which sits in the first two bytes of the value field with zero
        // padding after it; any other type is written as a 32-bit value.
        if (type == 3) {
            put16(out, value, little);
            put16(out, 0, little);
        } else {
            put32(out, value, little);
        }
    }
    // A next-directory offset of 0 ends the chain, so the reader finds only this directory.
    put32(out, 0, little);
    return out;
}

// Builds a minimal little-endian BigTIFF whose single directory holds a width (tag 256) and a
// height (tag 257), each stored as an 8-byte value so that sizes beyond 32 bits can be declared.
std::string bigTiffDeclaring(std::uint64_t width, std::uint64_t height) {
    std::string out = "II";
    // The BigTIFF header is the version 43, an offset size of 8, a reserved 0, and an 8-byte
    // offset to the first directory. That header is 16 bytes long, so the offset written is 16.
    put16(out, 43, true);
    put16(out, 8, true);
    put16(out, 0, true);
    put32(out, 16, true);
    put32(out, 0, true);
    // The directory's entry count is itself 8 bytes wide in BigTIFF, written here as the low half
    // 2 and the high half 0.
    put32(out, 2, true);
    put32(out, 0, true);
    for (const auto& [tag, value] : {std::pair<unsigned, std::uint64_t>{256, width}, {257, height}}) {
        put16(out, tag, true);
        put16(out, 16, true);  // LONG8
        // In BigTIFF each entry is 20 bytes: tag, type, an 8-byte count of 1 (written as 1 then
        // 0), and an 8-byte value.
        put32(out, 1, true);
        put32(out, 0, true);
        // The 64-bit value is split into halves, low half first: for 1 << 33 the halves are 0 and
        // 2.
        put32(out, static_cast<std::uint32_t>(value), true);
        put32(out, static_cast<std::uint32_t>(value >> 32), true);
    }
    // An 8-byte next-directory offset of 0 ends the chain.
    put32(out, 0, true);
    put32(out, 0, true);
    return out;
}

// Only the signature and an IHDR chunk are built, with no pixel data, so any result can come only
// from the header check.
std::string pngDeclaring(std::uint32_t width, std::uint32_t height) {
    std::string out("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores its numbers big-endian, hence little is false here.
    put32(out, width, false);
    put32(out, height, false);
    out += std::string("\x08\x02\0\0\0\0\0\0\0", 9);
    return out;
}

// A BMP file header followed by a 40-byte info header, with no pixel data. The 54 written twice is
// the file size and the pixel-data offset, and 14 + 40 = 54.
std::string bmpDeclaring(std::int32_t width, std::int32_t height) {
    std::string out = "BM";
    put32(out, 54, true);
    put32(out, 0, true);
    put32(out, 54, true);
    put32(out, 40, true);
    put32(out, static_cast<std::uint32_t>(width), true);
    // Written as unsigned, a negative height keeps its two's-complement bits, and BMP reads a
    // negative height as rows stored top-down.
    put32(out, static_cast<std::uint32_t>(height), true);
    // These 28 zero bytes complete the 40-byte info header after its size, width and height fields
    // (40 - 12 = 28).
    out += std::string(28, '\0');
    return out;
}

// Encodes a blank 16 x 16 picture as PNG in memory through the toolkit's PNG handler, so callers
// need the image handlers registered first.
std::string pngBytes() {
    wxImage picture(16, 16);
    wxMemoryOutputStream out;
    picture.SaveFile(out, wxBITMAP_TYPE_PNG);
    // The buffer is sized from the stream and then filled by CopyTo, so it holds exactly the
    // encoded bytes.
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

}  // namespace

TEST(PageImage, SubtypeAndDecoder) {
    struct Case {
        const char* contentType;
        const char* subtype;
        bool pdf;
        wxBitmapType decoder;
    };
    // The subtype is everything after the first '/', taken exactly as given: case and parameters
    // are kept, a value with no '/' is returned whole, and only "a/b/tiff" shows that the split
    // happens at the first slash. Only the exact subtypes "jpeg" and "tiff" get their own decoder;
    // every other case here maps to wxBITMAP_TYPE_XPM.
    const Case cases[] = {
        {"image/jpeg", "jpeg", false, wxBITMAP_TYPE_JPEG},
        {"image/tiff", "tiff", false, wxBITMAP_TYPE_TIFF},
        {"application/pdf", "pdf", true, wxBITMAP_TYPE_XPM},
        {"image/png", "png", false, wxBITMAP_TYPE_XPM},
        {"image/JPEG", "JPEG", false, wxBITMAP_TYPE_XPM},
        {"image/jpeg; charset=binary", "jpeg; charset=binary", false, wxBITMAP_TYPE_XPM},
        {"jpeg", "jpeg", false, wxBITMAP_TYPE_JPEG},
        {"a/b/tiff", "b/tiff", false, wxBITMAP_TYPE_XPM},
        {"", "", false, wxBITMAP_TYPE_XPM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentType);
        const std::string subtype = pageimage::contentSubtype(c.contentType);
        EXPECT_EQ(subtype, c.subtype);
        EXPECT_EQ(pageimage::isPdf(subtype), c.pdf);
        EXPECT_EQ(pageimage::decoderFor(subtype), c.decoder);
    }
}

TEST(PageImage, HeadersDeclaringMoreThanTheBoundAreRefusedUndecoded) {
    wxInitAllImageHandlers();  // for the PNG sample
    const std::string jpeg = samplepages::jpeg(64, 64, 100, 1);
    const std::string xpm16 = "/* XPM */\nstatic char* p[] = {\n\"16 16 1 1\",\n\"a c #000000\",\n};\n";
    struct Case {
        const char* what;
        std::string bytes;
        wxBitmapType type;
        bool fits;
        wxBitmapType detected;
    };
    // The cases bracket the pixel bound. 32767 x 2048 = 67,106,816 pixels fits, while 8192 x 8193
    // = 67,117,056 does not. Separately, a side of 32768 is refused even with only 16 rows, and a
    // zero height is refused.
    const Case cases[] = {
        {"jpeg", jpeg, wxBITMAP_TYPE_JPEG, true, wxBITMAP_TYPE_JPEG},
        {"jpeg found by content", jpeg, wxBITMAP_TYPE_ANY, true, wxBITMAP_TYPE_JPEG},
        {"20000 x 20000 jpeg", jpegDeclaring(20000, 20000), wxBITMAP_TYPE_JPEG, false, wxBITMAP_TYPE_INVALID},
        {"20000 x 20000 jpeg by content", jpegDeclaring(20000, 20000), wxBITMAP_TYPE_ANY, false, wxBITMAP_TYPE_INVALID},
        {"the most pixels", jpegDeclaring(32767, 2048), wxBITMAP_TYPE_JPEG, true, wxBITMAP_TYPE_JPEG},
        {"one side too long", jpegDeclaring(32768, 16), wxBITMAP_TYPE_JPEG, false, wxBITMAP_TYPE_INVALID},
        {"one pixel row too many", jpegDeclaring(8192, 8193), wxBITMAP_TYPE_JPEG, false, wxBITMAP_TYPE_INVALID},
        {"no height", jpegDeclaring(64, 0), wxBITMAP_TYPE_JPEG, false, wxBITMAP_TYPE_INVALID},
        // The decoder skips stray bytes and fill before a marker, and so does the check.
        {"stray bytes", jpeg.substr(0, 2) + "junk\xff\xff" + jpeg.substr(2), wxBITMAP_TYPE_JPEG, true,
         wxBITMAP_TYPE_JPEG},
        {"cut before the frame", jpeg.substr(0, 30), wxBITMAP_TYPE_JPEG, false, wxBITMAP_TYPE_INVALID},
        {"jpeg read as tiff", jpeg, wxBITMAP_TYPE_TIFF, false, wxBITMAP_TYPE_INVALID},
        {"tiff", samplepages::tiff(64, 64, 200, 1), wxBITMAP_TYPE_TIFF, true, wxBITMAP_TYPE_TIFF},
        {"tiff, big-endian", tiffDeclaring({{{256, 3, 640}}, {{257, 4, 480}}}, false), wxBITMAP_TYPE_ANY, true,
         wxBITMAP_TYPE_TIFF},
        {"huge tiff", tiffDeclaring({{{256, 4, 100000}}, {{257, 4, 100000}}}), wxBITMAP_TYPE_TIFF, false,
         wxBITMAP_TYPE_INVALID},
        {"tiff naming its width twice", tiffDeclaring({{{256, 3, 64}}, {{256, 4, 90000}}, {{257, 3, 64}}}),
         wxBITMAP_TYPE_TIFF, false, wxBITMAP_TYPE_INVALID},
        {"tiff without a height", tiffDeclaring({{{256, 3, 64}}}), wxBITMAP_TYPE_TIFF, false, wxBITMAP_TYPE_INVALID},
        {"bigtiff", bigTiffDeclaring(640, 480), wxBITMAP_TYPE_TIFF, true, wxBITMAP_TYPE_TIFF},
        {"huge bigtiff", bigTiffDeclaring(std::uint64_t{1} << 33, 1), wxBITMAP_TYPE_TIFF, false,
         wxBITMAP_TYPE_INVALID},
        {"png", pngBytes(), wxBITMAP_TYPE_ANY, true, wxBITMAP_TYPE_PNG},
        {"huge png", pngDeclaring(0x7fffffff, 2), wxBITMAP_TYPE_ANY, false, wxBITMAP_TYPE_INVALID},
        // The PNG library would read on through 1.7 GB that never came.
        {"png with a chunk longer than the data", pngDeclaring(4, 3) + std::string("\x65\x79\x00\x2aIDATx\x9c", 10),
         wxBITMAP_TYPE_ANY, false, wxBITMAP_TYPE_INVALID},
        {"bmp stored top-down", bmpDeclaring(640, -480), wxBITMAP_TYPE_ANY, true, wxBITMAP_TYPE_BMP},
        {"huge bmp", bmpDeclaring(30000, -30000), wxBITMAP_TYPE_ANY, false, wxBITMAP_TYPE_INVALID},
        {"xpm", xpm16, wxBITMAP_TYPE_XPM, true, wxBITMAP_TYPE_XPM},
        {"huge xpm", "/* XPM */\n\"20000 20000 1 1\",\n\"a c #000000\",\n", wxBITMAP_TYPE_XPM, false,
         wxBITMAP_TYPE_INVALID},
        // Read as the reader reads it: comments first, then the first string.
        {"xpm with a comment", "/* XPM */ /* \"1 1 1 1\" */ \"20000 20000 1 1\",\n", wxBITMAP_TYPE_XPM, false,
         wxBITMAP_TYPE_INVALID},
        {"xpm with too many characters per pixel", "/* XPM */\n\"1 1 1 64\",\n", wxBITMAP_TYPE_XPM, false,
         wxBITMAP_TYPE_INVALID},
        {"xpm ending on a quote", "/* XPM */\n\"16 16 1 1\"", wxBITMAP_TYPE_XPM, false, wxBITMAP_TYPE_INVALID},
        // The reader removes it by copying from past its buffer.
        {"xpm with a comment left open", "/* XPM */\n\"16 16 1 1\",\n\"a c #000000\",\n/* end", wxBITMAP_TYPE_XPM, false,
         wxBITMAP_TYPE_INVALID},
        {"gif, whose frames are not read ahead", std::string("GIF89a\x10\0\x10\0\0\0\0;", 14), wxBITMAP_TYPE_ANY, false,
         wxBITMAP_TYPE_INVALID},
        {"empty", "", wxBITMAP_TYPE_ANY, false, wxBITMAP_TYPE_INVALID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The detected type is reset before each call. Every refused case expects it to stay
        // INVALID, and every accepted one expects the concrete format found.
        wxBitmapType detected = wxBITMAP_TYPE_INVALID;
        const auto* data = reinterpret_cast<const unsigned char*>(c.bytes.data());
        EXPECT_EQ(pageimage::pictureHeaderFits(data, c.bytes.size(), c.type, &detected), c.fits);
        EXPECT_EQ(detected, c.detected);
    }
    // A null buffer of length 0 is refused, and here the detected-type pointer is left out, so
    // that argument is optional.
    EXPECT_FALSE(pageimage::pictureHeaderFits(nullptr, 0, wxBITMAP_TYPE_ANY));
}

namespace {

// A shorthand that passes a string's bytes to the header check, and optionally reports the format
// it detected.
bool fits(const std::string& bytes, wxBitmapType type = wxBITMAP_TYPE_ANY, wxBitmapType* detected = nullptr) {
    return pageimage::pictureHeaderFits(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), type,
                                        detected);
}

}  // namespace

// Every format the program's image handlers read: a small picture is found
// by its content and decodes to its own pixels, by that format's decoder
// alone; one whose header declares more than the bound is refused before
// any decoder is asked for it, so none allocates it.
TEST(PageImage, EveryFormatTheHandlersReadDecodesAndOneDeclaringTooMuchIsNeverDecoded) {
    wxInitAllImageHandlers();
    // Every exact sample is compared against this one reference picture, which each format's small
    // sample encodes at 160 x 120.
    const wxImage expected = samplepictures::smallPicture();
    for (const samplepictures::Sample& sample : samplepictures::everyFormat()) {
        SCOPED_TRACE(sample.name);
        wxBitmapType detected = wxBITMAP_TYPE_INVALID;
        // Checked both ways: found by content with wxBITMAP_TYPE_ANY, and again with the format
        // named explicitly.
        EXPECT_TRUE(fits(sample.small, wxBITMAP_TYPE_ANY, &detected));
        EXPECT_EQ(detected, sample.format);
        EXPECT_TRUE(fits(sample.small, sample.format));

        // Constructed fresh for each sample, so its total counts only the decoder calls made for
        // this sample.
        samplepictures::DecoderCalls calls;
        wxImage image;
        ASSERT_TRUE(pageimage::decode(sample.small.data(), sample.small.size(), wxBITMAP_TYPE_ANY, image));
        EXPECT_EQ(image.GetSize(), wxSize(160, 120));
        // Only samples marked exact are compared pixel by pixel; the others are checked for size
        // alone.
        if (sample.exact) {
            EXPECT_TRUE(testsupport::samePixels(image, expected));
        }
        // XPM text is decoded from its strings, without the handler (below).
        const int decodings = sample.format == wxBITMAP_TYPE_XPM ? 0 : 1;
        // Exactly one decoder call is expected for each non-XPM format, which shows decode does
        // not try several handlers in turn.
        EXPECT_EQ(calls.total(), decodings);

        EXPECT_FALSE(fits(sample.tooLarge));
        EXPECT_FALSE(fits(sample.tooLarge, sample.format));
        // The oversized sample must fail with the image left not OK, and the unchanged count below
        // shows that no decoder was even called for it.
        EXPECT_FALSE(pageimage::decode(sample.tooLarge.data(), sample.tooLarge.size(), wxBITMAP_TYPE_ANY, image));
        EXPECT_FALSE(image.IsOk());
        EXPECT_EQ(calls.total(), decodings);
    }
}

namespace {

std::string sampleIn(const char* format, bool tooLarge = false) {
    for (const samplepictures::Sample& sample : samplepictures::everyFormat())
        if (std::string(sample.name) == format) return tooLarge ? sample.tooLarge : sample.small;
    // Throwing on an unknown name makes a misspelt format fail the test loudly, instead of letting
    // it run with empty bytes.
    throw std::runtime_error(std::string("no sample ") + format);
}

// Writes a 16-bit little-endian value in place; the string must already reach offset at + 1.
void set16le(std::string& bytes, std::size_t at, unsigned v) {
    bytes[at] = static_cast<char>(v);
    bytes[at + 1] = static_cast<char>(v >> 8);
}

void set32le(std::string& bytes, std::size_t at, std::uint32_t v) {
    set16le(bytes, at, v & 0xffff);
    set16le(bytes, at + 2, v >> 16);
}

// The bytes are taken by value, so each case patches its own copy and the shared samples stay
// intact for the other cases.
std::string patched(std::string bytes, const std::function<void(std::string&)>& change) {
    change(bytes);
    return bytes;
}

}  // namespace

// What else each format's reader trusts in its header besides the size,
// where trusting it would make the reader write or read outside its memory,
// divide by zero or exhaust its stack: refused too, before decoding. And
// what the readers take besides: comments in a PNM header, a PNG in an icon.
TEST(PageImage, HeaderValuesTheReadersTrustAreCheckedToo) {
    wxInitAllImageHandlers();
    const std::string gif = sampleIn("GIF"), pnm = sampleIn("PNM"), pcx = sampleIn("PCX"), tga = sampleIn("TGA");
    const std::string iff = sampleIn("IFF"), ico = sampleIn("ICO"), png = sampleIn("PNG");
    // The PNM pixel data that follows the "255\n" maximum-value line, reused below under
    // hand-written headers.
    const std::string pnmData = pnm.substr(pnm.find("255\n") + 4);
    // An icon of two pictures: the small one, then one declaring too much.
    const std::string dib = ico.substr(22), hugeDib = sampleIn("ICO", true).substr(22);
    // This header declares two pictures (the count byte is 2) and copies the sample's directory
    // entry twice; the offsets are then fixed below.
    std::string twoPictures = std::string("\0\0\1\0\2\0", 6) + ico.substr(6, 16) + ico.substr(6, 16) + dib + hugeDib;
    // Each entry's data offset sits 12 bytes into the entry. The first picture starts right after
    // the 6-byte header and two entries (6 + 2 × 16 = 38), and the second starts dib.size() bytes
    // later.
    set32le(twoPictures, 6 + 12, 38);
    set32le(twoPictures, 22 + 12, static_cast<std::uint32_t>(38 + dib.size()));
    // Wraps any picture bytes, a PNG included, in a one-entry icon whose entry declares 160 x 120
    // and whose data starts at 6 + 16 = 22.
    auto iconHolding = [](const std::string& picture) {
        std::string icon = std::string("\0\0\1\0\1\0", 6) + std::string(16, '\0') + picture;
        icon[6] = static_cast<char>(160);
        icon[7] = static_cast<char>(120);
        set32le(icon, 6 + 12, 22);
        return icon;
    };
    const std::string ani = samplepictures::animatedCursor(sampleIn("CUR"));
    struct Case {
        const char* what;
        std::string bytes;
        bool fits;
    };
    // Each refused case must fail both the header check and decode with no decoder call, while
    // each accepted case must decode to the reference picture.
    const Case cases[] = {
        // The frame buffer would be allocated empty and written, the code
        // tables written past their end.
        {"gif picture of no width", patched(gif, [](std::string& b) { set16le(b, samplepictures::gifPictureAt(b) + 5, 0); }),
         false},
        {"gif code size 12", patched(gif, [](std::string& b) { b[samplepictures::gifPictureAt(b) + 10] = 12; }), false},
        {"pnm with comments", "P6\n# scanner picture\n160 120\n# most\n255\n" + pnmData, true},
        {"pnm largest value 0", "P6\n160 120\n0\n" + pnmData, false},
        {"pnm largest value 65536, read as 0", "P6\n160 120\n65536\n" + pnmData, false},
        {"pnm width with a sign", "P6\n-160 120\n255\n" + pnmData, false},
        {"pnm of thousands of comment lines", "P6\n" + [] { std::string c; for (int i = 0; i < 5000; ++i) c += "#\n"; return c; }() + "160 120\n255\n" + pnmData, false},
        {"pcx rows shorter than its width", patched(pcx, [](std::string& b) { set16le(b, 66, 100); }), false},
        {"pcx corners the wrong way round", patched(pcx, [](std::string& b) { set16le(b, 4, 200); }), false},
        {"tga colour map not from its first entry",
         patched(tga, [](std::string& b) { b[1] = 1; b[2] = 1; b[16] = 8; set16le(b, 3, 5); set16le(b, 5, 4); b[7] = 24; }),
         false},
        {"tga colour map of 64-bit entries",
         patched(tga, [](std::string& b) { b[1] = 1; b[2] = 1; b[16] = 8; set16le(b, 5, 4); b[7] = 64; }), false},
        {"tga origin beyond its width", patched(tga, [](std::string& b) { set16le(b, 8, 161); }), false},
        // Looked up in, or given alpha values through, what is not there.
        {"tga colour-mapped without a colour map", patched(tga, [](std::string& b) { b[2] = 1; b[16] = 8; }), false},
        {"tga of 16 bits a pixel with 24-bit map entries",
         patched(tga, [](std::string& b) { b[1] = 1; b[16] = 16; b[7] = 24; }), false},
        {"iff transparent colour outside its map", patched(iff, [](std::string& b) { b[32] = 0; b[33] = 8; }), false},
        {"iff of 24 planes without a colour map", patched(iff, [](std::string& b) { b[28] = 24; b.erase(40, 32); }),
         false},
        {"iff of 30 planes", patched(iff, [](std::string& b) { b[28] = 30; }), false},
        {"iff body cut short", iff.substr(0, iff.size() - 100), false},
        {"icon whose second picture declares too much", twoPictures, false},
        {"icon holding a png", iconHolding(png), true},
        {"icon holding a png declaring too much", iconHolding(sampleIn("PNG", true)), false},
        {"animated cursor whose first step names a missing icon",
         patched(ani, [](std::string& b) { b.insert(56, std::string("seq \4\0\0\0\3\0\0\0", 12)); }), false},
        {"animated cursor with a header of another size", patched(ani, [](std::string& b) { b[16] = 32; }), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fits(c.bytes), c.fits);
        samplepictures::DecoderCalls calls;
        wxImage image;
        // decode is expected to agree with the header check in every case, which ties its result
        // to that check.
        EXPECT_EQ(pageimage::decode(c.bytes.data(), c.bytes.size(), wxBITMAP_TYPE_ANY, image), c.fits);
        if (c.fits) {
            EXPECT_EQ(image.GetSize(), wxSize(160, 120));
            EXPECT_TRUE(testsupport::samePixels(image, samplepictures::smallPicture()));
        } else {
            // A count of zero shows the refusal came before any decoder was asked, so no decoder
            // allocated memory for these headers.
            EXPECT_EQ(calls.total(), 0);
        }
    }
}

// GIFs the fuzz target found: the decoder gives up on codes that fill its
// table without a clear code and on a code size of 1, and then does not free
// the frame it allocated; it read 4 GiB of nothing after data that ended
// just past a sub-block the data cut short. The first two are refused
// before decoding, the last shows what its whole sub-blocks hold.
TEST(PageImage, GifCodesTheDecoderGivesUpOnAreRefusedAndCutDataEnds) {
    wxInitAllImageHandlers();
    const struct {
        const char* seed;
        bool decodes;
        wxSize size;
    } cases[] = {
        {"gif_table_filled_without_a_clear_code", false, {}},
        {"gif_code_size_1", false, {}},
        {"gif_data_ending_two_bytes_into_a_sub_block", true, {100, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        // The seeds are read from the fuzz corpus under the source tree. The first byte of each
        // file is dropped, and only the rest is passed to decode.
        std::ifstream in(std::string(VELDO_SOURCE_DIR) + "/tests/fuzz/corpus/page_image/" + c.seed, std::ios::binary);
        const std::string bytes = std::string(std::istreambuf_iterator<char>(in), {}).substr(1);
        ASSERT_FALSE(bytes.empty());
        samplepictures::DecoderCalls calls;
        wxImage image;
        EXPECT_EQ(pageimage::decode(bytes.data(), bytes.size(), wxBITMAP_TYPE_ANY, image), c.decodes);
        // A refused seed must make no decoder call at all, and the seed that decodes must make
        // exactly one.
        EXPECT_EQ(calls.total(), c.decodes ? 1 : 0);
        if (c.decodes) {
            EXPECT_EQ(image.GetSize(), c.size);
        }
    }
}

// A GIF animation shows its first picture. Its later frames are never read:
// this one's second frame is larger than its screen, which the decoder
// refuses the whole animation for when it reads that far.
TEST(PageImage, AGifShowsItsFirstPictureWithoutReadingItsFrames) {
    wxInitAllImageHandlers();
    std::string animation = sampleIn("GIF");
    // The version becomes 89a and the final byte (the trailer) is removed, so a second frame can
    // be appended before a new trailer.
    animation.replace(3, 3, "89a");
    animation.pop_back();  // the end
    animation += std::string("\x2c\0\0\0\0\x2c\x01\x2c\x01\0\x02\x02\x4c\x01\0;", 17);
    wxImage image;
    // decode must succeed and show the first picture, even though the appended frame is one the
    // toolkit's own loader rejects.
    ASSERT_TRUE(pageimage::decode(animation.data(), animation.size(), wxBITMAP_TYPE_ANY, image));
    EXPECT_TRUE(testsupport::samePixels(image, samplepictures::smallPicture()));

    // The same bytes are then loaded through the toolkit's GIF handler, which does read that far
    // and refuses the whole file. This proves the appended frame really is bad, so decode's
    // success came from not reading it.
    wxMemoryInputStream whole(animation.data(), animation.size());
    // Silences the error the toolkit logs on that failed load, which would otherwise appear as a
    // log message during the test.
    wxLogNull quiet;
    EXPECT_FALSE(wxImage().LoadFile(whole, wxBITMAP_TYPE_GIF));
}

// XPM text is split into its strings here and handed to the decoder's
// reader of strings, never to the toolkit's reader of text, whose
// overlapping copy can garble it.
TEST(PageImage, XpmTextDecodesFromItsOwnStrings) {
    // A 3 x 2 picture with two colours, '.' red and '#' blue, with a comment placed before the
    // first string that the string splitter must skip.
    const std::string picture =
        "/* XPM */\nstatic char* p[] = {\n/* size */ \"3 2 2 1\",\n\". c #FF0000\",\n\"# c #0000FF\",\n"
        "\".#.\",\n\"##.\"\n};\n";
    wxImage image;
    ASSERT_TRUE(pageimage::decode(picture.data(), picture.size(), wxBITMAP_TYPE_XPM, image));
    EXPECT_EQ(image.GetSize(), wxSize(3, 2));
    // The rows ".#." and "##." give red at (0,0), blue at (1,0) and (0,1), and red at (2,1).
    EXPECT_EQ(image.GetRed(0, 0), 255);
    EXPECT_EQ(image.GetBlue(1, 0), 255);
    EXPECT_EQ(image.GetBlue(0, 1), 255);
    EXPECT_EQ(image.GetRed(2, 1), 255);
    // With wxBITMAP_TYPE_ANY the same text is recognised as XPM by its content.
    ASSERT_TRUE(pageimage::decode(picture.data(), picture.size(), wxBITMAP_TYPE_ANY, image));
    EXPECT_EQ(image.GetSize(), wxSize(3, 2));

    // Fewer rows than declared: the decoder would read strings that are not there.
    const std::string short_ = "/* XPM */\n\"3 2 1 1\",\n\". c #FF0000\",\n\"...\"\n";
    // The header declares 2 rows but gives one, so the text is refused and the image is left not
    // OK.
    EXPECT_FALSE(pageimage::decode(short_.data(), short_.size(), wxBITMAP_TYPE_XPM, image));
    EXPECT_FALSE(image.IsOk());
    // The text the toolkit's own reader garbled into a header it asserts on.
    std::ifstream seed(std::string(VELDO_SOURCE_DIR) + "/tests/fuzz/corpus/page_image/xpm_garbled_by_the_toolkits_copy",
                       std::ios::binary);
    // The first byte of the seed is dropped, as for the GIF seeds above.
    const std::string garbled = std::string(std::istreambuf_iterator<char>(seed), {}).substr(1);
    ASSERT_FALSE(garbled.empty());
    EXPECT_FALSE(pageimage::decode(garbled.data(), garbled.size(), wxBITMAP_TYPE_XPM, image));
}

TEST(PageImage, ScaleByResolution) {
    struct Case {
        int resolution;
        int unit;
        wxSize pixels;
        wxSize shown;
    };
    // The divisor comes from the resolution. At 300 dpi it is 3, so 2480 / 3 and 3508 / 3 truncate
    // to 826 and 1169. At 200 dpi it is 2, so 2339 / 2 truncates to 1169. At 199, 72, 0, or any
    // negative value, the page is shown unscaled. 118 dots per centimetre is handled like 300 dpi.
    const Case cases[] = {
        {300, wxIMAGE_RESOLUTION_INCHES, {2480, 3508}, {826, 1169}},
        {200, wxIMAGE_RESOLUTION_INCHES, {1654, 2339}, {827, 1169}},
        {199, wxIMAGE_RESOLUTION_INCHES, {1654, 2339}, {1654, 2339}},
        {72, wxIMAGE_RESOLUTION_INCHES, {612, 792}, {612, 792}},
        {0, wxIMAGE_RESOLUTION_NONE, {640, 480}, {640, 480}},
        {-300, wxIMAGE_RESOLUTION_INCHES, {640, 480}, {640, 480}},
        // 300 dots per inch written per centimetre.
        {118, wxIMAGE_RESOLUTION_CM, {2480, 3508}, {826, 1169}},
        // A page smaller than its divisor still has a pixel to show.
        {1200, wxIMAGE_RESOLUTION_INCHES, {8, 8}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resolution);
        // For 1200 dpi, the 8 x 8 page divides to zero, and shownSize keeps each side at least 1.
        EXPECT_EQ(pageimage::shownSize(c.pixels, pageimage::scaleDivisor(c.resolution, c.unit)), c.shown);
    }
}

TEST_F(ViewerTest, FirstViewOpensAViewerAtItsPlaceScaledByTheResolution) {
    // Page 3 is served as a 2480 x 3508 TIFF at 300 dpi, so the expected view is a third of that
    // size, 826 x 1169.
    servePage(3, "image/tiff", samplepages::tiff(2480, 3508, 300, 3));
    view(3);  // the last scanned page

    const auto fetched = scanner.requests("GET", "/api/session/image/3");
    ASSERT_EQ(fetched.size(), 1u);
    // The page is fetched once, with the session's id added as a query parameter.
    EXPECT_EQ(fetched[0].target, "/api/session/image/3?SessionId=S-17");

    ImgFrame* viewer = onlyViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetTitle(), "ImageViewer");
    // The viewer is a top-level window with no parent that stays on top and cannot be resized.
    EXPECT_EQ(viewer->GetParent(), nullptr);
    EXPECT_TRUE(viewer->HasFlag(wxSTAY_ON_TOP));
    EXPECT_FALSE(viewer->HasFlag(wxRESIZE_BORDER));
    EXPECT_TRUE(viewer->IsShown());
    // Size and position are applied through events, so they are checked only after the event loop
    // has run.
    pumpEvents(100);
    // The window is as large as the scaled picture, and a first viewer opens at (450, 300).
    EXPECT_EQ(viewer->GetSize(), wxSize(826, 1169));
    EXPECT_EQ(viewer->GetPosition(), wxPoint(450, 300));
    EXPECT_EQ(pictureSize(viewer), wxSize(826, 1169));
}

TEST_F(ViewerTest, TheViewerIsReusedWhileOpenAndMadeAnewAfterItWasClosed) {
    // Page 1 is 1656 x 2336 at 200 dpi, so its divisor of 2 gives 828 x 1168. Page 2 at 72 dpi is
    // shown unscaled.
    servePage(1, "image/jpeg", samplepages::jpeg(1656, 2336, 200, 1));
    servePage(2, "image/jpeg", samplepages::jpeg(640, 480, 72, 2));

    view(1);
    ImgFrame* first = onlyViewer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pictureSize(first), wxSize(828, 1168));
    first->Move(100, 120);  // where the operator put it
    pumpEvents(100);

    view(2);
    // The second view reuses the same window rather than opening another, and onlyViewer also
    // checks that no second window exists.
    ASSERT_EQ(onlyViewer(), first);
    pumpEvents(100);
    EXPECT_EQ(first->GetSize(), wxSize(640, 480));
    // The reused viewer resizes to the new picture but keeps the place the operator moved it to.
    EXPECT_EQ(first->GetPosition(), wxPoint(100, 120));
    EXPECT_EQ(pictureSize(first), wxSize(640, 480));

    first->Close();
    // Waits first for the viewer to be gone and then for only the main frame to remain, so the
    // next view cannot find the closing window.
    ASSERT_TRUE(pumpUntil([] { return viewers().empty(); }, kWindowGoneMs));
    ASSERT_TRUE(pumpUntil([] { return wxTopLevelWindows.size() == 1; }, kWindowGoneMs));

    view(1);
    ImgFrame* second = onlyViewer();
    ASSERT_NE(second, nullptr);
    pumpEvents(100);
    // A viewer made anew opens at the default (450, 300) again, not at the old window's last
    // place.
    EXPECT_EQ(second->GetPosition(), wxPoint(450, 300));
    EXPECT_EQ(pictureSize(second), wxSize(828, 1168));
}

TEST_F(ViewerTest, PagesThatCannotBeShownLeaveTheViewerAsItWas) {
    // A resolution of 0 means no scaling, so the first view shows the full 320 x 240 against which
    // every failed case is compared.
    servePage(1, "image/jpeg", samplepages::jpeg(320, 240, 0, 1));
    view(1);
    ImgFrame* viewer = onlyViewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(pictureSize(viewer), wxSize(320, 240));

    struct Case {
        const char* what;
        std::string contentType;
        std::string body;
        const char* message;
    };
    // Each body is served as page 2 in turn, replacing the previous one. Only the PDF gets its own
    // message; the other types and bodies all get the load-failure box.
    const Case cases[] = {
        {"pdf", "application/pdf", samplepages::pdf("page 2"), "PDF file cannot be display"},
        {"png is not a page type", "image/png", pngBytes(), "Failed to load the image"},
        {"broken jpeg", "image/jpeg", "\xff\xd8\xff\xe0 not a picture", "Failed to load the image"},
        {"broken tiff", "image/tiff", "II*\0garbage", "Failed to load the image"},
        // 171 bytes that would make a picture of 1.2 GB and a window as large.
        {"declares 20000 x 20000", "image/jpeg", jpegDeclaring(20000, 20000), "Failed to load the image"},
        {"empty", "image/jpeg", "", "Failed to load the image"},
        {"no content type", "", samplepages::jpeg(64, 64, 100, 2), "Failed to load the image"},
        {"parameters", "image/jpeg; charset=binary", samplepages::jpeg(64, 64, 100, 2),
         "Failed to load the image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        servePage(2, c.contentType, c.body);
        // The expected error box must appear during this view. Afterwards, the same viewer is
        // still the only one and still holds the first picture.
        wxTEST_DIALOG(view(2), ExpectMessageBox(c.message, "Error", wxOK | wxICON_ERROR));
        ASSERT_EQ(onlyViewer(), viewer);
        EXPECT_EQ(pictureSize(viewer), wxSize(320, 240));
    }
}

TEST_F(ViewerTest, RefusedOrFailedRequestsShowTheirBoxAndNoViewer) {
    // A 404 reply gets its own message.
    scanner.setReply("GET", "/api/session/image/2", {404, "application/json", ""});
    wxTEST_DIALOG(view(2), ExpectMessageBox("Image(s) Deleted", "Error", wxOK | wxICON_ERROR));
    // A 500 reply shows an error box with an empty message.
    scanner.setReply("GET", "/api/session/image/2", {500, "text/plain", "oops"});
    wxTEST_DIALOG(view(2), ExpectMessageBox("", "Error", wxOK | wxICON_ERROR));
    // This reply is expected to produce the "Server returned nothing (no headers, no data)" box.
    scanner.setReply("GET", "/api/session/image/2", {200, "image/jpeg", "", 0, true});
    wxTEST_DIALOG(view(2), ExpectMessageBox("Server returned nothing (no headers, no data)", "Error",
                                            wxOK | wxICON_ERROR));
    // Three views made exactly three page requests, one each, with no retries.
    EXPECT_EQ(scanner.count("GET", "/api/session/image/2"), 3u);

    // The scan status cannot be read: that request's own box, no page request.
    scanner.clearRequests();
    // Making the status request fail shows that view reads the scan status before asking for the
    // page: its failure shows that request's box, and the page is never fetched.
    scanner.setReply("GET", "/api/session", {423, "application/json", ""});
    wxTEST_DIALOG(view(2), ExpectMessageBox("Locked (423)", "Error", wxOK | wxICON_ERROR));
    EXPECT_EQ(pageRequests(), 0u);
    EXPECT_TRUE(viewers().empty());
}

TEST_F(ViewerTest, NoPageIsFetchedBeyondTheScannedCountOrWithoutAPattern) {
    // Page 4 lies beyond the three pages the fixture's scan status reports, so even though it is
    // served, no request is made and no box is expected.
    servePage(4, "image/jpeg", samplepages::jpeg(64, 64, 100, 4));
    view(4);  // three pages scanned: nothing, silently
    EXPECT_EQ(pageRequests(), 0u);

    servePage(3, "image/jpeg", samplepages::jpeg(64, 64, 100, 3));
    // An empty format pattern stops the view before any request, with an error box and no viewer.
    frame->mtxtFormat->SetValue("");
    wxTEST_DIALOG(view(3), ExpectMessageBox("Empty Filename Format", "Error", wxOK | wxICON_ERROR));
    EXPECT_EQ(pageRequests(), 0u);
    EXPECT_TRUE(viewers().empty());
}
