// The scanner's log text as the Log page shows it, line by line.
#include "FuzzSupport.h"

#include "scanner/ScannerLogFile.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::initProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body = fuzzsupport::bytes(data, size);
    const wxString view = scannerlog::viewText(body);

    // One shown line per line of the body, none lost to its encoding.
    std::size_t lines = std::count(body.begin(), body.end(), '\n');
    if (!body.empty() && body.back() != '\n') {
        ++lines;
    }
    std::size_t shownLines = 0;
    for (const wxUniChar c : view) {
        FUZZ_CHECK(c != 0 || body.find('\0') != std::string::npos);
        if (c == '\n') {
            ++shownLines;
        }
    }
    FUZZ_CHECK(shownLines == lines);
    FUZZ_CHECK(view.empty() || view.Last() == '\n');
    // A line without a line break has a character for every byte at most.
    FUZZ_CHECK(view.length() <= body.size() + 1);
    return 0;
}
