/*
 * Produces the small four-block picture in each format the toolkit's handlers read, each paired
 * with a copy whose header claims 9000 x 9000, and counts decoder calls. Most formats come from
 * the toolkit's own writers through encoded, and then their width and height fields are patched at
 * that format's header offsets. IFF, ICO, CUR and ANI files are built here byte by byte.
 * DecoderCalls puts a SpyHandler in place of each registered handler. Each spy counts LoadFile
 * calls into a shared map and forwards them to the real handler. On destruction, DecoderCalls puts
 * the real handlers back and deletes the spies.
 */
#include "SamplePictures.h"

#include <wx/mstream.h>
#include <wx/palette.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>

namespace samplepictures {

namespace {

// 9000 still fits the 16-bit size fields of GIF, JPEG, PCX and TGA; 9000 x 9000 is 81 million
// pixels.
constexpr unsigned kWide = 9000;
// Multiples of 17: the IFF reader keeps four bits of each.
const unsigned char kColours[4][3] = {{204, 34, 34}, {34, 153, 51}, {51, 68, 204}, {255, 255, 255}};

// These write into a string that already exists, at `at`, so the caller must have sized it
// beforehand.
void put16le(std::string& out, std::size_t at, unsigned v) {
    out[at] = static_cast<char>(v & 0xff);
    out[at + 1] = static_cast<char>((v >> 8) & 0xff);
}
void put32le(std::string& out, std::size_t at, std::uint32_t v) {
    put16le(out, at, v & 0xffff);
    put16le(out, at + 2, v >> 16);
}
void put16be(std::string& out, std::size_t at, unsigned v) {
    out[at] = static_cast<char>((v >> 8) & 0xff);
    out[at + 1] = static_cast<char>(v & 0xff);
}
void put32be(std::string& out, std::size_t at, std::uint32_t v) {
    put16be(out, at, v >> 16);
    put16be(out, at + 2, v & 0xffff);
}
// Bytes are read as unsigned char before shifting, so values of 0x80 and above do not sign-extend.
unsigned get16le(const std::string& in, std::size_t at) {
    return static_cast<unsigned char>(in[at]) | static_cast<unsigned char>(in[at + 1]) << 8;
}
std::uint32_t get32le(const std::string& in, std::size_t at) { return get16le(in, at) | get16le(in, at + 2) << 16; }
std::string be32(std::uint32_t v) {
    std::string out(4, '\0');
    put32be(out, 0, v);
    return out;
}
std::string le32(std::uint32_t v) {
    std::string out(4, '\0');
    put32le(out, 0, v);
    return out;
}

// Throws instead of returning npos, so a writer output that lacks the expected field makes the
// test fail loudly.
std::size_t find(const std::string& in, const std::string& what) {
    const std::size_t at = in.find(what);
    if (at == std::string::npos) throw std::runtime_error("sample picture: no " + what);
    return at;
}

// The colour block of a pixel of the small picture.
int block(int x, int y, int width, int height) { return (x < width / 2 ? 0 : 1) + (y < height / 2 ? 0 : 2); }

// An ILBM of the small picture: three bit planes, rows uncompressed. The
// reader always takes the header's transparent colour; it is one of the
// eight the picture does not use.
std::string iff(const wxImage& picture, unsigned width, unsigned height) {
    const int w = picture.GetWidth(), h = picture.GetHeight();
    constexpr int kPlanes = 3;
    std::string header(20, '\0');
    put16be(header, 0, width);
    put16be(header, 2, height);
    // BMHD: width and height at 0 and 2, plane count at 8, transparent colour 7 at 12; masking,
    // compression and the remaining fields stay zero.
    header[8] = kPlanes;
    put16be(header, 12, 7);
    // Eight palette entries: the four colours, then black for 4 to 7, which include the
    // transparent colour 7.
    std::string map(8 * 3, '\0');
    for (int i = 0; i < 4; ++i) map.replace(3 * i, 3, reinterpret_cast<const char*>(kColours[i]), 3);
    // Rows are padded to 16-bit words: 160 px gives 20 bytes and 161 px gives 22.
    const unsigned rowBytes = ((static_cast<unsigned>(w) + 15) / 16) * 2;
    std::string body;
    for (int y = 0; y < h; ++y) {
        // Planes are interleaved row by row: bit p of the block number sets plane p, and pixels
        // are packed most significant bit first.
        for (int plane = 0; plane < kPlanes; ++plane) {
            std::string row(rowBytes, '\0');
            for (int x = 0; x < w; ++x)
                if (block(x, y, w, h) & (1 << plane)) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            body += row;
        }
    }
    std::string form = "ILBM";
    form += "BMHD" + be32(20) + header;
    form += "CMAP" + be32(static_cast<std::uint32_t>(map.size())) + map;
    form += "BODY" + be32(static_cast<std::uint32_t>(body.size())) + body;
    return "FORM" + be32(static_cast<std::uint32_t>(form.size())) + form;
}

}  // namespace

std::size_t gifPictureAt(const std::string& gif) {
    std::size_t at = 13;
    // When bit 7 of the flags byte is set, the global colour table is skipped: 3 bytes times
    // 2^(n+1) entries, so n = 1 gives 12 bytes.
    if (static_cast<unsigned char>(gif[10]) & 0x80) at += 3u * (2u << (gif[10] & 7));
    // Steps over each extension (0x21 and a label byte) and its sub-blocks, which end at a zero
    // length byte; gif.at throws if the data runs out first.
    while (static_cast<unsigned char>(gif.at(at)) == 0x21) {
        at += 2;
        while (const unsigned length = static_cast<unsigned char>(gif.at(at))) at += length + 1;
        ++at;
    }
    // 0x2C introduces the image descriptor, whose width and height sit at +5 and +7.
    if (static_cast<unsigned char>(gif.at(at)) != 0x2C) throw std::runtime_error("sample picture: no GIF picture");
    return at;
}

namespace {

// Sets the width and height tags of a little-endian TIFF's first directory.
void setTiffSize(std::string& tiff, std::uint32_t width, std::uint32_t height) {
    // The offset of the first directory is at byte 4.
    const std::size_t directory = get32le(tiff, 4);
    const unsigned entries = get16le(tiff, directory);
    for (unsigned i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + 12 * i;
        const unsigned tag = get16le(tiff, entry);
        if (tag != 256 && tag != 257) continue;
        const std::uint32_t value = tag == 256 ? width : height;
        // A field of type 3 (SHORT) holds its value in the first two bytes of the value field;
        // other types use all four.
        if (get16le(tiff, entry + 2) == 3) {
            if (value > 0xffff) throw std::runtime_error("sample picture: TIFF short too small");
            put16le(tiff, entry + 8, value);
        } else {
            put32le(tiff, entry + 8, value);
        }
    }
}

// An icon (type 1) or cursor (type 2) file of the small picture as most
// icons are stored: a bitmap of 32 bits a pixel without file header, its
// height counting the mask of one bit a pixel below it.
std::string bitmapIcon(unsigned type, const wxImage& picture) {
    const unsigned width = static_cast<unsigned>(picture.GetWidth()), height = static_cast<unsigned>(picture.GetHeight());
    std::string info(40, '\0');
    put32le(info, 0, 40);
    put32le(info, 4, width);
    // The height is doubled to count the AND mask below the pixels, so 120 rows become 240.
    put32le(info, 8, 2 * height);
    put16le(info, 12, 1);
    put16le(info, 14, 32);
    std::string pixels;
    // Rows go bottom-up, each pixel in BGRA order with full alpha.
    for (unsigned row = height; row-- > 0;) {
        for (unsigned x = 0; x < width; ++x) {
            pixels += static_cast<char>(picture.GetBlue(static_cast<int>(x), static_cast<int>(row)));
            pixels += static_cast<char>(picture.GetGreen(static_cast<int>(x), static_cast<int>(row)));
            pixels += static_cast<char>(picture.GetRed(static_cast<int>(x), static_cast<int>(row)));
            pixels += '\xff';
        }
    }
    // An all-zero mask, one bit a pixel, with rows padded to 4 bytes: 160 px gives 20 bytes a row.
    const std::string mask(((width + 31) / 32) * 4 * height, '\0');
    const std::string bitmap = info + pixels + mask;
    // 22 bytes: a 6-byte directory header and one 16-byte entry. The width and height bytes wrap
    // to 0 for 256 px.
    std::string icon(22, '\0');
    put16le(icon, 2, type);
    put16le(icon, 4, 1);
    icon[6] = static_cast<char>(width);
    icon[7] = static_cast<char>(height);
    // An icon entry holds planes and bit count here; a cursor entry uses the same fields for its
    // hotspot, set to 0,0.
    put16le(icon, 10, type == 1 ? 1 : 0);
    put16le(icon, 12, type == 1 ? 32 : 0);
    put32le(icon, 14, static_cast<std::uint32_t>(bitmap.size()));
    // The image data starts right after the 22-byte directory.
    put32le(icon, 18, 22);
    return icon + bitmap;
}

}  // namespace

wxImage smallPicture(int width, int height) {
    wxImage picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto& colour = kColours[block(x, y, width, height)];
            picture.SetRGB(x, y, colour[0], colour[1], colour[2]);
        }
    return picture;
}

std::string encoded(const wxImage& picture, wxBitmapType format) {
    // Works on a copy, so setting a palette does not change the caller's picture.
    wxImage copy = picture.Copy();
    if (format == wxBITMAP_TYPE_GIF) {
        // The GIF writer takes the colours from the picture's palette.
        unsigned char red[4], green[4], blue[4];
        for (int i = 0; i < 4; ++i) {
            red[i] = kColours[i][0];
            green[i] = kColours[i][1];
            blue[i] = kColours[i][2];
        }
        copy.SetPalette(wxPalette(4, red, green, blue));
    }
    wxMemoryOutputStream out;
    if (!copy.SaveFile(out, format))
        throw std::runtime_error("sample picture: the toolkit cannot write type " + std::to_string(format));
    std::string bytes(static_cast<std::size_t>(out.GetLength()), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

std::string animatedCursor(const std::string& icon) {
    std::string header(36, '\0');
    // The 36-byte anih: its own size, 1 frame and 1 step, a display rate of 10 at 28, and flags 1
    // at 32, meaning the frames are icon files.
    put32le(header, 0, 36);
    put32le(header, 4, 1);  // frames
    put32le(header, 8, 1);  // steps
    put32le(header, 28, 10);
    put32le(header, 32, 1);
    std::string frames = "fram";
    frames += "icon" + le32(static_cast<std::uint32_t>(icon.size())) + icon;
    // RIFF chunks are padded to an even length; the pad byte is not counted in the chunk's size.
    if (icon.size() % 2) frames += '\0';
    std::string riff = "ACON";
    riff += "anih" + le32(36) + header;
    riff += "LIST" + le32(static_cast<std::uint32_t>(frames.size())) + frames;
    return "RIFF" + le32(static_cast<std::uint32_t>(riff.size())) + riff;
}

std::vector<Sample> everyFormat(int width, int height) {
    const wxImage picture = smallPicture(width, height);
    const std::string size = std::to_string(width) + " " + std::to_string(height);
    std::vector<Sample> samples;
    // Each tooLarge starts as a copy of small, which the given lambda then edits in place or
    // replaces.
    auto add = [&](const char* name, wxBitmapType format, bool exact, std::string small, auto declareTooLarge) {
        std::string tooLarge = small;
        declareTooLarge(tooLarge);
        samples.push_back({name, format, std::move(small), exact, std::move(tooLarge)});
    };

    add("BMP", wxBITMAP_TYPE_BMP, true, encoded(picture, wxBITMAP_TYPE_BMP), [](std::string& b) {
        // Width and height of the BMP info header, at 18 and 22.
        put32le(b, 18, kWide);
        put32le(b, 22, kWide);
    });
    add("PNG", wxBITMAP_TYPE_PNG, true, encoded(picture, wxBITMAP_TYPE_PNG), [](std::string& b) {
        // The IHDR width and height, big-endian, at 16 and 20.
        put32be(b, 16, kWide);
        put32be(b, 20, kWide);
    });
    add("JPEG", wxBITMAP_TYPE_JPEG, false, encoded(picture, wxBITMAP_TYPE_JPEG), [](std::string& b) {
        // In the SOF0 frame header, the height sits at +5 and the width at +7.
        const std::size_t frame = find(b, "\xff\xc0");
        put16be(b, frame + 5, kWide);
        put16be(b, frame + 7, kWide);
    });
    add("TIFF", wxBITMAP_TYPE_TIFF, true, encoded(picture, wxBITMAP_TYPE_TIFF),
        [](std::string& b) { setTiffSize(b, kWide, kWide); });
    add("GIF", wxBITMAP_TYPE_GIF, true, encoded(picture, wxBITMAP_TYPE_GIF), [](std::string& b) {
        // Patches the logical screen size at 6 and 8, and then the image descriptor's own size.
        put16le(b, 6, kWide);
        put16le(b, 8, kWide);
        const std::size_t at = gifPictureAt(b);
        put16le(b, at + 5, kWide);
        put16le(b, at + 7, kWide);
    });
    add("PNM", wxBITMAP_TYPE_PNM, true, encoded(picture, wxBITMAP_TYPE_PNM),
        [&size](std::string& b) { b.replace(find(b, size), size.size(), "9000 9000"); });
    add("PCX", wxBITMAP_TYPE_PCX, true, encoded(picture, wxBITMAP_TYPE_PCX), [](std::string& b) {
        // Xmax and Ymax are inclusive, hence 8999; the bytes-per-line field at 66 gets 9000.
        put16le(b, 8, kWide - 1);
        put16le(b, 10, kWide - 1);
        put16le(b, 66, kWide);
    });
    add("IFF", wxBITMAP_TYPE_IFF, true, iff(picture, width, height),
        [&picture](std::string& b) { b = iff(picture, kWide, kWide); });
    for (const wxBitmapType format : {wxBITMAP_TYPE_ICO, wxBITMAP_TYPE_CUR}) {
        const unsigned type = format == wxBITMAP_TYPE_ICO ? 1 : 2;
        add(type == 1 ? "ICO" : "CUR", format, true, bitmapIcon(type, picture), [](std::string& b) {
            // The picture's own bitmap header, whose height counts the mask too.
            const std::size_t at = get32le(b, 6 + 12);
            put32le(b, at + 4, kWide);
            put32le(b, at + 8, 2 * kWide);
        });
    }
    // samples.back() is the CUR sample just added. It is copied by value because the next add may
    // reallocate the vector.
    const std::string cursor = samples.back().small, largeCursor = samples.back().tooLarge;
    add("ANI", wxBITMAP_TYPE_ANI, true, animatedCursor(cursor),
        [&largeCursor](std::string& b) { b = animatedCursor(largeCursor); });
    add("TGA", wxBITMAP_TYPE_TGA, true, encoded(picture, wxBITMAP_TYPE_TGA), [](std::string& b) {
        // The TGA width and height fields, at 12 and 14.
        put16le(b, 12, kWide);
        put16le(b, 14, kWide);
    });
    add("XPM", wxBITMAP_TYPE_XPM, true, encoded(picture, wxBITMAP_TYPE_XPM),
        [&size](std::string& b) { b.replace(find(b, "\"" + size + " "), size.size() + 2, "\"9000 9000 "); });
    return samples;
}

namespace {

// Stands in front of a handler, counting the decodings asked of it.
class SpyHandler : public wxImageHandler {
public:
    // The spy copies the real handler's name, type, extension and MIME type, so lookups by any of
    // them find it.
    SpyHandler(wxImageHandler* real, std::map<wxBitmapType, int>& calls) : m_real(real), m_calls(calls) {
        SetName("spy of " + real->GetName());
        SetType(real->GetType());
        SetExtension(real->GetExtension());
        SetMimeType(real->GetMimeType());
    }
    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose, int index) override {
        // Only LoadFile is counted; CanRead checks pass through to the real handler without being
        // counted.
        ++m_calls[GetType()];
        return m_real->LoadFile(image, stream, verbose, index);
    }
    bool SaveFile(wxImage* image, wxOutputStream& stream, bool verbose) override {
        return m_real->SaveFile(image, stream, verbose);
    }

protected:
    bool DoCanRead(wxInputStream& stream) override { return m_real->CanRead(stream); }

private:
    wxImageHandler* m_real;
    std::map<wxBitmapType, int>& m_calls;
};

}  // namespace

// Each spy takes its handler's place in the toolkit's list, which takes
// one handler of a type only, and gives it back at the end.
DecoderCalls::DecoderCalls() {
    // Replaces the data of each node in place, so the order in which the toolkit tries handlers
    // stays the same.
    for (auto node = wxImage::GetHandlers().GetFirst(); node; node = node->GetNext()) {
        auto* real = static_cast<wxImageHandler*>(node->GetData());
        auto* spy = new SpyHandler(real, m_calls);
        m_spies.emplace_back(spy, real);
        node->SetData(spy);
    }
}

DecoderCalls::~DecoderCalls() {
    for (auto node = wxImage::GetHandlers().GetFirst(); node; node = node->GetNext()) {
        for (const auto& [spy, real] : m_spies) {
            // Puts back only nodes that still hold one of these spies; handlers registered in the
            // meantime are left alone.
            if (node->GetData() == spy) node->SetData(real);
        }
    }
    // The spies are deleted only after every node has its real handler back.
    for (const auto& [spy, real] : m_spies) delete spy;
}

int DecoderCalls::of(wxBitmapType format) const {
    const auto it = m_calls.find(format);
    // Formats that were never decoded give 0.
    return it == m_calls.end() ? 0 : it->second;
}

int DecoderCalls::total() const {
    int n = 0;
    for (const auto& [format, calls] : m_calls) n += calls;
    return n;
}

}  // namespace samplepictures
