#include "scanner/OutputFiles.h"

#include "scanner/FileNames.h"

#include <podofo/podofo.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace output {

namespace {

// Writes all of `data`, across short writes and interruptions.
int writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

int copyDescriptor(int from, int to) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0) return 0;
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (const int error = writeAll(to, buffer, static_cast<std::size_t>(got))) return error;
    }
}

// Copies the file `from` into the open `to` and closes `to`; 0 or errno.
int copyIntoAndClose(const std::string& from, int to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    int error = in < 0 ? errno : 0;
    if (in >= 0) {
        error = copyDescriptor(in, to);
        ::close(in);
    }
    // A full disk may only show when the data is flushed at close.
    if (::close(to) != 0 && error == 0) error = errno;
    return error;
}

}  // namespace

std::string extensionFromContentType(const std::string& contentType) {
    const std::size_t slash = contentType.find('/');
    std::string extension = slash == std::string::npos ? contentType : contentType.substr(slash + 1);
    std::replace(extension.begin(), extension.end(), '/', '_');
    return extension;
}

std::string targetPath(const std::string& folder, const std::string& name, const std::string& extension) {
    return folder + "/" + name + "." + extension;
}

std::string sequenceText(long long number, int digits) {
    std::string text = std::to_string(number);
    if (digits > 0 && text.size() < static_cast<std::size_t>(digits)) {
        text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    }
    return text;
}

int makePrivateFile(const std::string& folder, const std::string& prefix, const std::string& suffix,
                    std::string& path) {
    std::string pattern = folder + prefix + "XXXXXX" + suffix;
    const int fd = ::mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd >= 0) path = pattern;
    return fd;
}

int copyToNewFile(const std::string& from, const std::string& to) {
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) return errno;
    const int error = copyIntoAndClose(from, out);
    // A half-written page would pass for a stored one.
    if (error != 0) ::unlink(to.c_str());
    return error;
}

int stagePdfPage(const std::string& from, const std::string& folder, std::string& stagedPath) {
    std::string path;
    const int out = makePrivateFile(folder, "pdfpage-", ".pdf", path);
    if (out < 0) return errno;
    const int error = copyIntoAndClose(from, out);
    if (error != 0) {
        ::unlink(path.c_str());
        return error;
    }
    stagedPath = path;
    return 0;
}

TemporaryPage::~TemporaryPage() {
    close();
    if (!m_path.empty()) ::unlink(m_path.c_str());
}

int TemporaryPage::create(const std::string& folder) {
    const int fd = makePrivateFile(folder, "page-", "", m_path);
    if (fd < 0) return errno;
    m_file = ::fdopen(fd, "wb");
    if (m_file == nullptr) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    return 0;
}

int TemporaryPage::close() {
    if (m_file == nullptr) return 0;
    const bool failed = std::ferror(m_file) != 0;
    int error = failed ? EIO : 0;
    if (std::fclose(m_file) != 0 && error == 0) error = errno;
    m_file = nullptr;
    return error;
}

std::string mergePdfFiles(const std::vector<std::string>& pages, const std::string& target) {
    if (pages.empty()) return std::string();
    // Append notes every reference it renumbers; they are not the operator's.
    PoDoFo::PdfError::EnableLogging(false);
    // Only a file this merge created may be removed after a failed write.
    bool wroteNewFile = false;
    try {
        PoDoFo::PdfMemDocument merged;
        merged.Load(pages.front().c_str());
        for (std::size_t i = 1; i < pages.size(); ++i) {
            PoDoFo::PdfMemDocument next;
            next.Load(pages[i].c_str());
            merged.Append(next, true);
        }
        merged.SetPageMode(PoDoFo::ePdfPageModeUseBookmarks);
        merged.SetHideToolbar();
        merged.SetPageLayout(PoDoFo::ePdfPageLayoutTwoColumnLeft);
        wroteNewFile = !pathExists(target);
        merged.Write(target.c_str());
        return std::string();
    } catch (const PoDoFo::PdfError& e) {
        if (wroteNewFile) ::unlink(target.c_str());
        const char* text = PoDoFo::PdfError::ErrorMessage(e.GetError());
        if (text == nullptr || *text == '\0') text = PoDoFo::PdfError::ErrorName(e.GetError());
        return text != nullptr && *text != '\0' ? text : "PDF error";
    } catch (const std::exception& e) {
        if (wroteNewFile) ::unlink(target.c_str());
        return *e.what() != '\0' ? e.what() : "PDF error";
    }
}

}  // namespace output
