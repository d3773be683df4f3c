// What the pretend scanners (the rounds' scanner, the standalone simulator)
// do alike: a scanner's refusals, reading a configuration upload, and the
// scan. The scanner around these keeps the session, the configuration, the
// scan state it reports and its log, and guards them with its own lock.
#pragma once

#include "support/ScannerSimulator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace simulated {

// A refusal as a scanner words it: {"Message": message}.
inline ScannerSimulator::Reply refusal(int status, const std::string& message) {
    return {status, "application/json", nlohmann::json{{"Message", message}}.dump()};
}

// Reads the "Configuration" object of an upload's body into
// `configuration`. A body without one is refused: the refusal is returned.
inline std::optional<ScannerSimulator::Reply> readConfiguration(const ScannerSimulator::Request& request,
                                                                 nlohmann::json& configuration) {
    nlohmann::json body;
    try {
        body = nlohmann::json::parse(request.body);
    } catch (const std::exception&) {
        return refusal(405, "Invalid setting: the body is not JSON");
    }
    if (!body.is_object() || !body.contains("Configuration") || !body["Configuration"].is_object())
        return refusal(405, "Invalid setting: no Configuration object");
    configuration = body["Configuration"];
    return std::nullopt;
}

// A scan: a page a second, three in all, each page held by its number until
// it is deleted or the session ends, and the answers to a page's GET and
// DELETE.
class Scan {
public:
    static constexpr int kPagesPerScan = 3;

    struct Page {
        std::string contentType;
        std::string bytes;
    };
    // Makes the session's page `number`.
    using PageMaker = std::function<Page(int number)>;
    // Told what happened, for the scanner's log.
    using Note = std::function<void(const std::string& event)>;

    Scan(PageMaker make, Note note) : m_make(std::move(make)), m_note(std::move(note)) {}

    bool scanning() const { return m_scanning; }
    // Pages scanned since the session opened, deleted ones included.
    int scanned() const { return m_scanned; }
    int pagesThisScan() const { return m_pagesThisScan; }
    const std::map<int, Page>& pages() const { return m_pages; }

    // A new session: no page scanned yet.
    void reset() {
        end();
        m_scanned = 0;
    }
    // The session ends: its pages go.
    void end() {
        m_scanning = false;
        m_pages.clear();
    }

    void start() {
        m_scanning = true;
        m_started = std::chrono::steady_clock::now();
        m_pagesThisScan = 0;
        m_note("scan started");
    }
    // True when a scan was running.
    bool stop() { return std::exchange(m_scanning, false); }

    // Adds the pages due by now; true when that ends the scan.
    bool advance() {
        if (!m_scanning) return false;
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - m_started).count();
        const int due = static_cast<int>(std::min<long long>(elapsed, kPagesPerScan));
        while (m_pagesThisScan < due) {
            ++m_pagesThisScan;
            ++m_scanned;
            m_pages[m_scanned] = m_make(m_scanned);
            m_note("page " + std::to_string(m_scanned) + " scanned");
        }
        if (m_pagesThisScan < kPagesPerScan) return false;
        m_scanning = false;
        m_note("scan done");
        return true;
    }

    // GET and DELETE of "/api/session/image/<number>", once the session
    // is checked and the scan advanced.
    ScannerSimulator::Reply page(const ScannerSimulator::Request& request) const {
        const auto found = m_pages.find(pageNumber(request));
        if (found == m_pages.end()) return refusal(404, "No such image");
        return {200, found->second.contentType, found->second.bytes};
    }
    ScannerSimulator::Reply deletePage(const ScannerSimulator::Request& request) {
        const int number = pageNumber(request);
        if (m_pages.erase(number) == 0) return refusal(404, "No such image");
        m_note("page " + std::to_string(number) + " deleted");
        return {200, "", ""};
    }

private:
    // The page number after "/api/session/image/", or 0.
    static int pageNumber(const ScannerSimulator::Request& request) {
        const std::string digits = request.path.substr(std::string("/api/session/image/").size());
        if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
            return 0;
        return std::atoi(digits.c_str());
    }

    PageMaker m_make;
    Note m_note;
    bool m_scanning = false;
    std::chrono::steady_clock::time_point m_started;
    int m_pagesThisScan = 0;
    int m_scanned = 0;
    std::map<int, Page> m_pages;
};

}  // namespace simulated
