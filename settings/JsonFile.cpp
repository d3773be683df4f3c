#include "settings/JsonFile.h"

#include "settings/FileWrites.h"
#include "settings/JsonMember.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

using json = nlohmann::json;

// Follows the text without building anything and stops at the first level
// too deep, or at the first fault. The library's parser keeps its own stack
// of levels rather than recursing, so a text of any depth is safe here.
class DepthCheck : public nlohmann::json_sax<json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return ++m_depth <= kSettingsDepthLimit; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return left(); }
    bool start_array(std::size_t) override { return ++m_depth <= kSettingsDepthLimit; }
    bool end_array() override { return left(); }
    bool parse_error(std::size_t, const std::string&, const json::exception&) override { return false; }

private:
    bool left() {
        --m_depth;
        return true;
    }

    int m_depth = 0;
};

// Whether the text is one valid JSON text, strictly, within the depth.
bool readableSettings(const std::string& text) {
    DepthCheck check;
    return json::sax_parse(text, &check, json::input_format_t::json, true, false);
}

// The most links followed from one path, as the system follows them.
constexpr int kMostLinks = 40;

// The file that `path` stands for: itself, or where the symbolic links it
// is lead (a chain of them included), so that a save or a move works on the
// operator's file and keeps the links. A link that leads to nothing gives
// the path it names, where a save then creates the file, as any ordinary
// write through the link would. 0, or an errno value (ELOOP for a chain
// that does not end).
int linkedFile(const std::string& path, std::string& file) {
    std::string current = path;
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            file = current;
            return 0;
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof target);
        if (length < 0) {
            return errno;
        }
        if (length == 0 || static_cast<std::size_t>(length) == sizeof target) {
            return ENAMETOOLONG;
        }
        std::string next(target, static_cast<std::size_t>(length));
        if (next.front() != '/') {
            // Relative to the folder that holds the link.
            const std::size_t slash = current.rfind('/');
            next = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + next;
        }
        current = std::move(next);
    }
    return ELOOP;
}

int readAll(int fd, std::string& text) {
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) {
            return 0;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

JsonLoad loadJsonFile(const std::string& path, nlohmann::json& doc) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A file that is there but may not be read is not a missing one: it
        // holds what the operator wrote, and is kept like an unreadable one.
        return errno == ENOENT || errno == ENOTDIR ? JsonLoad::Missing : JsonLoad::Unreadable;
    }
    std::string text;
    const int error = readAll(fd, text);
    ::close(fd);
    if (error != 0) {
        return JsonLoad::Unreadable;
    }
    std::optional<json> parsed = readableSettings(text) ? parseJsonText(text) : std::nullopt;
    if (!parsed) {
        return JsonLoad::Unreadable;
    }
    doc = std::move(*parsed);
    return JsonLoad::Parsed;
}

std::string settingsText(const nlohmann::json& doc) {
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
}

namespace {

// Writes the text into a new file beside `path` and renames it over the old
// one, which stays whole until then. The new file takes the old one's owner
// and mode. 0 or an errno value; `refusedHere` tells a failure before any
// write, where the folder takes no new file or the owner cannot be kept.
int replaceByRename(const std::string& path, const std::string& text, const struct stat* old, bool& refusedHere) {
    refusedHere = false;
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        refusedHere = errno == EACCES || errno == EPERM;
        return errno;
    }
    int error = 0;
    if (old != nullptr && (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) &&
        ::fchown(fd, old->st_uid, old->st_gid) != 0) {
        error = errno;
        refusedHere = true;
    }
    // Without an old file, the mode of an ordinary new one, so the settings
    // stay readable by the operator's tools (mkostemp creates files as 0600).
    const mode_t mode = old != nullptr ? old->st_mode & 07777 : files::ordinaryFileMode();
    if (error == 0 && ::fchmod(fd, mode) != 0) error = errno;
    if (error == 0) error = files::writeAll(fd, text);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        std::remove(temp.c_str());
    }
    return error;
}

// Writes all of `text` from the start of the file.
int writeFromStart(int fd, const std::string& text) {
    if (::lseek(fd, 0, SEEK_SET) < 0) {
        return errno;
    }
    return files::writeAll(fd, text);
}

// Writes the text over the file itself, which keeps its owner and mode by
// being the same file. The room for the whole new text is taken first, so
// that a full disk or the file size limit refuses the save before a byte
// changes; only then is the text written and the file cut to its length.
// Should a write fail even so (a file system that cannot overwrite in
// place), the old text is put back.
int rewriteInPlace(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    std::string old;
    int error = readAll(fd, old);
    if (error == 0 && !text.empty()) {
        error = ::posix_fallocate(fd, 0, static_cast<off_t>(text.size()));
        // A part of the room that was taken before the refusal goes again.
        struct stat now {};
        if (error != 0 && ::fstat(fd, &now) == 0 && now.st_size != static_cast<off_t>(old.size())) {
            ::ftruncate(fd, static_cast<off_t>(old.size()));
        }
    }
    if (error != 0) {
        // Not a byte of the old text was changed.
        ::close(fd);
        return error;
    }
    error = writeFromStart(fd, text);
    if (error == 0 && ::ftruncate(fd, static_cast<off_t>(text.size())) != 0) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (error != 0 && writeFromStart(fd, old) == 0) {
        ::ftruncate(fd, static_cast<off_t>(old.size()));
        ::fsync(fd);
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

}  // namespace

int saveJsonFile(const std::string& linkOrFile, const nlohmann::json& doc) {
    std::string text;
    try {
        text = settingsText(doc);
    } catch (const nlohmann::json::exception&) {
        return EILSEQ;
    }
    // Written where a link leads, beside that file and renamed there: the
    // link itself is never replaced.
    std::string path;
    if (const int error = linkedFile(linkOrFile, path); error != 0) {
        return error;
    }

    bool refusedHere = false;
    struct stat old {};
    if (::stat(path.c_str(), &old) != 0) {
        return replaceByRename(path, text, nullptr, refusedHere);
    }
    // A file the operator may not write stays as it is, although the rename
    // below could replace it.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        return errno;
    }
    if (!S_ISREG(old.st_mode)) {
        return S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
    }
    const int error = replaceByRename(path, text, &old, refusedHere);
    // As an ordinary save would: the file itself is written.
    return refusedHere ? rewriteInPlace(path, text) : error;
}

int keepUnreadableFile(const std::string& linkOrFile) {
    // The file a link leads to is moved beside itself, so the link stays for
    // the save that follows; links that lead round in a circle are moved.
    std::string path;
    if (linkedFile(linkOrFile, path) != 0) {
        path = linkOrFile;
    }
    // A name of its own: an earlier kept copy is never replaced.
    int error = EEXIST;
    for (int copy = 1; copy <= 1000 && error == EEXIST; ++copy) {
        const std::string kept = path + ".unreadable" + (copy == 1 ? std::string() : "." + std::to_string(copy));
        error = files::renameNoReplace(path, kept);
    }
    struct stat there {};
    return error != 0 && ::lstat(path.c_str(), &there) != 0 && errno == ENOENT ? ENOENT : error;
}
