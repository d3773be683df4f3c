// The sequence field read as a start number, compared with the C library's
// reading of the same text, and the numbers written back after each page.
#include "FuzzSupport.h"

#include "scanner/FileNames.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::initProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A control's text holds no zero byte.
    const std::string text = fuzzsupport::cString(fuzzsupport::bytes(data, size));
    const SequenceText read = parseSequenceText(text);

    if (text.empty()) {
        FUZZ_CHECK(read.accepted && read.number == 1 && read.digits == 6);
        return 0;
    }
    errno = 0;
    char* end = nullptr;
    const long long expected = std::strtoll(text.c_str(), &end, 10);
    const bool inRange = errno != ERANGE && expected >= INT_MIN && expected <= INT_MAX;
    const bool number = end != text.c_str() && inRange;
    FUZZ_CHECK(read.numberRead == number);
    FUZZ_CHECK(read.accepted == (number && text.size() >= 3));
    if (!read.numberRead) {
        return 0;
    }
    FUZZ_CHECK(read.number == expected);
    FUZZ_CHECK(read.digits == static_cast<int>(text.size()));

    // The page transfer numbers a page 0 as 1 and writes the next number
    // back, padded to the field's length.
    const int page = read.number == 0 ? 1 : read.number;
    const std::string padded = padSequenceNumber(page, read.digits);
    const std::string plain = std::to_string(page);
    FUZZ_CHECK(padded.size() == std::max(plain.size(), static_cast<std::size_t>(read.digits)));
    FUZZ_CHECK(padded.compare(padded.size() - plain.size(), plain.size(), plain) == 0);
    const std::string next = padSequenceNumber(static_cast<long long>(page) + 1, read.digits);
    FUZZ_CHECK(next.size() >= static_cast<std::size_t>(read.digits));
    return 0;
}
