/*
 * Builds sample scanned pages in memory as byte strings: a one-page PDF with one line of text, and
 * a greyscale page picture from drawPage that jpeg and tiff encode by hand. jpeg writes a baseline
 * stream with fixed tables and codes each 8x8 block by its DC coefficient only. It writes through
 * BitWriter, which packs bits most significant first and stuffs a zero after each 0xFF byte. tiff
 * writes an uncompressed little-endian file with a single strip; the offsets of its directory,
 * resolutions and pixels are computed before writing. pdf records each object's byte offset as it
 * writes it, so the cross-reference table can point at them.
 */
#include "SamplePages.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace samplepages {

namespace {

// The page picture: white, a black frame, and `marks` vertical bars in the
// upper third. Grey levels, one byte per pixel, row by row.
std::vector<std::uint8_t> drawPage(int width, int height, int marks) {
    // The page starts all white (255). set paints black and ignores points outside the page, so
    // bars past the right edge are clipped.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height, 255);
    auto set = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<std::size_t>(y) * width + x] = 0;
    };
    // The 8 px frame thickness is also the unit for bar width and spacing.
    const int frame = 8;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x < frame || y < frame || x >= width - frame || y >= height - frame) set(x, y);
    for (int mark = 0; mark < marks; ++mark) {
        // Bars are 8 px wide with 8 px gaps, starting at x = 16: mark 0 covers 16..23, mark 1
        // covers 32..39 and mark 2 covers 48..55.
        const int left = 2 * frame + mark * 2 * frame;
        // Bars run from y = 16 down to a third of the height, so a page less than 48 px high gets
        // no bar rows.
        for (int y = 2 * frame; y < height / 3; ++y)
            for (int x = left; x < left + frame; ++x) set(x, y);
    }
    return pixels;
}

// Little-endian: low byte first, as the TIFF written with "II" needs.
void put16le(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

void put32le(std::string& out, unsigned long value) {
    put16le(out, static_cast<unsigned>(value & 0xffff));
    put16le(out, static_cast<unsigned>((value >> 16) & 0xffff));
}

// Big-endian: high byte first, as JPEG markers and segment lengths need.
void put16be(std::string& out, unsigned value) {
    out += static_cast<char>((value >> 8) & 0xff);
    out += static_cast<char>(value & 0xff);
}

// Bits of entropy-coded JPEG data, with the 0xFF byte stuffing.
class BitWriter {
public:
    explicit BitWriter(std::string& out) : out_(out) {}
    // Appends the low `count` bits of `bits`, highest first; put(5, 4) adds 0101.
    void put(unsigned bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            byte_ = static_cast<std::uint8_t>((byte_ << 1) | ((bits >> i) & 1));
            if (++filled_ == 8) flushByte();
        }
    }
    // Pads the last partial byte with 1 bits, as JPEG expects before a marker. It does nothing
    // when the output is already on a byte boundary.
    void finish() {
        while (filled_ != 0) put(1, 1);
    }

private:
    void flushByte() {
        out_ += static_cast<char>(byte_);
        // A zero after each 0xFF data byte keeps decoders from reading it as the start of a
        // marker.
        if (byte_ == 0xff) out_ += '\0';
        byte_ = 0;
        filled_ = 0;
    }
    std::string& out_;
    std::uint8_t byte_ = 0;
    int filled_ = 0;
};

}  // namespace

std::string pdf(const std::string& text) {
    // The text goes unescaped into a PDF string literal, set in 24 pt at point 72,760 of the page.
    const std::string content = "BT /F1 24 Tf 72 760 Td (" + text + ") Tj ET\n";
    // Object numbers follow array order starting at 1, and the references 2 0 R to 5 0 R depend on
    // that order.
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    int number = 1;
    for (const std::string& object : objects) {
        // The byte offset of each "n 0 obj" line is recorded before it is written, for the xref
        // table.
        offsets.push_back(out.size());
        out += std::to_string(number++) + " 0 obj\n" + object + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    // The count is the number of objects plus the free entry 0, so 6 for these five objects.
    out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    char entry[32];
    for (std::size_t offset : offsets) {
        // Each entry is exactly 20 bytes (a 10-digit offset, space, 5-digit generation, space,
        // "n", space, newline), as the xref format requires.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        out += entry;
    }
    // startxref gives the byte offset of the "xref" keyword recorded above.
    out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

std::string jpeg(int width, int height, int dpi, int marks) {
    // Every 8x8 block is one grey level, so each block needs only its DC
    // coefficient: with a quantisation table of ones the page decodes
    // exactly, and the Huffman tables stay tiny (DC categories 0 to 11 in
    // four bits each, and AC end-of-block only).
    width = (width + 7) / 8 * 8;
    // Both sides are rounded up to whole blocks, so 1001 becomes 1008, and drawPage draws at the
    // rounded size.
    height = (height + 7) / 8 * 8;
    const std::vector<std::uint8_t> pixels = drawPage(width, height, marks);

    std::string out;
    auto marker = [&](unsigned code) { put16be(out, 0xff00 | code); };
    marker(0xd8);  // SOI
    marker(0xe0);  // APP0 JFIF, density in dots per inch
    put16be(out, 16);
    out += std::string("JFIF\0", 5);
    // JFIF version 1.01, then unit 1, dots per inch, for the two densities.
    put16be(out, 0x0101);
    out += '\1';
    put16be(out, static_cast<unsigned>(dpi));
    put16be(out, static_cast<unsigned>(dpi));
    // No thumbnail: its width and height are 0.
    out += '\0';
    out += '\0';
    marker(0xdb);  // DQT, table 0, all ones
    // Length 67 = 2 length bytes + 1 byte for precision and table id + 64 one-byte entries.
    put16be(out, 67);
    out += '\0';
    out += std::string(64, '\1');
    marker(0xc0);  // SOF0, one component
    // Length 11 = 2 + precision + height + width + component count + 3 bytes for the single
    // component (id 1, sampling 1x1, quantisation table 0).
    put16be(out, 11);
    out += '\x08';
    put16be(out, static_cast<unsigned>(height));
    put16be(out, static_cast<unsigned>(width));
    out += '\1';
    out += '\1';
    out += '\x11';
    out += '\0';
    marker(0xc4);  // DHT: DC table 0, 12 codes of 4 bits (0000 to 1011)
    // Length = 2 + the class/id byte + 16 length counts + 12 symbols. Each code's symbol is its
    // own DC category, so code 0101 stands for category 5.
    put16be(out, 3 + 16 + 12);
    out += '\x00';
    for (int length = 1; length <= 16; ++length) out += static_cast<char>(length == 4 ? 12 : 0);
    for (int category = 0; category < 12; ++category) out += static_cast<char>(category);
    marker(0xc4);  // DHT: AC table 0, end-of-block as the code "0"
    put16be(out, 3 + 16 + 1);
    out += '\x10';
    // A single code of length 1 whose symbol 0x00 is end-of-block, so each block's AC part is one
    // 0 bit.
    for (int length = 1; length <= 16; ++length) out += static_cast<char>(length == 1 ? 1 : 0);
    out += '\0';
    marker(0xda);  // SOS
    // Length 8: one component using DC and AC table 0, spectral range 0..63, no successive
    // approximation.
    put16be(out, 8);
    out += '\1';
    out += '\1';
    out += '\0';
    out += '\0';
    out += '\x3f';
    out += '\0';

    BitWriter bits(out);
    // DC values are coded as differences from the previous block's value, starting from 0.
    int previous = 0;
    for (int by = 0; by < height / 8; ++by) {
        for (int bx = 0; bx < width / 8; ++bx) {
            int sum = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) sum += pixels[static_cast<std::size_t>(by * 8 + y) * width + bx * 8 + x];
            // The rounded mean of the 64 pixels; a sum of 8160 gives (8160 + 32) / 64 = 128.
            const int level = (sum + 32) / 64;
            // Level shift by 128, scaled by 8 for the DC coefficient of a constant block: white
            // (255) gives 1016 and black (0) gives -1024.
            const int dc = 8 * (level - 128);
            const int diff = dc - previous;
            previous = dc;
            int category = 0;
            while ((std::abs(diff) >> category) != 0) ++category;
            bits.put(static_cast<unsigned>(category), 4);
            if (category > 0) {
                // Negative differences are sent as diff + 2^category - 1; -5 in category 3 is sent
                // as 2 (010).
                const unsigned value = diff >= 0 ? static_cast<unsigned>(diff)
                                                 : static_cast<unsigned>(diff + (1 << category) - 1);
                bits.put(value, category);
            }
            bits.put(0, 1);  // end of block
        }
    }
    bits.finish();
    marker(0xd9);  // EOI
    return out;
}

std::string tiff(int width, int height, int dpi, int marks) {
    const std::vector<std::uint8_t> pixels = drawPage(width, height, marks);
    const unsigned entries = 12;
    const unsigned long ifdOffset = 8;
    // The header is 8 bytes. The IFD holds a 2-byte count, 12 bytes per entry and a 4-byte next
    // pointer, so the rationals start at 8 + 2 + 144 + 4 = 158 and the pixels at 174.
    const unsigned long rationalsOffset = ifdOffset + 2 + entries * 12 + 4;
    const unsigned long dataOffset = rationalsOffset + 16;

    // "II" marks little-endian byte order; then come 42 and the offset of the first IFD.
    std::string out = "II";
    put16le(out, 42);
    put32le(out, ifdOffset);
    put16le(out, entries);
    auto entry = [&](unsigned tag, unsigned type, unsigned long count, unsigned long value) {
        put16le(out, tag);
        put16le(out, type);
        put32le(out, count);
        if (type == 3 && count == 1) {  // a SHORT sits in the first two bytes
            put16le(out, static_cast<unsigned>(value));
            put16le(out, 0);
        } else {
            put32le(out, value);
        }
    };
    const unsigned kShort = 3, kLong = 4, kRational = 5;
    // The entries are written in ascending tag order, as TIFF directories require.
    entry(256, kLong, 1, static_cast<unsigned long>(width));    // ImageWidth
    entry(257, kLong, 1, static_cast<unsigned long>(height));   // ImageLength
    entry(258, kShort, 1, 8);                                   // BitsPerSample
    entry(259, kShort, 1, 1);                                   // Compression: none
    entry(262, kShort, 1, 1);                                   // Photometric: black is zero
    entry(273, kLong, 1, dataOffset);                           // StripOffsets
    entry(277, kShort, 1, 1);                                   // SamplesPerPixel
    entry(278, kLong, 1, static_cast<unsigned long>(height));   // RowsPerStrip
    entry(279, kLong, 1, static_cast<unsigned long>(pixels.size()));  // StripByteCounts
    entry(282, kRational, 1, rationalsOffset);                  // XResolution
    entry(283, kRational, 1, rationalsOffset + 8);              // YResolution
    entry(296, kShort, 1, 2);                                   // ResolutionUnit: inch
    put32le(out, 0);                                            // no further IFD
    // Writes the two rationals dpi/1, for X and then Y; the pixel strip follows right after, at
    // dataOffset.
    for (int i = 0; i < 2; ++i) {
        put32le(out, static_cast<unsigned long>(dpi));
        put32le(out, 1);
    }
    out.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
    return out;
}

}  // namespace samplepages
