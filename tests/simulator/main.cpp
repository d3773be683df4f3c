// scanner-simulator [port]: a pretend network scanner on this machine, to
// try the client by hand without a scanner. It keeps one session, a scan
// configuration and the pages of its scans in memory; a scan adds a page
// every second, three in all. Type the address it prints into the client.
#include "support/SamplePages.h"
#include "support/ScannerSimulator.h"
#include "support/ScannerBehaviour.h"

#include <nlohmann/json.hpp>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>

using json = nlohmann::json;
using Reply = ScannerSimulator::Reply;
using Request = ScannerSimulator::Request;

namespace {

// Written only by the SIGINT and SIGTERM handlers and polled by main every 100 ms; volatile
// sig_atomic_t is the type a signal handler may write.
volatile sig_atomic_t g_stop = 0;

using simulated::refusal;

// The body is serialized with dump() and the reply is labelled application/json.
Reply jsonReply(int status, const json& body) { return Reply{status, "application/json", body.dump()}; }

// Each endpoint maps to one member. All session endpoints refuse a request whose SessionId query
// does not match the open session. Scanner status, the log and the config image need no session.
// Handlers that report or serve scan results call advance() first, so the state catches up only
// when a request arrives.
class SimulatedScanner {
public:
    // scan_ is given two callbacks: one that builds page number n from the current configuration,
    // and one that adds its events to the log.
    explicit SimulatedScanner(ScannerSimulator& server)
        : scan_([this](int number) { return makePage(number); }, [this](const std::string& event) { note(event); }) {
        server.setHandler("GET", "/api/scanner/status", [this](const Request&) { return scannerStatus(); });
        server.setHandler("POST", "/api/session", [this](const Request& r) { return openSession(r); });
        server.setHandler("GET", "/api/session", [this](const Request& r) { return sessionStatus(r); });
        server.setHandler("DELETE", "/api/session", [this](const Request& r) { return endSession(r); });
        server.setHandler("GET", "/api/session/configuration", [this](const Request& r) { return configuration(r); });
        server.setHandler("PUT", "/api/session/configuration", [this](const Request& r) { return configure(r); });
        server.setHandler("POST", "/api/session/StartScan", [this](const Request& r) { return startScan(r); });
        server.setHandler("POST", "/api/session/StopScan", [this](const Request& r) { return stopScan(r); });
        server.setHandler("GET", "/api/session/image/*", [this](const Request& r) { return page(r); });
        server.setHandler("DELETE", "/api/session/image/*", [this](const Request& r) { return deletePage(r); });
        server.setHandler("GET", "/api/scanner/log", [this](const Request&) { return log(); });
        // Needs no session and returns the same fixed JPEG every time.
        server.setHandler("GET", "/api/config/Image", [](const Request&) {
            return Reply{200, "image/jpeg", samplepages::jpeg(160, 120, 100, 5)};
        });
    }

private:
    // Used at construction and for each new session. Every member here passes acceptable(), and
    // members absent here, such as BinarizationContrast, may still be set later.
    static json defaultConfiguration() {
        return {{"AutoStart", 0},
                {"BackgroundSmoothingMode", "None"},
                {"BinarizationMode", "None"},
                {"ColorAutoBrightnessMode", "None"},
                {"ColorBalanceMode", "None"},
                {"ColorDropOut", "None"},
                {"ColorDropOutAggressiveness", 0},
                {"ColorMode", "Color"},
                {"DPI", 300},
                {"ForegroundBoldnessMode", "None"},
                {"MaxDocumentLength", 300},
                {"OutputType", "SinglePageColorPDFPlus2TIFs"},
                {"ScanSide", "Duplex"},
                {"SkipBlankPages", 0}};
    }

    // The values each member may take; an integer member lists its range.
    static bool acceptable(const std::string& name, const json& value) {
        // A string member must match one of its listed words exactly, case included.
        static const std::map<std::string, std::set<std::string>> choices = {
            {"ScanSide", {"Duplex", "Simplex"}},
            {"ColorMode", {"Color", "Gray", "BW", "Color_BW"}},
            {"OutputType", {"Images", "SinglePageColorPDFPlus2TIFs"}},
            {"ColorAutoBrightnessMode", {"None", "Automatic"}},
            {"BinarizationMode", {"iThresholding", "None"}},
            {"BackgroundSmoothingMode", {"None", "Automatic", "AutomaticAdvanced"}},
            {"ForegroundBoldnessMode", {"None", "Automatic", "AutomaticAdvanced"}},
            {"ColorDropOut", {"None", "Red", "Green", "Blue", "Orange", "OrangeAndRed", "Predominant", "Multiple"}},
            {"ColorBalanceMode", {"None", "Automatic", "AutomaticAdvanced", "Manual"}},
        };
        // Bounds are inclusive. Example: MaxDocumentLength 25 or 140 is accepted, 24 is refused,
        // and 140.0 is refused because it is not an integer.
        static const std::map<std::string, std::pair<int, int>> ranges = {
            {"AutoStart", {0, 1}},
            {"SkipBlankPages", {0, 1}},
            {"BinarizationContrast", {-50, 50}},
            {"BackgroundSmoothingAggressiveness", {-10, 10}},
            {"ForegroundBoldnessAggressiveness", {-10, 10}},
            {"ColorDropOutAggressiveness", {-10, 10}},
            {"ColorBalanceAggressiveness", {-2, 2}},
            {"ColorBalanceRed", {-50, 50}},
            {"ColorBalanceGreen", {-50, 50}},
            {"ColorBalanceBlue", {-50, 50}},
            {"MaxDocumentLength", {25, 400}},
        };
        // Only 200 or 300 is accepted, and only as an integer, so 300.0 is refused.
        if (name == "DPI") return value.is_number_integer() && (value == 200 || value == 300);
        if (auto c = choices.find(name); c != choices.end())
            return value.is_string() && c->second.count(value.get<std::string>()) != 0;
        if (auto r = ranges.find(name); r != ranges.end())
            return value.is_number_integer() && value.get<int>() >= r->second.first &&
                   value.get<int>() <= r->second.second;
        // An unknown member name is refused, which refuses the whole PUT.
        return false;
    }

    // Stamps each event with local time and keeps the newest 200; the 201st entry pushes out the
    // oldest.
    void note(const std::string& event) {
        std::time_t now = std::time(nullptr);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
        events_.push_back(std::string(stamp) + "  " + event);
        if (events_.size() > 200) events_.pop_front();
    }

    // A page as the configuration's output type has it.
    simulated::Scan::Page makePage(int number) {
        // OutputType is read when each page is made. Any value other than "Images" gives a PDF
        // page.
        if (configuration_["OutputType"] == "Images") return {"image/jpeg", samplepages::jpeg(850, 1100, 100, number)};
        return {"application/pdf", samplepages::pdf("Simulated page " + std::to_string(number))};
    }

    // When scan_.advance() returns true, the state becomes "Done Scanning".
    void advance() {
        if (scan_.advance()) state_ = "Done Scanning";
    }

    // An empty sessionId_ means no session is open, so an absent or empty SessionId never matches.
    bool inSession(const Request& request) const {
        return !sessionId_.empty() && request.query("SessionId") == sessionId_;
    }

    Reply scannerStatus() {
        advance();
        return jsonReply(200, {{"Status", {{"ScannerState", scan_.scanning() ? "Scanning" : "Ready"},
                                           {"Mdl", "Simulated Scanner"}}}});
    }

    // A body that is not JSON, or that lacks a string OCPUserName, throws and gets 400. Nothing is
    // changed before the parse succeeds.
    Reply openSession(const Request& request) {
        std::string user;
        try {
            json body = json::parse(request.body);
            user = body.at("OCPUserName").get<std::string>();
        } catch (const std::exception&) {
            return refusal(400, "Body must be {\"OCPUserName\": name}");
        }
        // One session at a time: a new one replaces the old.
        static std::mt19937_64 random{std::random_device{}()};
        char id[17];
        // Gives 16 zero-padded hex digits from 64 random bits, plus the terminator in 17 bytes.
        // Example: 0x2a gives "000000000000002a".
        std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(random()));
        sessionId_ = id;
        state_ = "Ready";
        // The previous session's pages, scan and settings are discarded along with its id.
        scan_.reset();
        configuration_ = defaultConfiguration();
        note("session " + sessionId_ + " opened by " + user);
        return jsonReply(200, {{"SessionId", sessionId_}});
    }

    Reply sessionStatus(const Request& request) {
        if (!inSession(request)) return refusal(405, "Session must first be created");
        advance();
        // PercentAvailable falls by 2 for each stored page, with a floor of 0. Example: 3 stored
        // pages give 94, and 50 or more give 0.
        const int stored = static_cast<int>(scan_.pages().size());
        return jsonReply(200, {{"Status",
                                {{"NumImagesScanned", scan_.scanned()},
                                 {"NumImagesStored", stored},
                                 {"PercentAvailable", std::max(0, 100 - 2 * stored)},
                                 {"PaperDetected", scan_.scanning() ? "1" : "0"},
                                 {"LastError", ""},
                                 {"State", state_}}}});
    }

    Reply endSession(const Request& request) {
        // Answers 404 here, while the other session endpoints answer 405.
        if (!inSession(request)) return refusal(404, "No such session");
        note("session " + sessionId_ + " ended");
        sessionId_.clear();
        scan_.end();
        return Reply{200, "", ""};
    }

    Reply configuration(const Request& request) {
        if (!inSession(request)) return refusal(405, "Session must first be created");
        return jsonReply(200, {{"Configuration", configuration_}});
    }

    // Checks run in order: session, no scan running, a readable configuration body, then every
    // member. Validating all members before applying any means a refused PUT changes nothing.
    // Example: {"DPI":200,"ScanSide":"Both"} is refused and DPI stays 300. Members that are not
    // sent keep their values.
    Reply configure(const Request& request) {
        if (!inSession(request)) return refusal(405, "Session must first be created");
        if (scan_.scanning()) return refusal(405, "Scanning already Active");
        json sent;
        if (auto refused = simulated::readConfiguration(request, sent)) return *refused;
        for (const auto& [name, value] : sent.items())
            if (!acceptable(name, value)) return refusal(405, "Invalid setting: " + name + " = " + value.dump());
        for (const auto& [name, value] : sent.items()) configuration_[name] = value;
        note("configuration set: " + sent.dump());
        return jsonReply(200, json::object());
    }

    // advance() runs first so that a scan that has finished no longer counts as scanning, and a
    // new one may start.
    Reply startScan(const Request& request) {
        if (!inSession(request)) return refusal(405, "Session must first be created");
        advance();
        if (scan_.scanning()) return refusal(405, "Scanning already Active");
        state_ = "Scanning";
        scan_.start();
        return Reply{200, "", ""};
    }

    // Always answers 200, even with nothing to stop. State and log change only when scan_.stop()
    // returns true.
    Reply stopScan(const Request& request) {
        if (!inSession(request)) return refusal(405, "Session must first be created");
        advance();
        if (scan_.stop()) {
            state_ = "Done Scanning";
            note("scan stopped after " + std::to_string(scan_.pagesThisScan()) + " page(s)");
        }
        return Reply{200, "", ""};
    }

    // Parsing the page from the target and building the reply are left to scan_.
    Reply page(const Request& request) {
        if (!inSession(request)) return refusal(405, "Session must first be created");
        advance();
        return scan_.page(request);
    }

    Reply deletePage(const Request& request) {
        if (!inSession(request)) return refusal(405, "Session must first be created");
        advance();
        return scan_.deletePage(request);
    }

    // A header line followed by the kept events, oldest first.
    Reply log() {
        std::string text = "Simulated Scanner log\n";
        for (const std::string& line : events_) text += line + "\n";
        return Reply{200, "text/plain", text};
    }

    // Set to the defaults here and again for each new session.
    json configuration_ = defaultConfiguration();
    std::string sessionId_;
    std::string state_ = "Ready";
    std::deque<std::string> events_;
    simulated::Scan scan_;
};

}  // namespace

// Exits with 2 and prints usage for more than one argument or a port atoi reads as zero or less. A
// non-numeric port therefore fails, while "8080x" is read as 8080.
int main(int argc, char** argv) {
    int port = 8080;
    if (argc > 2 || (argc == 2 && (port = std::atoi(argv[1])) <= 0)) {
        std::fprintf(stderr, "usage: %s [port]   (default 8080)\n", argv[0]);
        return 2;
    }
    try {
        // An exception while the server or scanner is set up is printed and gives exit status 1.
        ScannerSimulator server(port);
        SimulatedScanner scanner(server);
        // Serializes the observer's printing so request lines cannot interleave if it runs on more
        // than one thread.
        std::mutex printing;
        server.setObserver([&printing](const Request& request, const Reply& reply) {
            std::lock_guard<std::mutex> lock(printing);
            std::printf("%s %s -> %d%s\n", request.method.c_str(), request.target.c_str(), reply.status,
                        reply.drop ? " (dropped)" : "");
            std::fflush(stdout);
        });
        std::printf("Simulated scanner listening. Scanner address to type into the client: %s\n"
                    "Ctrl+C stops it.\n",
                    server.address().c_str());
        std::fflush(stdout);
        // The captureless lambdas convert to plain function pointers and only set the flag. The
        // loop below notices it within 100 ms, then leaves the try block, which destroys the
        // scanner and the server.
        signal(SIGINT, [](int) { g_stop = 1; });
        signal(SIGTERM, [](int) { g_stop = 1; });
        while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
