#include "scanner/ScannerLogFile.h"

#include "settings/TextConv.h"

#include <wx/strconv.h>

#include <cerrno>
#include <cstdio>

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
    return wxString(line.data(), wxConvISO8859_1, line.size());
}

}  // namespace

std::string fileName(const std::tm& localTime) {
    char stamp[64];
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
        start = end + 1;
    }
    return text;
}

bool writeFile(const std::string& path, const std::string& body, int& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = errno;
        return false;
    }
    const bool written = std::fwrite(body.data(), 1, body.size(), file) == body.size();
    error = written ? 0 : (errno != 0 ? errno : EIO);
    // A full disk often shows only when the buffer is flushed.
    if (std::fclose(file) != 0 && written) {
        error = errno;
        return false;
    }
    return written;
}

}  // namespace scannerlog
