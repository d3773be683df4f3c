#include "FuzzSupport.h"

#include "settings/FileWrites.h"
#include "settings/LangText.h"

#include <wx/debug.h>
#include <wx/init.h>
#include <wx/log.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace fuzzsupport {

namespace {

// In the program a toolkit assertion opens a dialog; here it would wait for
// an answer on standard input. It is a finding instead.
void onAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
    std::fprintf(stderr, "%s:%d: wx assertion \"%s\" failed in %s(): %s\n", file.utf8_str().data(), line,
                 cond.utf8_str().data(), func.utf8_str().data(), msg.utf8_str().data());
    std::abort();
}

}  // namespace

void initProgram() {
    // As the tests and an operator's desktop run.
    std::setlocale(LC_ALL, "C.UTF-8");
    wxSetAssertHandler(onAssert);
    if (!wxInitialize()) {
        std::fprintf(stderr, "fuzz: the wx base library did not start\n");
        std::abort();
    }
    // A complaint logged by a decoder goes nowhere instead of to a window.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    CopyLanguage(0);
}

std::vector<std::string> lines(const std::string& text, std::size_t count) {
    std::vector<std::string> pieces(count);
    std::size_t start = 0;
    for (std::size_t i = 0; i < count && start <= text.size(); ++i) {
        const std::size_t end = i + 1 == count ? std::string::npos : text.find('\n', start);
        if (end == std::string::npos) {
            pieces[i] = text.substr(start);
            break;
        }
        pieces[i] = text.substr(start, end - start);
        start = end + 1;
    }
    return pieces;
}

std::string cString(const std::string& text) {
    return text.substr(0, text.find('\0'));
}

MemoryFile::MemoryFile(const std::string& text) {
    m_fd = ::memfd_create("fuzz-input", MFD_CLOEXEC);
    if (m_fd < 0) {
        std::perror("memfd_create");
        std::abort();
    }
    if (const int error = files::writeAll(m_fd, text)) {
        std::fprintf(stderr, "write: %s\n", std::strerror(error));
        std::abort();
    }
    m_path = "/proc/self/fd/" + std::to_string(m_fd);
}

MemoryFile::~MemoryFile() {
    ::close(m_fd);
}

}  // namespace fuzzsupport
