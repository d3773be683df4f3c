#include "scanner/PictureChecks.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>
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

// The width and height as the BMP reader takes them: two 32-bit fields
// after the file header, whatever the size of the information header; a
// negative height is a picture stored top-down.
bool bmpSize(const unsigned char* d, std::size_t n, Declared& size) {
    if (!startsWith(d, n, "BM", 2) || n < 26) return false;
    const std::int64_t width = static_cast<std::int32_t>(le32(d + 18));
    const std::int64_t height = static_cast<std::int32_t>(le32(d + 22));
    if (width <= 0 || height == 0) return false;
    size.width = static_cast<std::uint64_t>(width);
    size.height = static_cast<std::uint64_t>(height < 0 ? -height : height);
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

bool withinBounds(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

bool withinBounds(const Declared& size) { return withinBounds(size.width, size.height); }

// Steps over a GIF's sub-blocks up to their terminator. False when the data
// ends first.
bool skipSubBlocks(const unsigned char* d, std::size_t n, std::size_t& at) {
    while (at < n) {
        const std::size_t length = d[at++];
        if (length == 0) return true;
        if (n - at < length) break;
        at += length;
    }
    at = n;
    return false;
}

// Whether the GIF decoder gets through the picture's codes, which start at
// `at` (the first sub-block's length) for a picture of `pixels` pixels and
// a code size of `bits`. The codes are read as the decoder reads them and
// its table kept as it keeps it, without the pixels: it stops at the end
// code, at an empty sub-block, at the end of the data or once every pixel
// is written, and it gives up on a table filled without a clear code and
// on a string longer than its stack. A picture it gives up on fails to
// load anyway, and the decoder does not free its frame then: such a
// picture is refused here instead. So is a code it would look up where
// its table was never written.
bool gifCodesDecode(const unsigned char* d, std::size_t n, std::size_t at, unsigned bits, std::uint64_t pixels) {
    constexpr int kTable = 4096 + 1;
    std::vector<int> prefix(kTable, -1);
    const int clear = 1 << bits, end = clear + 1;
    int width = static_cast<int>(bits) + 1, next = clear + 2, top = (1 << width) - 1, last = -1;
    // The reader of codes: bits left of the last byte, bytes left in the sub-block.
    unsigned lastByte = 0;
    int restBits = 0;
    std::size_t restBytes = 0;
    auto code = [&](int size) {
        int value = static_cast<int>((lastByte >> (8 - restBits)) & ((1u << size) - 1));
        while (size > restBits) {
            if (restBytes == 0) {
                if (at >= n || d[at] == 0 || n - at - 1 < d[at]) return end;
                restBytes = d[at++];
            }
            lastByte = d[at++];
            value += static_cast<int>(lastByte & ((1u << (size - restBits)) - 1)) << restBits;
            --restBytes;
            restBits += 8;
        }
        restBits -= size;
        return value;
    };
    for (std::uint64_t written = 0; written < pixels;) {
        const int read = code(width);
        if (read == end) return true;
        if (read == clear) {
            width = static_cast<int>(bits) + 1;
            next = clear + 2;
            top = (1 << width) - 1;
            last = -1;
            continue;
        }
        int walk = read;
        std::uint64_t length = 1;
        if (walk >= next) {
            walk = last;
            ++length;
        }
        while (walk > clear) {
            if (walk >= next || prefix[static_cast<std::size_t>(walk)] < 0) return false;
            walk = prefix[static_cast<std::size_t>(walk)];
            if (++length > kTable) return false;
        }
        if (last != -1) {
            if (next > top) return false;
            prefix[static_cast<std::size_t>(next++)] = last;
            if (next > top && width < 12) top = (1 << ++width) - 1;
        }
        written += length;
        last = read;
    }
    return true;
}

// A GIF: the first picture is the one shown, but the decoder reads and
// keeps every frame of an animation, each as large as the first and as many
// as the data holds, and where it reads the next one depends on how far the
// decoding of the last one went. So the decoder is given the first picture
// alone, as a GIF of one picture (version 87a, which it reads no further):
// the header, the colours, the last graphic control before the picture and
// the picture's own blocks, unchanged.
bool gifPlan(const unsigned char* d, std::size_t n, Plan& plan) {
    if (n < 13 || std::memcmp(d, "GIF", 3) != 0) return false;
    // An animation without a screen size is refused by the decoder itself.
    const bool animation = std::memcmp(d + 3, "89a", 3) >= 0;
    if (animation && (le16(d + 6) == 0 || le16(d + 8) == 0)) return false;
    std::size_t at = 13;
    if (d[10] & 0x80) at += 3u * (2u << (d[10] & 7));
    if (at > n) return false;
    const std::size_t header = at;
    std::string control;
    for (;;) {
        if (at >= n) return false;
        const unsigned char type = d[at++];
        if (type == 0x3B) return false;  // the end before any picture
        if (type == 0x21) {
            if (at >= n) return false;
            if (d[at++] == 0xF9) {
                // The decoder reads a graphic control as six bytes, whatever its block size says.
                if (n - at < 6) return false;
                control.assign(reinterpret_cast<const char*>(d + at - 2), 8);
                at += 6;
            } else if (!skipSubBlocks(d, n, at)) {
                return false;
            }
            continue;
        }
        if (type != 0x2C) continue;  // the decoder steps over any other byte

        if (n - at < 9) return false;
        const std::size_t descriptor = at;
        const std::uint64_t width = le16(d + at + 4), height = le16(d + at + 6);
        at += 9;
        if (d[descriptor + 8] & 0x80) at += 3u * (2u << (d[descriptor + 8] & 7));
        if (at >= n) return false;
        // Code sizes above 11 run the decoder's tables over their end.
        const unsigned bits = d[at++];
        if (bits == 0 || bits > 11 || !withinBounds(width, height) || !gifCodesDecode(d, n, at, bits, width * height)) {
            return false;
        }
        // The picture's sub-blocks that are whole, and always a terminator
        // after them: the decoder drops a sub-block cut off by the end of
        // the data, and at the very end of the data it takes the length of
        // a next one for 4 GiB.
        bool terminated = false;
        std::size_t whole = at;
        while (at < n) {
            const std::size_t length = d[at];
            if (length == 0) {
                whole = at + 1;
                terminated = true;
                break;
            }
            if (n - at - 1 < length) break;
            at += 1 + length;
            whole = at;
        }

        plan.decoder = wxBITMAP_TYPE_GIF;
        plan.rewritten = true;
        plan.bytes.assign("GIF87a");
        plan.bytes.append(reinterpret_cast<const char*>(d + 6), header - 6);
        plan.bytes += control;
        plan.bytes += '\x2C';
        plan.bytes.append(reinterpret_cast<const char*>(d + descriptor), whole - descriptor);
        if (!terminated) plan.bytes += '\0';
        plan.bytes += ';';
        return true;
    }
}

// A PNM text header, read as the toolkit's reader reads it: comment lines
// before the magic, the rest of the magic's line ignored, comment lines,
// width and height, comment lines, the largest value. Each value is a word
// of digits; anything else there (a sign, a letter, a byte that is not
// ASCII) is refused, as the reader would make a number of it that was
// never checked. A largest value of 0 would have the reader divide by it.
bool pnmSize(const unsigned char* d, std::size_t n, Declared& size) {
    std::size_t at = 0;
    auto separator = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    auto skipLine = [&] {
        while (at < n && d[at] != '\n' && d[at] != '\r') ++at;
        if (at >= n) return false;
        at += d[at] == '\r' && at + 1 < n && d[at + 1] == '\n' ? 2 : 1;
        return true;
    };
    // The reader skips each comment line by calling itself again: a few
    // dozen lines are a comment, thousands would exhaust its stack.
    auto skipComments = [&] {
        for (int lines = 0; at < n && d[at] == '#'; ++lines)
            if (lines == 64 || !skipLine()) return false;
        return true;
    };
    auto number = [&](std::uint64_t& value) {
        while (at < n && separator(d[at])) ++at;
        const std::size_t first = at;
        value = 0;
        for (; at < n && !separator(d[at]); ++at) {
            if (!std::isdigit(d[at]) || at - first == 9) return false;
            value = value * 10 + static_cast<unsigned>(d[at] - '0');
        }
        if (at == first) return false;
        if (at < n) ++at;  // the separator after the word is read with it
        return true;
    };
    if (!skipComments() || n - at < 2 || d[at] != 'P' || std::strchr("2356", d[at + 1]) == nullptr ||
        d[at + 1] == '\0') {
        return false;
    }
    at += 2;
    std::uint64_t largest = 0;
    if (!skipLine() || !skipComments() || !number(size.width) || !number(size.height) || !skipComments() ||
        !number(largest) || largest == 0 || largest > 65535) {
        return false;
    }
    for (std::size_t i = 0; i < at; ++i)
        if (d[i] == 0 || d[i] >= 0x80) return false;
    return true;
}

// A PCX header: the size from the picture's corners. The reader takes one
// plane of eight bits or three, version 5 or later, and reads each row's
// pixels from a row of `bytes per line`, which must hold them.
bool pcxSize(const unsigned char* d, std::size_t n, Declared& size) {
    if (n < 128 || d[0] != 10 || d[1] < 5 || d[3] != 8 || (d[65] != 1 && d[65] != 3)) return false;
    const std::int64_t width = std::int64_t{le16(d + 8)} - le16(d + 4) + 1;
    const std::int64_t height = std::int64_t{le16(d + 10)} - le16(d + 6) + 1;
    if (width <= 0 || height <= 0 || le16(d + 66) < width) return false;
    size.width = static_cast<std::uint64_t>(width);
    size.height = static_cast<std::uint64_t>(height);
    return true;
}

// A TGA header, which has no signature: the reader takes the colour map
// types 0 and 1, every image type but 0, 32 and 33, and 8 to 32 bits per
// pixel. Its size is the stored size less the origin. A colour map must
// start at its first entry and hold 15 to 32 bits an entry: the reader
// writes the entries from the stated start into a table as long as the
// map, and reads one entry into four bytes. A colour-mapped picture needs
// its map, which the reader looks every pixel up in; and a picture whose
// pixels the reader gives an alpha value needs one of the kinds it makes
// an alpha channel for (16 or 32 bits a pixel, or map entries of 16 or 32).
bool tgaSize(const unsigned char* d, std::size_t n, Declared& size) {
    if (n < 18 || d[1] > 1 || d[2] == 0 || d[2] == 32 || d[2] == 33) return false;
    const unsigned type = d[2], bits = d[16], mapBits = d[7];
    const bool map = d[1] == 1;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    if (map && (le16(d + 3) != 0 || (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32))) return false;
    if ((type == 1 || type == 9) && !map) return false;
    const bool writesAlpha = bits == 16 || (bits == 32 && (type == 2 || type == 10));
    const bool hasAlpha = map ? mapBits == 16 || mapBits == 32 : bits == 16 || bits == 32;
    if (writesAlpha && !hasAlpha) return false;
    const std::int64_t width = std::int64_t{le16(d + 12)} - le16(d + 8);
    const std::int64_t height = std::int64_t{le16(d + 14)} - le16(d + 10);
    if (width <= 0 || height <= 0) return false;
    size.width = static_cast<std::uint64_t>(width);
    size.height = static_cast<std::uint64_t>(height);
    return true;
}

// An IFF picture (ILBM), its chunks walked as the reader walks them up to
// the body: the size from the last bitmap header before it. The reader
// trusts more of the header than the size, so the rest is checked too: the
// number of planes (1 to 8, or 24) decides how many colours it makes and how
// much it reads; the 24-plane and HAM8 pictures read the colour map's first
// entry, which must be there; the transparent colour, which it always takes
// from the header, is written into the colour table and must lie in it; and
// a body cut short is read past its end.
bool iffSize(const unsigned char* d, std::size_t n, Declared& size) {
    if (n < 12 || std::memcmp(d, "FORM", 4) != 0 || std::memcmp(d + 8, "ILBM", 4) != 0) return false;
    bool header = false, viewModes = false;
    std::uint64_t planes = 0, transparent = 0, colours = 0, modes = 0;
    for (std::size_t at = 12; n - at >= 8;) {
        const std::uint64_t length = (std::uint64_t{be32(d + at + 4)} + 1) & 0xfffffffe;
        const bool cut = length > n - at - 8;
        const unsigned char* id = d + at;
        if (std::memcmp(id, "BMHD", 4) == 0) {
            if (length < 14 || cut) return false;
            size.width = be16(d + at + 8);
            size.height = be16(d + at + 10);
            planes = d[at + 16];
            transparent = be16(d + at + 20);
            header = true;
        } else if (std::memcmp(id, "CMAP", 4) == 0) {
            if (cut) return false;
            colours = length / 3;
        } else if (std::memcmp(id, "CAMG", 4) == 0) {
            if (length < 4 || cut) return false;
            modes = be32(d + at + 8);
            viewModes = true;
        } else if (std::memcmp(id, "BODY", 4) == 0) {
            if (!header || cut || !((planes >= 1 && planes <= 8) || planes == 24)) return false;
            // The reader's kinds: 24 planes, HAM8 (8 planes), extra half-brite
            // or HAM (6 or 7 planes), else a plain colour map.
            const bool ham8 = planes == 8 && viewModes && (modes & 0x800);
            const bool sixOrSeven = (planes == 6 || planes == 7) && viewModes;
            std::uint64_t made = colours;  // the colours the reader ends up with
            if (planes != 24 && !ham8) {
                const std::uint64_t wanted = sixOrSeven && (modes & 0x80)    ? 64
                                             : sixOrSeven && (modes & 0x800) ? 16
                                                                             : std::uint64_t{1} << planes;
                made = std::max(made, wanted);
            }
            return made >= 1 && transparent < made;
        }
        if (cut) return false;
        at += 8 + length;
    }
    return false;
}

// The size of one picture of an icon file, stored at `at`: a PNG, or a
// bitmap without file header whose height counts the mask below it too.
bool iconPictureSize(const unsigned char* d, std::size_t n, std::uint64_t at, Declared& size) {
    if (at >= n) return false;
    if (startsWith(d + at, n - at, "\x89PNG\r\n\x1a\n", 8)) return pngSize(d + at, n - at, size);
    if (n - at < 16) return false;
    const std::int64_t width = static_cast<std::int32_t>(le32(d + at + 4));
    const std::int64_t height = static_cast<std::int32_t>(le32(d + at + 8)) / 2;
    if (width <= 0 || height == 0) return false;
    size.width = static_cast<std::uint64_t>(width);
    size.height = static_cast<std::uint64_t>(height < 0 ? -height : height);
    return true;
}

// An icon (type 1) or cursor (type 2) file. Its directory names each
// picture's place; the decoder reads the size from the picture itself, so
// every picture's own header is checked, whichever the decoder picks.
bool iconSize(const unsigned char* d, std::size_t n, unsigned type, Declared& size) {
    if (n < 6 || le16(d) != 0 || le16(d + 2) != type) return false;
    const std::size_t count = le16(d + 4);
    if (count == 0 || (n - 6) / 16 < count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        Declared picture;
        if (!iconPictureSize(d, n, le32(d + 6 + 16 * i + 12), picture) || !withinBounds(picture)) return false;
        size.width = std::max(size.width, picture.width);
        size.height = std::max(size.height, picture.height);
    }
    return true;
}

// An animated cursor: the picture shown is the icon of its first step. The
// decoder reads every icon, as many as the header claims steps, and finds
// the next chunk where the decoding of the last icon ended; so the decoder
// is given that one icon file alone, found by the chunks' own lengths.
bool aniPlan(const unsigned char* d, std::size_t n, Plan& plan) {
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0) return false;
    bool header = false;
    std::uint64_t first = 0;  // the icon of the first step
    std::vector<std::pair<std::size_t, std::size_t>> icons;
    for (std::size_t at = 12; n - at >= 8;) {
        const unsigned char* id = d + at;
        const std::size_t body = at + 8;
        const std::uint64_t length = le32(d + at + 4);
        if (std::memcmp(id, "LIST", 4) == 0) {
            at = body + 4;  // into the list
            if (at > n) break;
            continue;
        }
        if (std::memcmp(id, "anih", 4) == 0) {
            // One header of its own size, with at least one step.
            if (header || length != 36 || n - body < 36 || le32(d + body + 8) == 0) return false;
            header = true;
        } else if (std::memcmp(id, "seq ", 4) == 0 || std::memcmp(id, "rate", 4) == 0) {
            if (!header) return false;
            if (id[0] == 's') {
                if (length < 4 || n - body < 4) return false;
                first = le32(d + body);
            }
        } else if (std::memcmp(id, "icon", 4) == 0) {
            icons.emplace_back(body, static_cast<std::size_t>(std::min<std::uint64_t>(length, n - body)));
        }
        const std::uint64_t next = body + length + (length & 1);
        if (next > n) break;
        at = static_cast<std::size_t>(next);
    }
    if (!header || first >= icons.size()) return false;
    const auto [start, length] = icons[static_cast<std::size_t>(first)];
    const unsigned char* icon = d + start;
    Declared size;
    const unsigned type = length >= 4 ? le16(icon + 2) : 0;
    if ((type != 1 && type != 2) || !iconSize(icon, length, type, size)) return false;
    plan.decoder = type == 2 ? wxBITMAP_TYPE_CUR : wxBITMAP_TYPE_ICO;
    plan.rewritten = true;
    plan.bytes.assign(reinterpret_cast<const char*>(icon), length);
    return true;
}

}  // namespace

bool planFor(wxBitmapType format, const unsigned char* d, std::size_t n, Plan& plan) {
    plan = Plan();
    plan.decoder = format;
    Declared declared;
    bool read = false;
    switch (format) {
    case wxBITMAP_TYPE_JPEG: read = jpegSize(d, n, declared); break;
    case wxBITMAP_TYPE_PNG: read = pngSize(d, n, declared); break;
    case wxBITMAP_TYPE_TIFF: read = tiffSize(d, n, declared); break;
    case wxBITMAP_TYPE_BMP: read = bmpSize(d, n, declared); break;
    case wxBITMAP_TYPE_XPM: read = xpmSize(d, n, declared); break;
    case wxBITMAP_TYPE_PNM: read = pnmSize(d, n, declared); break;
    case wxBITMAP_TYPE_PCX: read = pcxSize(d, n, declared); break;
    case wxBITMAP_TYPE_TGA: read = tgaSize(d, n, declared); break;
    case wxBITMAP_TYPE_ICO: read = iconSize(d, n, 1, declared); break;
    case wxBITMAP_TYPE_CUR: read = iconSize(d, n, 2, declared); break;
    case wxBITMAP_TYPE_IFF:
        read = iffSize(d, n, declared);
        if (read) {
            // The reader's unpacking takes one byte past a run at the very end.
            plan.rewritten = true;
            plan.bytes.assign(reinterpret_cast<const char*>(d), n);
            plan.bytes += '\0';
        }
        break;
    case wxBITMAP_TYPE_GIF: return gifPlan(d, n, plan);
    case wxBITMAP_TYPE_ANI: return aniPlan(d, n, plan);
    default: return false;
    }
    return read && withinBounds(declared);
}

bool xpmPictureStrings(const char* data, std::size_t size, std::vector<std::string>& strings) {
    XpmHeader header;
    return xpmStrings(reinterpret_cast<const unsigned char*>(data), size, strings) && xpmHeader(strings, header) &&
           strings.size() >= 1 + header.colours + header.height;
}

bool pictureHeaderFits(const unsigned char* data, std::size_t size, wxBitmapType type, wxBitmapType* detected) {
    if (data == nullptr || size == 0) return false;
    Plan plan;
    for (const wxBitmapType format : kByContent) {
        if ((type == wxBITMAP_TYPE_ANY || type == format) && planFor(format, data, size, plan)) {
            if (detected != nullptr) *detected = format;
            return true;
        }
    }
    return false;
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

wxSize shownSize(const wxSize& pixels, int divisor) {
    const int d = std::max(1, divisor);
    return wxSize(std::max(1, pixels.GetWidth() / d), std::max(1, pixels.GetHeight() / d));
}

}  // namespace pageimage
