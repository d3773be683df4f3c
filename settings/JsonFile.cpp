#include "settings/JsonFile.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

JsonLoad loadJsonFile(const std::string& path, nlohmann::json& doc) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return JsonLoad::Missing;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return JsonLoad::Unreadable;
    }
    try {
        doc = nlohmann::json::parse(text, nullptr, true, false);
    } catch (const nlohmann::json::exception&) {
        return JsonLoad::Unreadable;
    }
    return JsonLoad::Parsed;
}

std::string settingsText(const nlohmann::json& doc) {
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
}

namespace {

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The mode a newly created file would get, so the settings stay readable by
// the operator's tools as before (mkstemp itself creates files as 0600).
mode_t newFileMode(const std::string& path) {
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        return old.st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool saveJsonFile(const std::string& path, const nlohmann::json& doc) {
    std::string text;
    try {
        text = settingsText(doc);
    } catch (const nlohmann::json::exception&) {
        return false;
    }

    // A file the operator may not write stays as it is, although the rename
    // below could replace it.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) {
        return false;
    }
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        return false;
    }
    const bool written = ::fchmod(fd, newFileMode(path)) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool keepUnreadableFile(const std::string& path) {
    return std::rename(path.c_str(), (path + ".unreadable").c_str()) == 0;
}
