/*
 * A loopback HTTP server for the tests. A listening thread accepts connections and starts one
 * serving thread per connection, recording each socket and thread under m_lock. serve reads
 * request heads one after another on the same connection and answers the scan status, a page, a
 * 404 or "{}". The destructor shuts down the listener so accept returns, then shuts down the open
 * sockets so each serve returns, joins every thread and only then closes the sockets.
 */
#include "support/PageServer.h"

#include "support/ScannerPresets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace {

// writev may send only part of the data. The loop drops the iovecs that were fully sent and
// advances into the next one. For parts of 100 and 50 bytes and a send of 120, the first part is
// dropped and the second continues at offset 20 with 30 bytes left. The caller's array is changed
// in place.
bool sendAll(int fd, iovec* parts, int count) {
    while (count > 0) {
        ssize_t sent = ::writev(fd, parts, count);
        if (sent < 0) {
            // A signal interrupting writev is not a failure, so the write is simply retried.
            if (errno == EINTR) continue;
            return false;
        }
        while (count > 0 && static_cast<std::size_t>(sent) >= parts->iov_len) {
            sent -= static_cast<ssize_t>(parts->iov_len);
            ++parts;
            --count;
        }
        if (count > 0) {
            parts->iov_base = static_cast<char*>(parts->iov_base) + sent;
            parts->iov_len -= static_cast<std::size_t>(sent);
        }
    }
    return true;
}

}  // namespace

PageServer::PageServer(Count count, Page page, bool closeEach)
    : m_count(std::move(count)), m_page(std::move(page)), m_closeEach(closeEach) {
    start();
}

PageServer::PageServer(int pages, bool closeEach)
    : m_count([pages](const std::string&) { return pages; }),
      m_page([this](const std::string&, int n) -> const std::string* {
          // Only pages 1 to `pages` exist; any other number gives nullptr and therefore a 404.
          return n >= 1 && n <= static_cast<int>(m_ownPages.size()) ? &m_ownPages[n - 1] : nullptr;
      }),
      m_closeEach(closeEach) {
    // The pages are filled in before start, so no serving thread ever reads m_ownPages while it is
    // still growing.
    for (int n = 1; n <= pages; ++n) m_ownPages.push_back(page(n));
    start();
}

void PageServer::start() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A zeroed address has port 0, so the system picks a free port, which getsockname then reads
    // back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 64) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("page server: cannot listen on loopback");
    m_port = ntohs(address.sin_port);
    m_accepting = std::thread([this] { accept(); });
}

PageServer::~PageServer() {
    ::shutdown(m_listener, SHUT_RDWR);
    m_accepting.join();
    ::close(m_listener);
    std::lock_guard<std::mutex> hold(m_lock);
    for (const int fd : m_open) ::shutdown(fd, SHUT_RDWR);
    for (std::thread& t : m_serving) t.join();
    for (const int fd : m_open) ::close(fd);
}

void PageServer::accept() {
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        // accept4 fails once the destructor shuts the listener down, and this ends the thread; any
        // other accept error also ends it.
        if (fd < 0) return;
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        ++m_connections;
        std::lock_guard<std::mutex> hold(m_lock);
        m_open.push_back(fd);
        m_serving.emplace_back([this, fd] { serve(fd); });
    }
}

void PageServer::serve(int fd) {
    std::string pending;
    char buffer[16384];
    for (;;) {
        std::size_t end;
        // Bytes that arrive after a blank line stay in pending and become the start of the next
        // request on the same connection.
        while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            // When the peer closes or an error occurs, the thread ends; the socket stays in m_open
            // for the destructor to close.
            if (got <= 0) return;
            pending.append(buffer, static_cast<std::size_t>(got));
        }
        const std::string head = pending.substr(0, end);
        pending.erase(0, end + 4);

        // For "GET /api/session/image/2?SessionId=ab&x=1 HTTP/1.1", the target is the text between
        // the first two spaces and the path is "/api/session/image/2". The session is "ab", read
        // starting 10 characters after "SessionId=" begins. Without an '&', find returns npos and
        // the session runs to the end of the target.
        const std::size_t targetStart = head.find(' ') + 1;
        const std::string target = head.substr(targetStart, head.find(' ', targetStart) - targetStart);
        const std::string path = target.substr(0, target.find('?'));
        const std::size_t sessionAt = target.find("SessionId=");
        const std::string session =
            sessionAt == std::string::npos ? std::string() : target.substr(sessionAt + 10, target.find('&', sessionAt) - sessionAt - 10);

        std::string body = "{}";
        const std::string* content = &body;
        std::string type = "application/json";
        int status = 200;
        if (path == "/api/session") {
            body = testsupport::scanStatusAnswer(m_count(session));
        } else if (path.rfind("/api/session/image/", 0) == 0) {
            // The offset 19 skips "/api/session/image/", so atoi reads the page number, here 2.
            content = m_page(session, std::atoi(path.c_str() + 19));
            type = "image/jpeg";
            if (content == nullptr) {
                status = 404;
                body.clear();
                content = &body;
            }
        }
        std::string answer = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found") +
                             "\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(content->size()) +
                             "\r\n\r\n";
        iovec parts[2] = {{answer.data(), answer.size()}, {const_cast<char*>(content->data()), content->size()}};
        // On a failed send, or when closeEach is set, the connection is shut down but not closed
        // here; the destructor closes it.
        if (!sendAll(fd, parts, 2) || m_closeEach) {
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}
