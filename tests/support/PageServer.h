// A scanner's page service reduced to what Get All Image asks for: the scan
// status and the pages, each answer with its length, over keep-alive
// HTTP/1.1 on loopback, a thread per connection, each answer sent from
// memory in one write. It counts the connections it accepts; with
// `closeEach` it closes every connection after one answer, as small
// embedded servers do, without saying so beforehand. Other paths answer
// "{}".
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PageServer {
public:
    // How many pages the scan status of a session counts.
    using Count = std::function<int(const std::string& sessionId)>;
    // Page `page` of a session, or nullptr for none (answered 404); the
    // bytes stay in place while the server runs.
    using Page = std::function<const std::string*(const std::string& sessionId, int page)>;

    // Serves on a free loopback port; ready when the constructor returns.
    PageServer(Count count, Page page, bool closeEach = false);
    // `pages` pages for any session, page n holding page(n).
    PageServer(int pages, bool closeEach);
    // Stops serving; connections still open are closed.
    ~PageServer();

    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    std::string address() const { return "127.0.0.1:" + std::to_string(m_port); }
    int port() const { return m_port; }
    int connections() const { return m_connections; }
    static std::string page(int n) { return "page " + std::to_string(n); }

private:
    void start();
    void accept();
    void serve(int fd);

    Count m_count;
    Page m_page;
    bool m_closeEach;
    std::vector<std::string> m_ownPages;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<int> m_connections{0};
    std::thread m_accepting;
    std::mutex m_lock;
    std::vector<int> m_open;
    std::vector<std::thread> m_serving;
};
