// Conditions an operator's machine has and a test run as root does not: a
// disk that takes no more, and a user the system refuses things to. Each
// holds for the life of the object and is undone when it goes.
#pragma once

#include "support/TestRoot.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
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

}  // namespace testsupport
