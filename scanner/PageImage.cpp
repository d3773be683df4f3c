#include "scanner/PageImage.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xpmdecod.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace pageimage {

namespace {

// The width and height a header declares, wide enough for any format.
struct Declared {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

std::uint32_t be16(const unsigned char* p) { return std::uint32_t{p[0]} << 8 | p[1]; }
std::uint32_t be32(const unsigned char* p) { return be16(p) << 16 | be16(p + 2); }
std::uint32_t le16(const unsigned char* p) { return std::uint32_t{p[1]} << 8 | p[0]; }
std::uint32_t le32(const unsigned char* p) { return le16(p + 2) << 16 | le16(p); }

bool startsWith(const unsigned char* data, std::size_t size, const char* magic, std::size_t length) {
    return size >= length && std::memcmp(data, magic, length) == 0;
}

// The frame header the JPEG decoder reads first. Markers are walked the way
// the decoder walks them: bytes before a marker are skipped, fill bytes and
// stuffed zeros too; a marker it would refuse ends the walk.
bool jpegSize(const unsigned char* d, std::size_t n, Declared& size) {
    if (n < 2 || d[0] != 0xFF || d[1] != 0xD8) return false;
    std::size_t i = 2;
    for (;;) {
        unsigned marker = 0;
        do {
            while (i < n && d[i] != 0xFF) ++i;
            while (i < n && d[i] == 0xFF) ++i;
            if (i >= n) return false;
            marker = d[i++];
        } while (marker == 0);

        const bool frame = marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC9 || marker == 0xCA;
        if (frame) {
            // length, precision, height, width
            if (n - i < 7) return false;
            size.height = be16(d + i + 3);
            size.width = be16(d + i + 5);
            return true;
        }
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;  // no length
        const bool skipped = marker == 0xC4 || marker == 0xCC || (marker >= 0xDB && marker <= 0xDD) ||
                             (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
        if (!skipped || n - i < 2) return false;
        const std::size_t length = be16(d + i);
        if (length < 2) return false;
        i += length;
        if (i > n) return false;
    }
}

bool pngSize(const unsigned char* d, std::size_t n, Declared& size) {
    // signature, then the header chunk: length, "IHDR", width, height
    if (!startsWith(d, n, "\x89PNG\r\n\x1a\n", 8) || n < 24 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
    size.width = be32(d + 16);
    size.height = be32(d + 20);
    // Every chunk up to the end lies inside the data: the PNG library goes
    // on reading a chunk that claims more bytes than were received, up to
    // 4 GiB of nothing, for many seconds.
    for (std::uint64_t at = 8; at + 8 <= n;) {
        const std::uint64_t end = at + 12 + be32(d + at);
        if (end > n) return false;
        if (std::memcmp(d + at + 4, "IEND", 4) == 0) break;
        at = end;
    }
    return true;
}

// The first directory's width and height, which the TIFF decoder reads; a
// tag given twice is checked in every copy, whichever the library keeps.
bool tiffSize(const unsigned char* d, std::size_t n, Declared& size) {
    if (n < 8 || !((d[0] == 'I' && d[1] == 'I') || (d[0] == 'M' && d[1] == 'M'))) return false;
    const bool little = d[0] == 'I';
    auto u16 = [&](std::uint64_t at) -> std::uint64_t { return little ? le16(d + at) : be16(d + at); };
    auto u32 = [&](std::uint64_t at) -> std::uint64_t { return little ? le32(d + at) : be32(d + at); };
    auto u64 = [&](std::uint64_t at) -> std::uint64_t {
        const std::uint64_t a = u32(at), b = u32(at + 4);
        return little ? b << 32 | a : a << 32 | b;
    };

    const std::uint64_t version = u16(2);
    const bool big = version == 43;
    if (version != 42 && !(big && n >= 16 && u16(4) == 8 && u16(6) == 0)) return false;
    const std::uint64_t directory = big ? u64(8) : u32(4);
    const std::uint64_t countSize = big ? 8 : 2;
    const std::uint64_t entrySize = big ? 20 : 12;
    if (directory > n || n - directory < countSize) return false;
    const std::uint64_t entries = big ? u64(directory) : u16(directory);

    bool haveWidth = false, haveHeight = false;
    for (std::uint64_t k = 0; k < entries; ++k) {
        const std::uint64_t at = directory + countSize + k * entrySize;
        if (at > n || n - at < entrySize) return false;  // a cut directory is refused
        const std::uint64_t tag = u16(at);
        if (tag != 256 && tag != 257) continue;
        const std::uint64_t type = u16(at + 2);
        const std::uint64_t count = big ? u64(at + 4) : u32(at + 4);
        const std::uint64_t value = at + (big ? 12 : 8);
        if (count != 1) return false;
        std::uint64_t v = 0;
        if (type == 1) {
            v = d[value];  // BYTE
        } else if (type == 3) {
            v = u16(value);  // SHORT
        } else if (type == 4) {
            v = u32(value);  // LONG
        } else if (type == 16 && big) {
            v = u64(value);  // LONG8
        } else {
            return false;
        }
        std::uint64_t& side = tag == 256 ? size.width : size.height;
        side = std::max(side, v);
        (tag == 256 ? haveWidth : haveHeight) = true;
    }
    return haveWidth && haveHeight;
}

bool bmpSize(const unsigned char* d, std::size_t n, Declared& size) {
    if (!startsWith(d, n, "BM", 2) || n < 26) return false;
    const std::uint32_t header = le32(d + 14);
    if (header == 12) {
        size.width = le16(d + 18);
        size.height = le16(d + 20);
        return true;
    }
    if (header < 16) return false;
    const std::int64_t width = static_cast<std::int32_t>(le32(d + 18));
    const std::int64_t height = static_cast<std::int32_t>(le32(d + 22));
    if (width <= 0) return false;
    size.width = static_cast<std::uint64_t>(width);
    size.height = static_cast<std::uint64_t>(height < 0 ? -height : height);  // negative: stored top-down
    return true;
}

// An unsigned decimal as the XPM reader takes it; no sign and at most nine
// digits, so that it cannot wrap.
bool xpmNumber(const std::string& text, std::size_t& i, std::uint64_t& value) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t first = i;
    value = 0;
    while (i < text.size() && i - first < 10 && std::isdigit(static_cast<unsigned char>(text[i]))) {
        value = value * 10 + static_cast<unsigned>(text[i++] - '0');
    }
    return i > first && i - first < 10;
}

// The strings of an XPM text, taken as the XPM reader takes them: comments
// outside quotes are removed first, then the quoted strings are taken in
// turn. Text after a zero byte is never seen. A string or a comment left
// open is refused, as the reader would run past the end of the text.
bool xpmStrings(const unsigned char* d, std::size_t n, std::vector<std::string>& strings) {
    strings.clear();
    if (!startsWith(d, n, "/* XPM */", 9)) return false;
    const std::string text(reinterpret_cast<const char*>(d), ::strnlen(reinterpret_cast<const char*>(d), n));

    std::string kept;
    kept.reserve(text.size());
    std::size_t p = 0;
    while (p < text.size()) {
        const char c = text[p];
        if (c == '"' || c == '\'') {
            std::size_t q = p + 1;
            while (q < text.size() && !(text[q] == c && text[q - 1] != '\\')) ++q;
            if (q >= text.size()) {
                kept.append(text, p, std::string::npos);
                break;
            }
            kept.append(text, p, q + 1 - p);
            p = q + 1;
            continue;
        }
        if (c == '/' && p + 1 < text.size() && text[p + 1] == '*') {
            // The reader removes a comment left open by copying from past
            // the end of the text.
            const std::size_t end = text.find("*/", p + 2);
            if (end == std::string::npos) return false;
            p = end + 2;
            // The reader does not look at the character right after a comment.
            if (p < text.size()) kept += text[p++];
            continue;
        }
        kept += c;
        ++p;
    }

    // The reader steps over the character after each closing quote: one
    // must be there, or it steps past the end of the text.
    for (std::size_t open = kept.find('"'); open != std::string::npos;) {
        const std::size_t close = kept.find('"', open + 1);
        if (close == std::string::npos || close + 1 >= kept.size()) return false;
        strings.push_back(kept.substr(open + 1, close - open - 1));
        open = kept.find('"', close + 2);
    }
    return !strings.empty();
}

// The header of an XPM text, its first string: "width height colours
// characters".
struct XpmHeader {
    std::uint64_t width = 0, height = 0, colours = 0, characters = 0;
};

bool xpmHeader(const std::vector<std::string>& strings, XpmHeader& header) {
    if (strings.empty()) return false;
    const std::string& values = strings.front();
    std::size_t i = 0;
    if (!xpmNumber(values, i, header.width) || !xpmNumber(values, i, header.height) ||
        !xpmNumber(values, i, header.colours) || !xpmNumber(values, i, header.characters)) {
        return false;
    }
    // More characters per pixel than the reader takes stop it with an
    // assertion rather than a failure.
    return header.colours != 0 && header.characters != 0 && header.characters < 64;
}

bool xpmSize(const unsigned char* d, std::size_t n, Declared& size) {
    std::vector<std::string> strings;
    XpmHeader header;
    if (!xpmStrings(d, n, strings) || !xpmHeader(strings, header)) return false;
    size.width = header.width;
    size.height = header.height;
    return true;
}

// An XPM picture from the strings split above, through the decoder's own
// reader of strings. The toolkit's reader of XPM text splits it with an
// overlapping copy that can garble it (and then reach the decoder's
// assertions with a header that was never checked); the decoder also reads
// one string per colour and per row without knowing how many there are.
bool decodeXpm(const char* data, std::size_t size, wxImage& image) {
    std::vector<std::string> strings;
    XpmHeader header;
    if (!xpmStrings(reinterpret_cast<const unsigned char*>(data), size, strings) || !xpmHeader(strings, header) ||
        strings.size() < 1 + header.colours + header.height) {
        return false;
    }
    std::vector<const char*> lines;
    lines.reserve(strings.size() + 1);
    for (const std::string& line : strings) lines.push_back(line.c_str());
    lines.push_back(nullptr);
    image = wxXPMDecoder().ReadData(lines.data());
    return image.IsOk();
}

wxBitmapType formatOf(const unsigned char* d, std::size_t n) {
    if (startsWith(d, n, "\x89PNG", 4)) return wxBITMAP_TYPE_PNG;
    if (startsWith(d, n, "\xFF\xD8", 2)) return wxBITMAP_TYPE_JPEG;
    if (startsWith(d, n, "II", 2) || startsWith(d, n, "MM", 2)) return wxBITMAP_TYPE_TIFF;
    if (startsWith(d, n, "BM", 2)) return wxBITMAP_TYPE_BMP;
    if (startsWith(d, n, "/* XPM */", 9)) return wxBITMAP_TYPE_XPM;
    return wxBITMAP_TYPE_INVALID;
}

bool withinBounds(const Declared& size) {
    return size.width > 0 && size.height > 0 && size.width <= kMaxPictureSide && size.height <= kMaxPictureSide &&
           size.width * size.height <= kMaxPicturePixels;
}

}  // namespace

bool pictureHeaderFits(const unsigned char* data, std::size_t size, wxBitmapType type, wxBitmapType* detected) {
    if (data == nullptr || size == 0) return false;
    const wxBitmapType format = type == wxBITMAP_TYPE_ANY ? formatOf(data, size) : type;
    Declared declared;
    bool read = false;
    switch (format) {
    case wxBITMAP_TYPE_JPEG: read = jpegSize(data, size, declared); break;
    case wxBITMAP_TYPE_PNG: read = pngSize(data, size, declared); break;
    case wxBITMAP_TYPE_TIFF: read = tiffSize(data, size, declared); break;
    case wxBITMAP_TYPE_BMP: read = bmpSize(data, size, declared); break;
    case wxBITMAP_TYPE_XPM: read = xpmSize(data, size, declared); break;
    default: break;
    }
    if (!read || !withinBounds(declared)) return false;
    if (detected != nullptr) *detected = format;
    return true;
}

bool decode(const char* data, std::size_t size, wxBitmapType type, wxImage& image) {
    image = wxImage();
    wxBitmapType decoder = type;
    if (!pictureHeaderFits(reinterpret_cast<const unsigned char*>(data), size, type, &decoder)) {
        return false;
    }
    wxLogNull quiet;
    wxMemoryInputStream stream(data, size);
    wxImage decoded;
    const bool read = decoder == wxBITMAP_TYPE_XPM ? decodeXpm(data, size, decoded) : decoded.LoadFile(stream, decoder);
    if (!read || !decoded.IsOk() || decoded.GetWidth() <= 0 || decoded.GetHeight() <= 0) {
        return false;
    }
    image = decoded;
    return true;
}

std::string contentSubtype(const std::string& contentType) {
    const std::size_t slash = contentType.find('/');
    return slash == std::string::npos ? contentType : contentType.substr(slash + 1);
}

bool isPdf(const std::string& subtype) {
    return subtype == "pdf";
}

wxBitmapType decoderFor(const std::string& subtype) {
    if (subtype == "jpeg") {
        return wxBITMAP_TYPE_JPEG;
    }
    if (subtype == "tiff") {
        return wxBITMAP_TYPE_TIFF;
    }
    return wxBITMAP_TYPE_XPM;
}

int scaleDivisor(int resolution, int resolutionUnit) {
    long dotsPerInch = resolution;
    if (resolutionUnit == wxIMAGE_RESOLUTION_CM) {
        dotsPerInch = (static_cast<long>(resolution) * 254 + 50) / 100;
    }
    return static_cast<int>(std::max(1L, dotsPerInch / 100));
}

wxSize shownSize(const wxSize& pixels, int divisor) {
    const int d = std::max(1, divisor);
    return wxSize(std::max(1, pixels.GetWidth() / d), std::max(1, pixels.GetHeight() / d));
}

}  // namespace pageimage
