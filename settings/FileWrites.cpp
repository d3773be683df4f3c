#include "settings/FileWrites.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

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

mode_t ordinaryFileMode() {
    // The GUI thread is the only one that creates files.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

int renameNoReplace(const std::string& from, const std::string& to, WithoutLinks withoutLinks) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0) return 0;
        // Not a move: the file is left under its old name alone.
        const int error = errno;
        ::unlink(to.c_str());
        return error;
    }
    if (withoutLinks == WithoutLinks::Fail || (errno != EPERM && errno != EOPNOTSUPP)) return errno;
    // Nor hard links: checked just before.
    struct stat there {};
    if (::lstat(to.c_str(), &there) == 0) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace files
