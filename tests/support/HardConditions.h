// Conditions an operator's machine has and a test run as root does not: a
// disk that takes no more, and a user the system refuses things to. Each
// holds for the life of the object and is undone when it goes.
#pragma once

#include "support/TestRoot.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace testsupport {

// Writes that would make a file larger than `bytes` fail with EFBIG ("File
// too large"), as on a full disk, part-way through a file. The signal the
// system sends first is ignored, as in a program that checks its writes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_active = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        EXPECT_TRUE(m_active) << "cannot limit the file size";
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int) = SIG_DFL;
    bool m_active = false;
};

// The process acts as the user "nobody" (its effective user and group),
// so that file permissions apply to it. Only root can do this and undo it;
// `possible()` says whether this run can. The test's install root is opened
// for everyone to read and search (its folders are the test's to set).
class AsUnprivilegedUser {
public:
    static constexpr uid_t kNobody = 65534;
    static bool possible() { return ::geteuid() == 0; }

    AsUnprivilegedUser() {
        ::chmod(installRoot().c_str(), 0755);
        const bool active = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
        EXPECT_TRUE(active) << "cannot act as nobody";
    }
    ~AsUnprivilegedUser() {
        ::seteuid(0);
        ::setegid(0);
    }
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;
};

// A file system of `bytes` (a tmpfs, counted in 4 KiB pages) mounted at
// `folder`, which is made for it, owned by root with mode 0755. It is
// mounted in a mount namespace of the calling thread's own, so nothing else
// sees it and nothing stays mounted when the test process ends, however it
// ends. Mounting needs root; `mounted()` says whether it worked and `why()`
// why not, for the test's skip message.
class SmallFileSystem {
public:
    SmallFileSystem(const std::string& folder, std::size_t bytes) : m_folder(folder) {
        if (::geteuid() != 0) {
            m_why = "mounting a small file system needs root";
            return;
        }
        // Once per thread: later tests of the process stay in the copy.
        static thread_local bool ownNamespace = false;
        if (!ownNamespace) {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                m_why = std::string("no mount namespace of its own: ") + std::strerror(errno);
                return;
            }
            ownNamespace = true;
        }
        ::mkdir(folder.c_str(), 0755);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            m_why = "cannot mount a tmpfs at " + folder + ": " + std::strerror(errno);
            return;
        }
        m_mounted = true;
    }
    ~SmallFileSystem() {
        if (m_mounted) ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    const std::string& why() const { return m_why; }

    // The bytes still free.
    std::size_t freeBytes() const {
        struct statvfs fs {};
        if (::statvfs(m_folder.c_str(), &fs) != 0) return 0;
        return static_cast<std::size_t>(fs.f_bavail) * fs.f_frsize;
    }

    // Fills the file system with a file of its own ("filler") until only
    // `bytes` (whole pages) stay free.
    void leaveFree(std::size_t bytes) {
        const std::size_t now = freeBytes();
        ASSERT_GE(now, bytes);
        const int fd = ::open((m_folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const std::vector<char> page(now - bytes, 'f');
        EXPECT_EQ(::write(fd, page.data(), page.size()), static_cast<ssize_t>(page.size())) << std::strerror(errno);
        ::close(fd);
        EXPECT_EQ(freeBytes(), bytes);
    }

private:
    std::string m_folder;
    std::string m_why;
    bool m_mounted = false;
};

}  // namespace testsupport
