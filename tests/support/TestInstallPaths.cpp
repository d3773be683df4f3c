// The test definitions of the install folders: a private temporary root per
// test (see TestRoot.h).
#include "support/TestRoot.h"

#include "settings/InstallPaths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef VELDO_SOURCE_DIR
#error "VELDO_SOURCE_DIR must be given by the build"
#endif

namespace {

struct Roots {
    std::mutex mutex;
    std::string root;
    std::string app;
    std::string log;
    std::string tmp;
    std::vector<std::string> made;
    pid_t owner = getpid();  // a forked child must not remove them
};

Roots& roots() {
    static Roots* instance = new Roots;  // outlives every static destructor
    return *instance;
}

void fail(const std::string& what) {
    throw std::runtime_error("test install root: " + what + ": " + std::strerror(errno));
}

void makeFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0755) != 0) fail("mkdir " + path);
}

void removeRootsLocked(Roots& r) {
    for (const std::string& root : r.made) {
        // remove_all removes a symbolic link itself, never what it points to.
        std::error_code error;
        std::filesystem::remove_all(root, error);
        if (error) std::fprintf(stderr, "test install root: cannot remove %s: %s\n", root.c_str(), error.message().c_str());
    }
    r.made.clear();
    r.root.clear();
    r.app.clear();
    r.log.clear();
    r.tmp.clear();
}

void removeRootsAtExit() {
    Roots& r = roots();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (std::getenv("VELDO_KEEP_TEST_ROOT") || getpid() != r.owner) return;
    removeRootsLocked(r);
}

// A test process that was killed or crashed could not remove its roots.
// Each root names its process in ".owner"; roots whose process is gone are
// removed when the next test process makes its first root. A root without
// that file (one being made right now) is left alone.
void sweepStaleRoots(const std::string& base) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("veldo-test-", 0) != 0 || !entry.is_directory(error) || entry.is_symlink(error)) continue;
        std::ifstream ownerFile(entry.path() / ".owner");
        long owner = 0;
        if (!(ownerFile >> owner) || owner <= 0) continue;
        if (kill(static_cast<pid_t>(owner), 0) == 0 || errno != ESRCH) continue;
        std::filesystem::remove_all(entry.path(), error);
    }
}

void makeRootLocked(Roots& r) {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string base = (tmpdir && *tmpdir) ? tmpdir : "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();

    static bool firstRoot = true;
    if (firstRoot) {
        std::atexit(removeRootsAtExit);
        sweepStaleRoots(base);
        firstRoot = false;
    }

    std::string pattern = base + "/veldo-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) fail("mkdtemp " + pattern);
    std::string root = std::string(buffer.data()) + "/";
    r.made.push_back(root);

    makeFolder(root + "app");
    makeFolder(root + "app/JSON");
    std::string images = std::string(VELDO_SOURCE_DIR) + "/images";
    if (symlink(images.c_str(), (root + "app/images").c_str()) != 0) fail("symlink " + images);
    makeFolder(root + "log");
    makeFolder(root + "tmp");
    std::ofstream(root + ".owner") << getpid() << "\n";

    r.root = root;
    r.app = root + "app/";
    r.log = root + "log/";
    r.tmp = root + "tmp/";
}

Roots& current() {
    Roots& r = roots();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.root.empty()) makeRootLocked(r);
    return r;
}

}  // namespace

namespace testsupport {

const std::string& freshInstallRoot() {
    Roots& r = roots();
    std::lock_guard<std::mutex> lock(r.mutex);
    makeRootLocked(r);
    return r.root;
}

const std::string& installRoot() { return current().root; }

void removeInstallRoots() {
    Roots& r = roots();
    std::lock_guard<std::mutex> lock(r.mutex);
    removeRootsLocked(r);
}

}  // namespace testsupport

namespace install {

const std::string& appFolder() { return current().app; }
const std::string& logFolder() { return current().log; }
const std::string& tmpFolder() { return current().tmp; }

}  // namespace install
