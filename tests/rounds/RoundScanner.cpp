#include "rounds/RoundScanner.h"

#include "support/SamplePages.h"
#include "support/ScannerPresets.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

using json = nlohmann::json;

namespace {

ScannerSimulator::Reply jsonReply(int status, const std::string& body) { return {status, "application/json", body}; }

ScannerSimulator::Reply refusal(int status, const std::string& message) {
    return jsonReply(status, json{{"Message", message}}.dump());
}

}  // namespace

RoundScanner::RoundScanner(int port, Delays delays)
    : m_configuration(json::parse(testsupport::sampleConfiguration())["Configuration"]),
      m_server(port, "127.0.0.1", kRequestWaitSeconds) {
    serve("GET", "/api/scanner/status", delays.statusMs, &RoundScanner::scannerStatus);
    serve("GET", "/api/session", delays.statusMs, &RoundScanner::sessionStatus);
    serve("POST", "/api/session", delays.sessionMs, &RoundScanner::openSessionFor);
    serve("DELETE", "/api/session", delays.sessionMs, &RoundScanner::endSession);
    serve("GET", "/api/session/configuration", delays.sessionMs, &RoundScanner::readConfiguration);
    serve("PUT", "/api/session/configuration", delays.sessionMs, &RoundScanner::writeConfiguration);
    serve("DELETE", "/api/session/image/*", delays.sessionMs, &RoundScanner::deletePage);
    serve("POST", "/api/session/StartScan", delays.scanMs, &RoundScanner::startScan);
    serve("POST", "/api/session/StopScan", delays.scanMs, &RoundScanner::stopScan);
    // Pages and the log are transfers, as fast as the link.
    serve("GET", "/api/session/image/*", 0, &RoundScanner::page);
    serve("GET", "/api/scanner/log", 0, &RoundScanner::log);
}

void RoundScanner::serve(const std::string& method, const std::string& path, int delayMs,
                         Reply (RoundScanner::*answer)(const Request&)) {
    m_server.setHandler(method, path, [this, delayMs, answer](const Request& request) {
        Reply reply;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            reply = (this->*answer)(request);
        }
        // The scanner has done what was asked; only the answer waits.
        reply.delayMs = delayMs;
        return reply;
    });
}

std::string RoundScanner::openSession() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_session;
}

int RoundScanner::scansStarted() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_scansStarted;
}

std::map<int, std::string> RoundScanner::pages() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pages;
}

json RoundScanner::configuration() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_configuration;
}

bool RoundScanner::inSession(const Request& request) const {
    return !m_session.empty() && request.query("SessionId") == m_session;
}

void RoundScanner::note(const std::string& event) { m_log.push_back(event); }

// A scan adds a page a second, three in all, then is done.
void RoundScanner::advance() {
    if (!m_scanning) return;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - m_scanStart).count();
    const int due = static_cast<int>(std::min<long long>(elapsed, kPagesPerScan));
    while (m_pagesThisScan < due) {
        ++m_pagesThisScan;
        ++m_scanned;
        m_pages[m_scanned] = samplepages::jpeg(850, 1100, 100, m_scanned);
        note("page " + std::to_string(m_scanned) + " scanned");
    }
    if (m_pagesThisScan == kPagesPerScan) {
        m_scanning = false;
        note("scan done");
    }
}

RoundScanner::Reply RoundScanner::scannerStatus(const Request&) {
    advance();
    return jsonReply(200, json{{"Status", {{"ScannerState", m_scanning ? "Scanning" : "Ready"}, {"Mdl", "MT-900"}}}}
                              .dump());
}

RoundScanner::Reply RoundScanner::openSessionFor(const Request& request) {
    try {
        json::parse(request.body).at("OCPUserName").get<std::string>();
    } catch (const std::exception&) {
        return refusal(400, "Body must be {\"OCPUserName\": name}");
    }
    // One session at a time, as the scanner serves one operator.
    if (!m_session.empty()) return refusal(423, "Locked");
    m_session = "R-" + std::to_string(++m_sessionsOpened);
    m_scanning = false;
    m_scanned = 0;
    m_pages.clear();
    note("session " + m_session + " opened");
    return jsonReply(200, json{{"SessionId", m_session}}.dump());
}

RoundScanner::Reply RoundScanner::sessionStatus(const Request& request) {
    if (!inSession(request)) return refusal(405, "Session must first be created");
    advance();
    const std::string state = m_scanning ? "Scanning" : (m_scanned > 0 ? "Done Scanning" : "Ready");
    return jsonReply(200, testsupport::scanStatusAnswer(m_scanned, state));
}

RoundScanner::Reply RoundScanner::endSession(const Request& request) {
    if (!inSession(request)) return refusal(404, "No such session");
    note("session " + m_session + " ended");
    m_session.clear();
    m_scanning = false;
    m_pages.clear();
    return jsonReply(200, "{}");
}

RoundScanner::Reply RoundScanner::readConfiguration(const Request& request) {
    if (!inSession(request)) return refusal(405, "Session must first be created");
    return jsonReply(200, json{{"Configuration", m_configuration}}.dump());
}

RoundScanner::Reply RoundScanner::writeConfiguration(const Request& request) {
    if (!inSession(request)) return refusal(405, "Session must first be created");
    if (m_scanning) return refusal(405, "Scanning already Active");
    json body;
    try {
        body = json::parse(request.body);
    } catch (const std::exception&) {
        return refusal(405, "Invalid setting: the body is not JSON");
    }
    if (!body.is_object() || !body.contains("Configuration") || !body["Configuration"].is_object())
        return refusal(405, "Invalid setting: no Configuration object");
    for (const auto& [name, value] : body["Configuration"].items()) m_configuration[name] = value;
    note("configuration set");
    return jsonReply(200, "{}");
}

RoundScanner::Reply RoundScanner::startScan(const Request& request) {
    if (!inSession(request)) return refusal(405, "Session must first be created");
    advance();
    if (m_scanning) return refusal(405, "Scanning already Active");
    ++m_scansStarted;
    m_scanning = true;
    m_scanStart = std::chrono::steady_clock::now();
    m_pagesThisScan = 0;
    note("scan started");
    return Reply{200, "", ""};
}

RoundScanner::Reply RoundScanner::stopScan(const Request& request) {
    if (!inSession(request)) return refusal(405, "Session must first be created");
    advance();
    if (m_scanning) {
        m_scanning = false;
        note("scan stopped");
    }
    return Reply{200, "", ""};
}

int RoundScanner::pageNumber(const Request& request) {
    const std::string digits = request.path.substr(std::string("/api/session/image/").size());
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::atoi(digits.c_str());
}

RoundScanner::Reply RoundScanner::page(const Request& request) {
    if (!inSession(request)) return refusal(405, "Session must first be created");
    advance();
    const auto found = m_pages.find(pageNumber(request));
    if (found == m_pages.end()) return refusal(404, "No such image");
    return Reply{200, "image/jpeg", found->second};
}

RoundScanner::Reply RoundScanner::deletePage(const Request& request) {
    if (!inSession(request)) return refusal(405, "Session must first be created");
    advance();
    const auto found = m_pages.find(pageNumber(request));
    if (found == m_pages.end()) return refusal(404, "No such image");
    m_pages.erase(found);
    note("page " + std::to_string(pageNumber(request)) + " deleted");
    return Reply{200, "", ""};
}

RoundScanner::Reply RoundScanner::log(const Request&) {
    std::string text = "MT-900 log\n";
    for (const std::string& line : m_log) text += line + "\n";
    return Reply{200, "text/plain", text};
}
