#include "scanner/OutputFiles.h"

#include "settings/FileWrites.h"

#include <podofo/podofo.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <ostream>
#include <streambuf>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace output {

namespace {

// Pages are received in pieces of a few KiB; one write call per MiB
// instead of stdio's 4 KiB keeps the transfer at the speed of the wire.
constexpr std::size_t kStreamBuffer = 1 << 20;

// Copies everything from `in` onto the end of `out`: in the kernel where
// the two file systems allow it, through a buffer where they do not.
int copyDescriptor(int in, int out) {
    bool kernel = true;
    for (;;) {
        const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, kStreamBuffer * 64, 0);
        if (copied == 0) return 0;
        if (copied > 0) continue;
        if (errno == EINTR) continue;
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
            kernel = false;
            break;
        }
        return errno;
    }
    if (kernel) return 0;
    std::vector<char> buffer(kStreamBuffer);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got == 0) return 0;
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (const int error = files::writeAll(out, buffer.data(), static_cast<std::size_t>(got))) return error;
    }
}

// Renames `from` to `to` in one step; with NewOnly never over anything.
int renameInto(const std::string& from, const std::string& to, Placement how) {
    if (how == Placement::Replace) {
        return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    return files::renameNoReplace(from, to, files::WithoutLinks::CheckThenRename);
}

// An ostream for the PDF library over a pending file's stream. The library
// does not look at the result of its writes; the pending file keeps it.
class PendingStreamBuffer : public std::streambuf {
public:
    explicit PendingStreamBuffer(std::FILE* file) : m_file(file) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        return std::fputc(c, m_file) == EOF ? traits_type::eof() : c;
    }
    std::streamsize xsputn(const char* data, std::streamsize size) override {
        return static_cast<std::streamsize>(std::fwrite(data, 1, static_cast<std::size_t>(size), m_file));
    }

private:
    std::FILE* m_file;
};

std::string libraryText(const PoDoFo::PdfError& e) {
    const char* text = PoDoFo::PdfError::ErrorMessage(e.GetError());
    if (text == nullptr || *text == '\0') text = PoDoFo::PdfError::ErrorName(e.GetError());
    return text != nullptr && *text != '\0' ? text : "PDF error";
}

}  // namespace

std::string extensionFromContentType(const std::string& contentType) {
    // Parameters ("; charset=...") and the blanks around the subtype are no
    // part of it.
    const std::string type = contentType.substr(0, contentType.find(';'));
    const std::size_t slash = type.find('/');
    std::string extension = slash == std::string::npos ? type : type.substr(slash + 1);
    const char* const blanks = " \t";
    const std::size_t first = extension.find_first_not_of(blanks);
    if (first == std::string::npos) {
        extension.clear();
    } else {
        extension = extension.substr(first, extension.find_last_not_of(blanks) - first + 1);
    }
    std::replace(extension.begin(), extension.end(), '/', '_');
    return extension;
}

std::string targetPath(const std::string& folder, const std::string& name, const std::string& extension) {
    return folder + "/" + name + "." + extension;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

int makePrivateFile(const std::string& folder, const std::string& prefix, const std::string& suffix,
                    std::string& path, int& fd) {
    std::string pattern = folder + prefix + "XXXXXX" + suffix;
    fd = ::mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0) return errno;
    path = pattern;
    return 0;
}

int placeFile(const std::string& from, const std::string& target, Placement how, mode_t mode) {
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return errno;
    struct stat before {};
    if (::fstat(in, &before) != 0 || ::fchmod(in, mode) != 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = renameInto(from, target, how);
    if (error == EXDEV) {
        PendingFile copy;
        error = copy.create(folderOf(target));
        if (error == 0) error = copy.append(in);
        if (error == 0 && ::fchmod(copy.m_fd, mode) != 0) error = errno;
        if (error == 0) error = copy.finish();
        if (error == 0) error = renameInto(copy.path(), target, how);
        if (error == 0) {
            copy.keep();
            ::unlink(from.c_str());
        }
    }
    if (error != 0) {
        // What stays where it was stays as private as it was.
        ::fchmod(in, before.st_mode & 07777);
    }
    ::close(in);
    return error;
}

PendingFile::~PendingFile() {
    if (m_stream != nullptr) std::fclose(m_stream);
    if (m_fd >= 0) ::close(m_fd);
    if (!m_path.empty()) ::unlink(m_path.c_str());
}

int PendingFile::create(const std::string& folder, const std::string& suffix) {
    if (const int error = makePrivateFile(folder, "tessalyscan-", suffix, m_path, m_fd)) return error;
    // stdio forgets why a write failed; this stream's own write keeps it.
    const cookie_io_functions_t functions{nullptr, &PendingFile::writeThrough, nullptr, nullptr};
    m_stream = ::fopencookie(this, "w", functions);
    if (m_stream == nullptr || std::setvbuf(m_stream, nullptr, _IOFBF, kStreamBuffer) != 0) {
        return ENOMEM;
    }
    return 0;
}

ssize_t PendingFile::writeThrough(void* self, const char* data, std::size_t size) {
    auto* file = static_cast<PendingFile*>(self);
    if (file->m_error == 0) file->m_error = files::writeAll(file->m_fd, data, size);
    // Nothing is written after a failure: the file is incomplete anyway.
    return file->m_error == 0 ? static_cast<ssize_t>(size) : 0;
}

int PendingFile::finish() {
    int error = 0;
    if (m_stream != nullptr) {
        const bool flushed = std::fflush(m_stream) == 0;
        std::fclose(m_stream);
        m_stream = nullptr;
        error = m_error != 0 ? m_error : flushed ? 0 : EIO;
    }
    if (m_fd < 0) return error != 0 ? error : EBADF;
    // Some file systems report a full disk only here.
    if (::close(m_fd) != 0 && error == 0) error = errno;
    m_fd = -1;
    return error;
}

int PendingFile::append(int in) {
    if (m_error == 0 && std::fflush(m_stream) == 0) m_error = copyDescriptor(in, m_fd);
    return m_error;
}

std::string PendingFile::keep() {
    std::string path;
    path.swap(m_path);
    return path;
}

MergeFailure mergePdfFiles(const std::vector<std::string>& pages, PendingFile& target) {
    MergeFailure failure;
    if (pages.empty()) return failure;
    // Append notes every reference it renumbers; they are not the operator's.
    PoDoFo::PdfError::EnableLogging(false);
    std::size_t page = 0;
    try {
        PoDoFo::PdfMemDocument merged;
        merged.Load(pages.front().c_str());
        for (page = 1; page < pages.size(); ++page) {
            PoDoFo::PdfMemDocument next;
            next.Load(pages[page].c_str());
            merged.Append(next, true);
        }
        merged.SetPageMode(PoDoFo::ePdfPageModeUseBookmarks);
        merged.SetHideToolbar();
        merged.SetPageLayout(PoDoFo::ePdfPageLayoutTwoColumnLeft);

        // The library's own file writing never reports a failed write or
        // close; this stream's failures are the pending file's.
        page = pages.size();
        PendingStreamBuffer buffer(target.stream());
        std::ostream out(&buffer);
        PoDoFo::PdfOutputDevice device(&out);
        merged.Write(&device);
        out.flush();
        std::fflush(target.stream());
        if (target.failure() != 0) {
            failure.kind = MergeFailure::Kind::NotWritten;
            failure.error = target.failure();
        }
        return failure;
    } catch (const PoDoFo::PdfError& e) {
        failure.libraryText = libraryText(e);
    } catch (const std::bad_alloc&) {
        failure.kind = MergeFailure::Kind::NotWritten;
        failure.error = ENOMEM;
        return failure;
    } catch (const std::exception& e) {
        failure.libraryText = *e.what() != '\0' ? e.what() : "PDF error";
    }
    if (page < pages.size()) {
        failure.kind = MergeFailure::Kind::PageUnreadable;
        failure.page = page;
    } else {
        // A write that failed is the reason, whatever the library made of it.
        failure.kind = MergeFailure::Kind::NotWritten;
        failure.error = target.failure();
    }
    return failure;
}

}  // namespace output
