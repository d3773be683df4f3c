// The scanner log's file name and shown text, without a window; fetching
// the log through the frame: test_scanner_log.cpp.
#include "scanner/ScannerLogFile.h"

#include <wx/string.h>

#include <gtest/gtest.h>

#include <ctime>
#include <string>

TEST(ScannerLogFile, NameOfItsTime) {
    std::tm time{};
    time.tm_year = 2024 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 5;
    time.tm_hour = 14;
    time.tm_min = 7;
    time.tm_sec = 9;
    EXPECT_EQ(scannerlog::fileName(time), "scannerlog_2024-03-05_14-07-09.log");
}

TEST(ScannerLogFile, ViewTextHasOneLineBreakPerLine) {
    struct Case {
        std::string body;
        wxString shown;
    };
    const Case cases[] = {
        {"boot\nready\n", "boot\nready\n"},
        {"boot\nready", "boot\nready\n"},
        {"", ""},
        {"\n", "\n"},
        {"a\n\nb", "a\n\nb\n"},
        {"dos\r\nline", "dos\r\nline\n"},
        {"caf\xc3\xa9\n", wxString::FromUTF8("caf\xc3\xa9\n")},
        // Not UTF-8: read as Latin-1, the line is not lost.
        {"caf\xe9\nok", wxString::FromUTF8("caf\xc3\xa9\nok\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(scannerlog::viewText(c.body), c.shown);
    }
}
