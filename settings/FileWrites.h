// The small steps every file this program writes is made of. No window is
// involved; like all the file code, each returns 0 or the errno value of
// what failed, for the caller to show.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace files {

// Writes all of `data` at the descriptor's offset, across short writes and
// interruptions.
int writeAll(int fd, const char* data, std::size_t size);
inline int writeAll(int fd, const std::string& text) { return writeAll(fd, text.data(), text.size()); }

// The mode a file gets when a program creates it here in the ordinary way:
// 0666 less the umask.
mode_t ordinaryFileMode();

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
int renameNoReplace(const std::string& from, const std::string& to, WithoutLinks withoutLinks = WithoutLinks::Fail);

}  // namespace files
