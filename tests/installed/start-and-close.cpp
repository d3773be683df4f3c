// Starts the installed program as an operator does, on the display given in
// DISPLAY, and checks what the operator sees of its start and its end: its
// main window "MT Driverless Scanner" appears, a close request (what the
// title bar's close box sends) ends the process with status 0, and the
// last settings are written into the install root the program was built
// for.
//
//   start-and-close [--file-size-limit BYTES] INSTALL_FOLDER PROGRAM [WORD...]
//
// With a file-size limit (RLIMIT_FSIZE, set for the program alone) the
// settings files an earlier start wrote are kept: the program's close save
// cannot write them, and the program must still end with status 0 and leave
// both files as they were.
//
// PROGRAM and its words are the command that starts the program, so that
// an emulator can run it in a cross build.
// Prints what went wrong and exits 1 on any failure; the program is killed
// if it is still running then.
#include "support/CloseRequest.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr const char* kTitle = "MT Driverless Scanner";
constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr auto kCloseLimit = std::chrono::seconds(30);

pid_t g_program = -1;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "start-and-close: %s\n", what.c_str());
    if (g_program > 0) {
        kill(g_program, SIGKILL);
        waitpid(g_program, nullptr, 0);
    }
    std::exit(1);
}

std::optional<std::string> textProperty(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format, &items, &after,
                           &data) != Success || data == nullptr)
        return std::nullopt;
    std::string text(reinterpret_cast<char*>(data), items);
    XFree(data);
    if (actualType != type || format != 8) return std::nullopt;
    return text;
}

std::optional<long> cardinalProperty(Display* display, Window window, Atom property) {
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &actualType, &format, &items, &after,
                           &data) != Success || data == nullptr)
        return std::nullopt;
    std::optional<long> value;
    if (actualType == XA_CARDINAL && format == 32 && items == 1) value = *reinterpret_cast<long*>(data);
    XFree(data);
    return value;
}

// The program's top-level window with the title, shown on the screen.
Window findMainWindow(Display* display) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom netPid = XInternAtom(display, "_NET_WM_PID", False);
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        const Window window = children[i];
        std::optional<std::string> title = textProperty(display, window, netName, utf8);
        if (!title) title = textProperty(display, window, XA_WM_NAME, XA_STRING);
        if (!title || *title != kTitle) continue;
        const std::optional<long> pid = cardinalProperty(display, window, netPid);
        if (pid && *pid != g_program) continue;
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) found = window;
    }
    if (children) XFree(children);
    return found;
}

bool programRunning(int* status) { return waitpid(g_program, status, WNOHANG) == 0; }

std::optional<std::string> fileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    long fileSizeLimit = -1;
    if (argc > 2 && std::strcmp(argv[1], "--file-size-limit") == 0) {
        fileSizeLimit = std::atol(argv[2]);
        argv += 2;
        argc -= 2;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: start-and-close [--file-size-limit BYTES] INSTALL_FOLDER PROGRAM [WORD...]\n");
        return 2;
    }
    const std::filesystem::path settings = std::filesystem::path(argv[1]) / "JSON" / "lastsetting.json";
    const std::filesystem::path profiles = std::filesystem::path(argv[1]) / "JSON" / "JSONprofiles.json";
    char** const command = argv + 2;
    std::optional<std::string> keptSettings, keptProfiles;
    if (fileSizeLimit >= 0) {
        keptSettings = fileText(settings);
        keptProfiles = fileText(profiles);
        if (!keptSettings || !keptProfiles) fail("no settings files of an earlier start in " + std::string(argv[1]));
        if (static_cast<long>(keptSettings->size()) <= fileSizeLimit)
            fail("the file-size limit does not reach below " + settings.string());
    } else {
        std::error_code ignored;
        std::filesystem::remove(settings, ignored);
        std::filesystem::remove(profiles, ignored);
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) fail("cannot open the display");

    g_program = fork();
    if (g_program < 0) fail("fork failed");
    if (g_program == 0) {
        if (fileSizeLimit >= 0) {
            const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                std::perror("setrlimit");
                _exit(126);
            }
        }
        execv(command[0], command);
        std::perror(command[0]);
        _exit(127);
    }

    int status = 0;
    Window window = 0;
    const auto startDeadline = std::chrono::steady_clock::now() + kStartLimit;
    while (!(window = findMainWindow(display))) {
        if (!programRunning(&status)) {
            g_program = -1;
            fail("the program ended before its window \"" + std::string(kTitle) + "\" appeared (status " +
                 std::to_string(status) + ")");
        }
        if (std::chrono::steady_clock::now() > startDeadline) fail("no window \"" + std::string(kTitle) + "\" appeared");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    // Let the program settle into its event loop (first idle, first ticks).
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    if (!programRunning(&status)) {
        g_program = -1;
        fail("the program ended by itself (status " + std::to_string(status) + ")");
    }
    testsupport::sendCloseRequest(display, window);

    const auto closeDeadline = std::chrono::steady_clock::now() + kCloseLimit;
    while (programRunning(&status)) {
        if (std::chrono::steady_clock::now() > closeDeadline) fail("the program did not end after a close request");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    g_program = -1;
    XCloseDisplay(display);
    if (!WIFEXITED(status)) fail("the program was ended by signal " + std::to_string(WTERMSIG(status)));
    if (WEXITSTATUS(status) != 0) fail("the program ended with status " + std::to_string(WEXITSTATUS(status)));

    if (fileSizeLimit >= 0) {
        if (fileText(settings) != keptSettings) fail(settings.string() + " changed under the file-size limit");
        if (fileText(profiles) != keptProfiles) fail(profiles.string() + " changed under the file-size limit");
        std::printf("start-and-close: under a file-size limit of %ld bytes \"%s\" closed with status 0 and left "
                    "its settings files as they were\n",
                    fileSizeLimit, kTitle);
        return 0;
    }

    // A first start with no settings file: the form's values are saved.
    const std::optional<std::string> text = fileText(settings);
    if (!text) fail("no " + settings.string() + " after the close");
    const std::string expected =
        R"({"AutoStart":0,"FileFormat":"","FilenamePrefix":"Image","Language":0,"MaxDocumentLength":140,)"
        R"("MergeImage":true,"OutputLocation":"","Profile":0,"ScannerIP":"","SeqNumber":""})";
    if (*text != expected) fail(settings.string() + " holds " + *text + ", not " + expected);
    if (!std::filesystem::exists(profiles)) fail("no " + profiles.string() + " after the start");
    std::printf("start-and-close: \"%s\" appeared, closed with status 0 and wrote %s\n", kTitle,
                settings.string().c_str());
    return 0;
}
