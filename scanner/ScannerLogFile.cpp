/*
 * Turns the scanner's raw log body into view text line by line, names the saved log file from a
 * local time, and writes the body with POSIX calls. A failed write is reported as an errno value,
 * not thrown.
 */
#include "scanner/ScannerLogFile.h"

#include "settings/FileWrites.h"
#include "settings/TextConv.h"

#include <wx/strconv.h>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace scannerlog {

namespace {

// A failed conversion gives the empty text; no non-empty line converts to it.
wxString decodeLine(const std::string& line) {
    if (line.empty()) {
        return wxString();
    }
    const wxString local = fromLocale(line);
    if (!local.empty()) {
        return local;
    }
    const wxString utf8 = fromUtf8(line);
    if (!utf8.empty()) {
        return utf8;
    }
    // Latin-1 maps every byte to a character, so this last reading never comes out empty.
    return wxString(line.data(), wxConvISO8859_1, line.size());
}

}  // namespace

std::string fileName(const std::tm& localTime) {
    char stamp[64];
    // With a four-digit year the stamp has 19 characters; strftime's 0 for a stamp that did not
    // fit would leave "scannerlog_.log".
    const std::size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &localTime);
    return "scannerlog_" + std::string(stamp, n) + ".log";
}

wxString viewText(const std::string& body) {
    wxString text;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('\n', start);
        if (end == std::string::npos) {
            end = body.size();
        }
        text << decodeLine(body.substr(start, end - start)) << "\n";
        // A body ending in "\n" adds no empty last line, since start then equals the size.
        start = end + 1;
    }
    return text;
}

int writeFile(const std::string& path, const std::string& body) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return errno;
    }
    const int error = files::writeAll(fd, body);
    // Some file systems report a full disk only here.
    if (::close(fd) != 0 && error == 0) {
        return errno;
    }
    return error;
}

}  // namespace scannerlog
