// The small steps every file this program writes is made of. No window is
// involved; like all the file code, each returns 0 or the errno value of
// what failed, for the caller to show. Defined here, so that every library
// and program that writes files has them without a source of its own.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

// Writes all of `data` at the descriptor's offset, across short writes and
// interruptions.
inline int writeAll(int fd, const char* data, std::size_t size) {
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
inline int writeAll(int fd, const std::string& text) { return writeAll(fd, text.data(), text.size()); }

// The mode a file gets when a program creates it here in the ordinary way:
// 0666 less the umask.
inline mode_t ordinaryFileMode() {
    // The GUI thread is the only one that creates files.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// What a rename that must not replace anything does on a file system that
// has neither that rename nor hard links.
enum class WithoutLinks {
    Fail,             // the hard link's errno value
    CheckThenRename,  // an ordinary rename where nothing is there just before
};

// Renames `from` to `to` in one step, never over anything: EEXIST when
// something is at `to`. Where the file system has no such rename, a hard
// link stands in, which does not replace anything either; should `from`
// then not go, the link goes again and that failure is returned.
inline int renameNoReplace(const std::string& from, const std::string& to,
                           WithoutLinks withoutLinks = WithoutLinks::Fail) {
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
