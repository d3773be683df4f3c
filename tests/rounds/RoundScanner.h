// The scanner an operator's rounds run against: the test simulator, set up
// from the presets the tests use, keeping the state a real scanner keeps.
// It serves one session at a time (another open is refused with 423 while
// one is open), keeps the configuration it was sent, scans three pages a
// second apart when a scan starts, serves and deletes those pages, and
// writes what happened into its log. A slow scanner acts on a request when
// it arrives and answers it only after its kind's delay.
#pragma once

#include "support/ScannerSimulator.h"
#include "support/ScannerBehaviour.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <string>
#include <vector>

class RoundScanner {
public:
    // Milliseconds before each kind of request is answered.
    struct Delays {
        int statusMs = 0;   // the scanner and scan status
        int sessionMs = 0;  // opening and ending a session, the configuration, a page deletion
        int scanMs = 0;     // starting and stopping a scan
    };
    static constexpr int kPagesPerScan = simulated::Scan::kPagesPerScan;
    // A connection may bring its request this late, as a lost packet that
    // is sent again makes it; a scanner's server waits as long.
    static constexpr int kRequestWaitSeconds = 10;

    // Serves on 127.0.0.1:port (0: a free port).
    RoundScanner(int port, Delays delays);

    std::string address() const { return m_server.address(); }

    // The session the scanner holds; empty when none.
    std::string openSession() const;
    // Scans started since the scanner was made.
    int scansStarted() const;
    // The pages the scanner holds, by number.
    std::map<int, std::string> pages() const;
    // The configuration it holds now.
    nlohmann::json configuration() const;

    // What arrived; requests(method, path) of one route (path without query).
    std::vector<ScannerSimulator::Request> requests() const { return m_server.requests(); }
    std::size_t count(const std::string& method, const std::string& path) const {
        return m_server.count(method, path);
    }

private:
    using Reply = ScannerSimulator::Reply;
    using Request = ScannerSimulator::Request;

    void serve(const std::string& method, const std::string& path, int delayMs,
               Reply (RoundScanner::*answer)(const Request&));
    Reply scannerStatus(const Request&);
    Reply openSessionFor(const Request&);
    Reply sessionStatus(const Request&);
    Reply endSession(const Request&);
    Reply readConfiguration(const Request&);
    Reply writeConfiguration(const Request&);
    Reply startScan(const Request&);
    Reply stopScan(const Request&);
    Reply page(const Request&);
    Reply deletePage(const Request&);
    Reply log(const Request&);

    bool inSession(const Request& request) const;
    void note(const std::string& event);

    mutable std::mutex m_lock;
    std::string m_session;
    int m_sessionsOpened = 0;
    nlohmann::json m_configuration;
    int m_scansStarted = 0;
    std::vector<std::string> m_log;
    simulated::Scan m_scan;

    ScannerSimulator m_server;  // last: it stops serving before the state goes
};
