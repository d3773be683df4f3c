// Get All Image against a fast loopback page server, side by side with one
// curl process fetching the same page URLs into files: 200 pages of 1 MiB
// and 50 pages of 10 MiB, each run several times, the two alternating.
// Prints the medians, the ratio of the program's time to curl's, and the
// program's memory. Run under a display (tests/with-display).
#include "VELDOMain.h"
#include "scanner/ScannerGlobals.h"
#include "settings/SettingsGlobals.h"
#include "BenchToolkit.h"
#include "support/PageServer.h"

#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawnp, so curl runs with this process's environment, including the PATH that
// "curl" is searched in.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// An odd count, so each median is one measured run rather than the mean of the middle two.
constexpr int kRuns = 9;

// ---- The page server -------------------------------------------------------
//
// The tests' page server (support/PageServer.h), in a process of its own,
// so that its page buffers do not count as the program's memory. The
// session identifier says what to serve: "<page bytes>x<page count>".

// The same bytes for every page of a size, made once.
const std::string& pageBytes(std::size_t size) {
    // One entry per page size, searched linearly; the server child makes both sizes before it
    // serves, so later calls there only find them.
    static std::vector<std::pair<std::size_t, std::string>> made;
    for (const auto& [bytes, page] : made)
        if (bytes == size) return page;
    std::string page(size, '\0');
    // Each byte is computed from its index alone, so every call for a size yields identical bytes
    // in the server and in the checks.
    for (std::size_t i = 0; i < size; ++i) page[i] = static_cast<char>((i * 2654435761u) >> 13);
    made.emplace_back(size, std::move(page));
    return made.back().second;
}

struct SessionPages {
    std::size_t pageSize = 0;
    std::size_t pages = 0;
};

SessionPages sessionPages(const std::string& session) {
    SessionPages asked;
    // "1048576x200" gives pageSize 1048576 and pages 200; text that does not match leaves both at
    // 0, and the page callback then answers null.
    std::sscanf(session.c_str(), "%zux%zu", &asked.pageSize, &asked.pages);
    return asked;
}

// Starts the server process; returns its port, and its process id in `pid`.
int startPageServer(pid_t& pid) {
    // The child writes its port into this pipe once the server exists, and the parent blocks on
    // the read until then.
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    pid = ::fork();
    // A failed fork (-1) also takes this branch; with the write end closed here, read sees
    // end-of-file and the port is -1.
    if (pid != 0) {
        ::close(ready[1]);
        int port = -1;
        if (::read(ready[0], &port, sizeof port) != sizeof port) port = -1;
        ::close(ready[0]);
        return port;
    }
    ::close(ready[0]);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Every size a scenario asks for, made before any connection comes.
    pageBytes(1 << 20);
    pageBytes(10 << 20);
    // The count callback serves the parsed page count; every page number of a session gets the
    // same shared bytes.
    PageServer server([](const std::string& session) { return static_cast<int>(sessionPages(session).pages); },
                      [](const std::string& session, int) -> const std::string* {
                          const SessionPages asked = sessionPages(session);
                          return asked.pageSize > 0 ? &pageBytes(asked.pageSize) : nullptr;
                      });
    const int port = server.port();
    if (::write(ready[1], &port, sizeof port) != sizeof port) ::_exit(1);
    ::close(ready[1]);
    // The child never returns from here; it idles until a signal, from StopServer or the parent's
    // death, ends it.
    for (;;) ::pause();
}

// ---- The two sides ---------------------------------------------------------

// Reaches the handler and the timers, as the button and the event loop would.
class BenchFrame : public VELDOFrame {
public:
    using VELDOFrame::VELDOFrame;
    void getAllImage() {
        // A button event with the real button's id, handed straight to the handler; main times
        // this call.
        wxCommandEvent click(wxEVT_BUTTON, bpGetAllImage->GetId());
        On_GetAllImage_Click(click);
    }
    void stopTimers() {
        // Without their ticks, no status or session requests share the measured runs.
        tmrScanStatus.Stop();
        tmrSession.Stop();
    }
    void prepare(const std::string& address, const std::string& session, const std::string& folder) {
        SIPAdd->SetValue(address);
        // Sets both the field and s_ipaddress, and turns merging off, so each page is stored as
        // its own file.
        s_ipaddress = address;
        mtxtSSessionId->SetValue(session);
        chkMergePDF->SetValue(false);
        dpOutputDir->SetPath(folder);
        // With prefix "Page" this pattern names the files Page_001.jpeg, Page_002.jpeg and so on,
        // as sameFiles expects.
        mtxtFormat->SetValue("<FP>_<SN>");
        g_filenameprefix = "Page";
    }
    // Each run restarts at 001, so every run writes the same names into the emptied folder.
    void restartSequence() { mtxtsqno->SetValue("001"); }
};

// Answers every box at once and keeps its text, so that a run that ends
// with anything but "Finished Getting Image" is noticed.
class AnswerEveryBox : public wxModalDialogHook {
public:
    std::vector<wxString> shown;

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        // A message box keeps its message, any other dialog its title; wxID_OK ends it without
        // showing it modally.
        shown.push_back(box != nullptr ? box->GetMessage() : dialog->GetTitle());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

double runCurl(const std::vector<std::string>& urls, const std::string& folder) {
    // -s silences progress, -S keeps error messages; each page adds a "-o file URL" pair, all
    // fetched by one curl process.
    std::vector<std::string> args = {"curl", "-s", "-S"};
    for (std::size_t i = 0; i < urls.size(); ++i) {
        args.push_back("-o");
        args.push_back(folder + "/page" + std::to_string(i + 1) + ".jpeg");
        args.push_back(urls[i]);
    }
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    const auto start = Clock::now();
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The time covers spawning curl and waiting for it to exit.
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // A failed spawn or a non-zero exit gives -1, which main reports as a failed run.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

// User and system time so far, of this process or of its waited-for children.
double cpuMs(int who) {
    rusage usage{};
    ::getrusage(who, &usage);
    // Seconds scaled up by 1000 and microseconds down by 1000: 1 s plus 500000 µs gives 1500 ms.
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double median(std::vector<double> values) {
    // {3,1,2} gives 2; {4,1,3,2} gives (2+3)/2 = 2.5.
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        // Matches the field name at the start of the line; atol skips the spaces and stops at "
        // kB". An absent field gives -1.
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    }
    return -1;
}

// Starts a new peak for VmHWM.
void resetPeakMemory() {
    // Writing 5 to clear_refs resets the peak resident size (VmHWM) to the current one.
    std::ofstream("/proc/self/clear_refs") << "5";
}

bool sameFiles(const std::string& folder, std::size_t pages, const std::string& bytes, const char* pattern) {
    for (std::size_t i = 1; i <= pages; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, pattern, i);
        const std::string path = folder + "/" + name;
        std::error_code error;
        // A missing file gives an error, and its size then never equals the page's, so it fails
        // the check.
        if (fs::file_size(path, error) != bytes.size()) return false;
        // Only the first and last page are compared byte by byte, to keep the check cheap; the
        // others are checked by size.
        if (i == 1 || i == pages) {
            std::ifstream in(path, std::ios::binary);
            const std::string got((std::istreambuf_iterator<char>(in)), {});
            if (got != bytes) return false;
        }
    }
    // Exactly `pages` entries, so a stray or doubled file also fails.
    return std::distance(fs::directory_iterator(folder), fs::directory_iterator()) == static_cast<long>(pages);
}

void emptyFolder(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
}

struct Scenario {
    const char* what;
    std::size_t pageSize;
    int pages;
};

}  // namespace

int main(int argc, char** argv) {
    // Before the toolkit starts threads of its own.
    pid_t server = 0;
    // Forking copies only the calling thread, so the server is started while this process still
    // has one.
    const int port = startPageServer(server);
    if (port <= 0) {
        std::fprintf(stderr, "cannot start the page server\n");
        return 1;
    }
    // Its destructor stops and reaps the server on every return below, the toolkit failure
    // included.
    struct StopServer {
        pid_t pid;
        ~StopServer() {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    } stopServer{server};

    BenchToolkit toolkit(argc, argv);
    if (!toolkit.started()) {
        return 1;
    }
    const std::string address = "127.0.0.1:" + std::to_string(port);
    const std::string root = testsupport::installRoot();
    const std::string programFolder = root + "program", curlFolder = root + "curl";
    fs::create_directory(programFolder);
    fs::create_directory(curlFolder);

    auto* frame = new BenchFrame(nullptr);
    frame->Show(true);
    // Lets the frame finish showing and start its timers before they are stopped.
    wxTheApp->Yield(true);
    frame->stopTimers();
    b_connected = true;
    AnswerEveryBox boxes;
    // From here on no box waits for an answer, so a run never blocks on a dialog.
    boxes.Register();

    // Resident size with the frame shown and no run yet.
    const long startRssKb = statusKb("VmRSS:");
    const Scenario scenarios[] = {{"200 pages of 1 MiB", 1 << 20, 200}, {"50 pages of 10 MiB", 10 << 20, 50}};
    bool allGood = true;
    for (const Scenario& s : scenarios) {
        const std::string session = std::to_string(s.pageSize) + "x" + std::to_string(s.pages);
        std::vector<std::string> urls;
        for (int page = 1; page <= s.pages; ++page) {
            urls.push_back("http://" + address + "/api/session/image/" + std::to_string(page) +
                           "?SessionId=" + session);
        }
        frame->prepare(address, session, programFolder);
        const std::string& expected = pageBytes(s.pageSize);

        std::vector<double> program, tool, programCpu, toolCpu;
        long growthKb = 0;  // the most a run's peak rose above its start
        const long before = statusKb("VmRSS:");
        for (int run = 0; run < kRuns; ++run) {
            frame->restartSequence();
            boxes.shown.clear();
            resetPeakMemory();
            const long runStart = statusKb("VmRSS:");
            const double cpuStart = cpuMs(RUSAGE_SELF);
            const auto start = Clock::now();
            frame->getAllImage();
            program.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            programCpu.push_back(cpuMs(RUSAGE_SELF) - cpuStart);
            // Peak minus this run's starting size; the largest across the runs is kept.
            growthKb = std::max(growthKb, statusKb("VmHWM:") - runStart);
            // A good run shows exactly one box, with this text.
            const bool finished = boxes.shown.size() == 1 && boxes.shown[0] == "Finished Getting Image";
            if (!finished || !sameFiles(programFolder, s.pages, expected, "Page_%03zu.jpeg")) {
                std::fprintf(stderr, "%s: the program's run %d did not store every page\n", s.what, run + 1);
                allGood = false;
            }
            emptyFolder(programFolder);

            // RUSAGE_CHILDREN counts only waited-for children: curl after its waitpid, not the
            // unreaped server.
            const double childCpuStart = cpuMs(RUSAGE_CHILDREN);
            tool.push_back(runCurl(urls, curlFolder));
            toolCpu.push_back(cpuMs(RUSAGE_CHILDREN) - childCpuStart);
            if (tool.back() < 0 || !sameFiles(curlFolder, s.pages, expected, "page%zu.jpeg")) {
                std::fprintf(stderr, "%s: curl's run %d failed\n", s.what, run + 1);
                allGood = false;
            }
            emptyFolder(curlFolder);
            // Handles the events left pending by the run before the next one starts.
            wxTheApp->Yield(true);
        }
        const long after = statusKb("VmRSS:");

        // A ratio above 1 means Get All Image took longer than curl.
        const double p = median(program), c = median(tool);
        std::printf("%s, %d runs each, alternating: Get All Image median %.0f ms, curl median %.0f ms, "
                    "ratio %.2f\n",
                    s.what, kRuns, p, c, p / c);
        std::printf("  processor time (user + system): program median %.0f ms, curl median %.0f ms\n",
                    median(programCpu), median(toolCpu));
        std::printf("  program runs (ms):");
        for (double ms : program) std::printf(" %.0f", ms);
        std::printf("\n  curl runs (ms):   ");
        for (double ms : tool) std::printf(" %.0f", ms);
        std::printf("\n  program memory: resident %.1f MiB before the first run, %.1f MiB after the last; "
                    "a run's peak at most %.1f MiB above its start\n",
                    before / 1024.0, after / 1024.0, growthKb / 1024.0);
    }
    std::printf("memory at start (frame shown): %.1f MiB resident\n", startRssKb / 1024.0);

    boxes.Unregister();
    b_connected = false;
    // Destroy deletes the frame later, on idle; the Yield lets that happen before the toolkit's
    // cleanup and then the server's stop.
    frame->Destroy();
    wxTheApp->Yield(true);
    return allGood ? 0 : 1;
}
