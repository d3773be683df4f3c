#include "rounds/RoundScanner.h"

#include "support/SamplePages.h"
#include "support/ScannerPresets.h"

#include <exception>

using json = nlohmann::json;
using simulated::refusal;

namespace {

ScannerSimulator::Reply jsonReply(int status, const std::string& body) { return {status, "application/json", body}; }

}  // namespace

// Keeps only the sample's "Configuration" object; each page's JPEG is built from its page number,
// and scan events reach the log through note.
RoundScanner::RoundScanner(int port, Delays delays)
    : m_configuration(json::parse(testsupport::sampleConfiguration())["Configuration"]),
      m_scan([](int number) { return simulated::Scan::Page{"image/jpeg", samplepages::jpeg(850, 1100, 100, number)}; },
             [this](const std::string& event) { note(event); }),
      m_server(port, "127.0.0.1", kRequestWaitSeconds) {
    serve("GET", "/api/scanner/status", delays.statusMs, &RoundScanner::scannerStatus);
    serve("GET", "/api/session", delays.statusMs, &RoundScanner::sessionStatus);
    serve("POST", "/api/session", delays.sessionMs, &RoundScanner::openSessionFor);
    serve("DELETE", "/api/session", delays.sessionMs, &RoundScanner::endSession);
    serve("GET", "/api/session/configuration", delays.sessionMs, &RoundScanner::readConfiguration);
    serve("PUT", "/api/session/configuration", delays.sessionMs, &RoundScanner::writeConfiguration);
    // Routes are keyed by method too, so this DELETE and the GET below share one path pattern.
    serve("DELETE", "/api/session/image/*", delays.sessionMs, &RoundScanner::deletePage);
    serve("POST", "/api/session/StartScan", delays.scanMs, &RoundScanner::startScan);
    serve("POST", "/api/session/StopScan", delays.scanMs, &RoundScanner::stopScan);
    // Pages and the log are transfers, as fast as the link.
    serve("GET", "/api/session/image/*", 0, &RoundScanner::page);
    serve("GET", "/api/scanner/log", 0, &RoundScanner::log);
}

void RoundScanner::serve(const std::string& method, const std::string& path, int delayMs,
                         Reply (RoundScanner::*answer)(const Request&)) {
    // The lock covers only the answer, not the delay, so a slow reply leaves other requests and
    // the accessors free meanwhile.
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
    std::map<int, std::string> bytes;
    // Copies just the bytes of each page, keyed by page number.
    for (const auto& [number, page] : m_scan.pages()) bytes[number] = page.bytes;
    return bytes;
}

json RoundScanner::configuration() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_configuration;
}

bool RoundScanner::inSession(const Request& request) const {
    // An empty held session never matches, even when the request's SessionId is empty.
    return !m_session.empty() && request.query("SessionId") == m_session;
}

// Takes no lock itself; the handlers that reach it already hold m_lock.
void RoundScanner::note(const std::string& event) { m_log.push_back(event); }

RoundScanner::Reply RoundScanner::scannerStatus(const Request&) {
    // Advancing first lets a scan that has run its time show as finished.
    m_scan.advance();
    return jsonReply(200,
                     json{{"Status", {{"ScannerState", m_scan.scanning() ? "Scanning" : "Ready"}, {"Mdl", "MT-900"}}}}
                         .dump());
}

RoundScanner::Reply RoundScanner::openSessionFor(const Request& request) {
    try {
        // The name itself is unused; a bad parse, a missing key or a non-string value all throw
        // and become 400.
        json::parse(request.body).at("OCPUserName").get<std::string>();
    } catch (const std::exception&) {
        return refusal(400, "Body must be {\"OCPUserName\": name}");
    }
    // One session at a time, as the scanner serves one operator.
    if (!m_session.empty()) return refusal(423, "Locked");
    // Ids count up and are never reused: the first session is R-1, the next R-2.
    m_session = "R-" + std::to_string(++m_sessionsOpened);
    // Drops the pages of any earlier session's scan.
    m_scan.reset();
    note("session " + m_session + " opened");
    return jsonReply(200, json{{"SessionId", m_session}}.dump());
}

RoundScanner::Reply RoundScanner::sessionStatus(const Request& request) {
    if (!inSession(request)) return refusal(405, "Session must first be created");
    m_scan.advance();
    // A running scan reads "Scanning"; once stopped, "Done Scanning" if any page was scanned,
    // otherwise "Ready".
    const std::string state = m_scan.scanning() ? "Scanning" : (m_scan.scanned() > 0 ? "Done Scanning" : "Ready");
    return jsonReply(200, testsupport::scanStatusAnswer(m_scan.scanned(), state));
}

RoundScanner::Reply RoundScanner::endSession(const Request& request) {
    // Unlike the other session routes, a missing or wrong session here gives 404.
    if (!inSession(request)) return refusal(404, "No such session");
    note("session " + m_session + " ended");
    m_session.clear();
    m_scan.end();
    return jsonReply(200, "{}");
}

RoundScanner::Reply RoundScanner::readConfiguration(const Request& request) {
    if (!inSession(request)) return refusal(405, "Session must first be created");
    return jsonReply(200, json{{"Configuration", m_configuration}}.dump());
}

RoundScanner::Reply RoundScanner::writeConfiguration(const Request& request) {
    if (!inSession(request)) return refusal(405, "Session must first be created");
    if (m_scan.scanning()) return refusal(405, "Scanning already Active");
    json sent;
    if (auto refused = simulated::readConfiguration(request, sent)) return *refused;
    // Merges rather than replaces: keys sent overwrite, keys not sent keep their value.
    for (const auto& [name, value] : sent.items()) m_configuration[name] = value;
    note("configuration set");
    return jsonReply(200, "{}");
}

RoundScanner::Reply RoundScanner::startScan(const Request& request) {
    if (!inSession(request)) return refusal(405, "Session must first be created");
    m_scan.advance();
    // After advance, a finished scan no longer counts as active, so a new one may start; only
    // accepted starts are counted.
    if (m_scan.scanning()) return refusal(405, "Scanning already Active");
    ++m_scansStarted;
    m_scan.start();
    return Reply{200, "", ""};
}

RoundScanner::Reply RoundScanner::stopScan(const Request& request) {
    if (!inSession(request)) return refusal(405, "Session must first be created");
    m_scan.advance();
    // Replies 200 whether or not a scan was running; only a real stop is logged.
    if (m_scan.stop()) note("scan stopped");
    return Reply{200, "", ""};
}

RoundScanner::Reply RoundScanner::page(const Request& request) {
    if (!inSession(request)) return refusal(405, "Session must first be created");
    m_scan.advance();
    return m_scan.page(request);
}

RoundScanner::Reply RoundScanner::deletePage(const Request& request) {
    if (!inSession(request)) return refusal(405, "Session must first be created");
    m_scan.advance();
    return m_scan.deletePage(request);
}

// Needs no session, so the log can be read at any time, including after the session has ended.
RoundScanner::Reply RoundScanner::log(const Request&) {
    std::string text = "MT-900 log\n";
    for (const std::string& line : m_log) text += line + "\n";
    return Reply{200, "text/plain", text};
}
