// Shared by the fuzz targets: the program's surroundings, set up once, and
// the ways an input is cut into the pieces a reader takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzzsupport {

// What the program has before it reads anything: the operator's UTF-8
// locale, the wx base library and the English current texts. The picture
// decoders are the toolkit's core library's: fuzz_page_image adds them.
void initProgram();

inline std::string bytes(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Up to `count` pieces cut at "\n"; the last piece keeps the rest,
// line breaks included. Missing pieces are empty.
std::vector<std::string> lines(const std::string& text, std::size_t count);

// `text` up to its first zero byte, as a C string from a library holds it.
std::string cString(const std::string& text);

// The path of an unnamed in-memory file holding `text`, for the readers
// that take a path; the file goes with the object.
class MemoryFile {
public:
    explicit MemoryFile(const std::string& text);
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    const std::string& path() const { return m_path; }

private:
    int m_fd = -1;
    std::string m_path;
};

}  // namespace fuzzsupport

// A promise of the reader that the input broke: reported as a crash, so
// that libFuzzer keeps the input as a finding.
#define FUZZ_CHECK(condition)                                                                       \
    do {                                                                                            \
        if (!(condition)) {                                                                         \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                           \
        }                                                                                           \
    } while (false)
