/*
 * Serves the scanner's HTTP routes on a loopback socket from one acceptor thread that handles one
 * connection at a time. Connection buffers a socket's bytes and polls in short slices so that
 * every wait sees the stop flag. readHead and readBody parse a request from those bytes.
 * Impl::serve then takes the route and closing mode under the mutex, records the request, and
 * answers, delays, trickles or cuts as its Answer says. The public setters and requests() share
 * Impl's state with that thread through the mutex, and the destructor sets the flag and joins the
 * thread before closing the listening socket.
 */
#include "support/EmbeddedScanner.h"

#include "support/ScannerPresets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <map>
#include <mutex>
#include <stdexcept>
#include <strings.h>
#include <thread>

namespace {

// Each poll waits at most this long, so an idle loop checks the stop flag about every 20 ms.
constexpr int kPollMs = 20;

// Only the statuses the routes use have a phrase; any other, say 500, goes out as "500 Status".
const char* reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    default: return "Status";
    }
}

// A lowercase copy, so "Chunked" and "chunked" both match in readHead.
std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// One connection's bytes, read as they come; every wait gives up when the
// server stops or the client goes.
class Connection {
public:
    Connection(int fd, const std::atomic<bool>& stopping) : m_fd(fd), m_stopping(stopping) {}

    // Waits for more bytes; false when the client closed or the server stops.
    bool fill() {
        // A poll timeout or EINTR loops back to the stop check; only a poll error, a closed peer
        // or a failed recv ends the wait.
        while (!m_stopping) {
            pollfd p{m_fd, POLLIN, 0};
            const int ready = poll(&p, 1, kPollMs);
            if (ready < 0 && errno != EINTR) return false;
            if (ready <= 0) continue;
            char chunk[4096];
            const ssize_t n = recv(m_fd, chunk, sizeof chunk, 0);
            // recv returns 0 when the client has closed its side.
            if (n <= 0) return false;
            m_buffer.append(chunk, static_cast<std::size_t>(n));
            return true;
        }
        return false;
    }

    // The bytes up to `delimiter`, which is consumed.
    bool readUntil(const std::string& delimiter, std::string& out) {
        for (;;) {
            // The whole buffer is searched again after each fill, so a delimiter split across two
            // recv calls is still found.
            const std::size_t at = m_buffer.find(delimiter);
            if (at != std::string::npos) {
                out = m_buffer.substr(0, at);
                m_buffer.erase(0, at + delimiter.size());
                return true;
            }
            // More than 1 MiB without the delimiter ends the connection, so a head or chunk-size
            // line that never ends cannot grow the buffer without limit.
            if (m_buffer.size() > (1u << 20) || !fill()) return false;
        }
    }

    bool readExactly(std::size_t n, std::string& out) {
        while (m_buffer.size() < n)
            if (!fill()) return false;
        out = m_buffer.substr(0, n);
        m_buffer.erase(0, n);
        return true;
    }

    // Waits until some bytes are there; when they came.
    bool awaitBytes(EmbeddedScanner::Clock::time_point& when) {
        // Bytes already buffered came in with the head, so the wait they measure is close to zero.
        if (!m_buffer.empty()) {
            when = EmbeddedScanner::Clock::now();
            return true;
        }
        if (!fill()) return false;
        when = EmbeddedScanner::Clock::now();
        return true;
    }

    // Holds the connection for up to `ms` (forever when negative); false
    // when the client went or the server stops first.
    bool hold(int ms) {
        const auto until = EmbeddedScanner::Clock::now() + std::chrono::milliseconds(ms);
        while (!m_stopping && (ms < 0 || EmbeddedScanner::Clock::now() < until)) {
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, kPollMs) > 0) {
                char c;
                // The peek tells a closed client (0) from real bytes without taking a byte that is
                // not there.
                if (recv(m_fd, &c, 1, MSG_PEEK) <= 0) return false;
                // More bytes than the request (a pipelined one): ignored.
                recv(m_fd, &c, 1, 0);
            }
        }
        // A negative wait leaves the loop only on stop and then returns false; a positive one
        // returns true when its time ran out with the client still there.
        return !m_stopping && ms >= 0;
    }

    // Waits, reading nothing, until bytes are there; false when the
    // server stops first.
    bool awaitUnread() {
        // Nothing is consumed, so the bytes stay unread and a later close meets them as unread
        // data.
        while (!m_stopping) {
            if (!m_buffer.empty()) return true;
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, kPollMs) > 0) return true;
        }
        return false;
    }

    void send(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            // MSG_NOSIGNAL keeps a client that has gone from raising SIGPIPE; on any failure the
            // rest is dropped without a report.
            const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

private:
    int m_fd;
    const std::atomic<bool>& m_stopping;
    std::string m_buffer;
};

// Reads the request head; false when the connection ended first.
bool readHead(Connection& in, EmbeddedScanner::Request& request) {
    std::string head;
    if (!in.readUntil("\r\n\r\n", head)) return false;
    request.headArrived = EmbeddedScanner::Clock::now();

    // For "POST /api/session?x=1 HTTP/1.1" this gives method POST, target "/api/session?x=1" and
    // path "/api/session".
    std::size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const std::size_t firstSpace = requestLine.find(' ');
    const std::size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    // A request line without two spaces counts as a failed read, and serve then ends the
    // connection.
    if (firstSpace == std::string::npos || secondSpace == std::string::npos) return false;
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    request.path = request.target.substr(0, request.target.find('?'));
    // Lines without a colon are skipped; leading spaces of a value are stripped, trailing ones are
    // kept.
    while (lineEnd != std::string::npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::size_t valueStart = colon + 1;
        while (valueStart < line.size() && line[valueStart] == ' ') ++valueStart;
        request.headers.emplace_back(line.substr(0, colon), line.substr(valueStart));
    }
    request.chunked = lowered(request.header("Transfer-Encoding")).find("chunked") != std::string::npos;
    return true;
}

// Reads the body the head announced; false when the connection ended first.
bool readBody(Connection& in, EmbeddedScanner::Request& request) {
    const std::string length = request.header("Content-Length");
    // A body is read only when it is chunked or has a positive Content-Length; a GET without
    // either is complete after its head.
    const bool hasBody = request.chunked || (!length.empty() && std::stoul(length) > 0);
    if (!hasBody) return true;

    // "Expect: 100-continue" is not answered: the body comes when the
    // client stops waiting for an interim answer.
    EmbeddedScanner::Clock::time_point firstByte;
    // A client that waited about one second for an interim answer shows here as a bodyWaitMs near
    // 1000.
    if (!in.awaitBytes(firstByte)) return false;
    request.bodyWaitMs = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(firstByte - request.headArrived).count());
    if (!request.chunked) return in.readExactly(std::stoul(length), request.body);
    for (;;) {
        std::string sizeLine;
        if (!in.readUntil("\r\n", sizeLine)) return false;
        // The size is hex, so "1a" reads 26 bytes; stoul stops at a ';', so chunk extensions are
        // passed over.
        const std::size_t size = std::stoul(sizeLine, nullptr, 16);
        // The zero chunk is followed by trailer lines, read up to the empty line that ends the
        // message.
        if (size == 0) {
            std::string trailer;
            do {
                if (!in.readUntil("\r\n", trailer)) return false;
            } while (!trailer.empty());
            return true;
        }
        std::string data, crlf;
        // The CRLF after each chunk's data is consumed without checking it.
        if (!in.readExactly(size, data) || !in.readExactly(2, crlf)) return false;
        request.body += data;
    }
}

}  // namespace

// When a header repeats, the first value found is returned.
std::string EmbeddedScanner::Request::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    return std::string();
}

bool EmbeddedScanner::Request::hasHeader(const std::string& name) const {
    for (const auto& entry : headers)
        if (strcasecmp(entry.first.c_str(), name.c_str()) == 0) return true;
    return false;
}

struct EmbeddedScanner::Impl {
    int listenFd = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::thread acceptor;  // accepts and serves

    // Guards the route table through the received list; stopping is atomic, and listenFd and port
    // are set before the thread starts.
    mutable std::mutex mutex;  // everything below
    std::map<std::pair<std::string, std::string>, Answer> routes;
    bool silent = false;
    Closing closing = Closing::Announced;
    int lateMs = 30;
    std::function<void(const Request&)> observer;
    std::vector<Request> received;
    void serve(int fd) {
        Connection connection(fd, stopping);
        Closing closingNow = Closing::Announced;
        // kept is false only for the first request on a connection; each continue makes the next
        // one kept.
        for (bool kept = false;; kept = true) {
            Request request;
            if (!readHead(connection, request)) break;
            request.keptConnection = kept;
            // A route that is not set gets 404 with an empty body.
            Answer answer{404, "", 0, false};
            std::function<void(const Request&)> observe;
            int lateNow = 0;
            {
                std::lock_guard<std::mutex> lock(mutex);
                const auto route = routes.find({request.method, request.path});
                if (route != routes.end()) answer = route->second;
                // setSilent overrides every route, including one that sets a cut.
                if (silent) answer.silent = true;
                observe = observer;
                closingNow = closing;
                lateNow = lateMs;
            }
            // With cutOnlyWhenKept, the first request on a connection gets the normal answer and a
            // second one on that kept connection is cut.
            const Cut cut = answer.cutOnlyWhenKept && !kept ? Cut::None : answer.cut;
            // Decided before readBody, so the body stays unread; the head announces the route
            // body's length, but none of the body is sent.
            if (cut == Cut::AnsweredUnderTheBody) {
                record(request, observe);
                connection.send(headOf(answer, closingNow, answer.body.size()));
                // The 300 ms give the client time to read the head before the reset.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                resetAndClose(fd);
                return;
            }
            if (!readBody(connection, request)) break;
            record(request, observe);
            if (cut == Cut::Closed) {
                close(fd);
                return;
            }
            if (cut == Cut::Reset) {
                resetAndClose(fd);
                return;
            }
            // For a 10-byte body the head announces 10 bytes and 5 are sent before the close.
            if (cut == Cut::PartAnswered) {
                connection.send(headOf(answer, closingNow, answer.body.size()) +
                                answer.body.substr(0, answer.body.size() / 2));
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                close(fd);
                return;
            }
            // Holds until the client goes or the server stops, then leaves the loop with no answer
            // sent.
            if (answer.silent) {
                connection.hold(-1);
                break;
            }
            // A client that goes during the delay, or a stop, ends the connection unanswered.
            if (answer.delayMs != 0 && !connection.hold(answer.delayMs)) break;
            const std::string head = headOf(answer, closingNow, answer.body.size());
            // With byteIntervalMs set, a 4-byte body at 50 ms takes about 200 ms, and the trickle
            // stops early if the client goes.
            if (answer.byteIntervalMs == 0) {
                connection.send(head + answer.body);
            } else {
                connection.send(head);
                for (std::size_t i = 0; i < answer.body.size() && connection.hold(answer.byteIntervalMs); ++i)
                    connection.send(answer.body.substr(i, 1));
            }
            // The same Connection and its buffer go on to read the next request head.
            if (closingNow == Closing::Kept) continue;
            // What arrives meanwhile stays unread, so the close
            // resets the connection under the client's next request.
            if (closingNow == Closing::Late) std::this_thread::sleep_for(std::chrono::milliseconds(lateNow));
            // SHUT_WR sends the FIN; the close after the sleep then finds the next request's bytes
            // unread and resets.
            if (closingNow == Closing::UnderTheNextRequest && connection.awaitUnread()) {
                shutdown(fd, SHUT_WR);
                std::this_thread::sleep_for(std::chrono::milliseconds(lateNow));
            }
            break;
        }
        // Also reached when a read fails; AtOnce, Late and UnderTheNextRequest close without a
        // shutdown first.
        if (closingNow == Closing::Announced) shutdown(fd, SHUT_RDWR);
        close(fd);
    }

    // The list is filled under the lock, and the observer runs after the lock is released, so it
    // may call the scanner's own methods.
    void record(const Request& request, const std::function<void(const Request&)>& observe) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            received.push_back(request);
        }
        if (observe) observe(request);
    }

    // Only Announced sends "Connection: close"; without that header an HTTP/1.1 client may keep
    // the connection for the next request.
    static std::string headOf(const Answer& answer, Closing closingNow, std::size_t length) {
        return "HTTP/1.1 " + std::to_string(answer.status) + " " + reasonPhrase(answer.status) +
               "\r\nContent-Type: " + answer.contentType + "\r\nContent-Length: " + std::to_string(length) +
               (closingNow == Closing::Announced ? "\r\nConnection: close" : "") + "\r\n\r\n";
    }

    // Closed with what the client sent still unread, or at once: the client
    // meets a reset.
    static void resetAndClose(int fd) {
        // A zero linger time makes close drop unsent data and send a reset instead of a normal
        // close.
        const linger abort{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        close(fd);
    }

    // One connection at a time, as a small embedded server does: the next
    // waits in the listen queue until this one is answered or its client
    // goes.
    void acceptLoop() {
        // serve runs on this thread, so while one connection is served, the next ones wait in the
        // listen backlog of 16.
        while (!stopping) {
            pollfd p{listenFd, POLLIN, 0};
            if (poll(&p, 1, kPollMs) <= 0) continue;
            const int fd = accept(listenFd, nullptr, nullptr);
            if (fd >= 0) serve(fd);
        }
    }
};

// Binding to port 0 lets the kernel choose a free port, which getsockname then reads back.
EmbeddedScanner::EmbeddedScanner(const std::string& sessionId) : impl_(new Impl) {
    impl_->listenFd = socket(AF_INET, SOCK_STREAM, 0);
    if (impl_->listenFd < 0) throw std::runtime_error("embedded scanner: no socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (bind(impl_->listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(impl_->listenFd, 16) != 0 ||
        getsockname(impl_->listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        close(impl_->listenFd);
        throw std::runtime_error("embedded scanner: cannot listen on loopback");
    }
    impl_->port = ntohs(addr.sin_port);

    // The default routes, each one replaceable later through answer().
    answer("GET", "/api/scanner/status", {200, R"({"Status":{"ScannerState":"Ready","Mdl":"MT-900"}})"});
    answer("POST", "/api/session", {200, R"({"SessionId":")" + sessionId + R"("})"});
    answer("GET", "/api/session", {200, testsupport::scanStatusAnswer(0, "Ready")});
    answer("DELETE", "/api/session", {200, "{}"});
    answer("GET", "/api/session/configuration", {200, testsupport::sampleConfiguration()});
    answer("PUT", "/api/session/configuration", {200, "{}"});
    answer("POST", "/api/session/StartScan", {200, "{}"});
    answer("POST", "/api/session/StopScan", {200, "{}"});

    // The thread starts last, so the routes and the port are in place before the first accept.
    impl_->acceptor = std::thread([this] { impl_->acceptLoop(); });
}

// Each poll loop sees the flag within one slice; join comes before the close so the thread never
// polls a closed socket.
EmbeddedScanner::~EmbeddedScanner() {
    impl_->stopping = true;
    impl_->acceptor.join();
    close(impl_->listenFd);
}

// Replaces any earlier answer of the same method and path; a request already being served keeps
// the answer it took.
void EmbeddedScanner::answer(const std::string& method, const std::string& path, Answer answer) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->routes[{method, path}] = std::move(answer);
}

void EmbeddedScanner::setSilent(bool silent) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->silent = silent;
}

// lateMs is read by Late and UnderTheNextRequest only.
void EmbeddedScanner::setClosing(Closing closing, int lateMs) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->closing = closing;
    impl_->lateMs = lateMs;
}

void EmbeddedScanner::onRequest(std::function<void(const Request&)> observer) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->observer = std::move(observer);
}

// A copy taken under the lock, so the caller can read it while the server goes on recording.
std::vector<EmbeddedScanner::Request> EmbeddedScanner::requests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->received;
}

// Filters a copy; path has no query, so "/api/session?x=1" counts as "/api/session".
std::vector<EmbeddedScanner::Request> EmbeddedScanner::requests(const std::string& method,
                                                                const std::string& path) const {
    std::vector<Request> matching;
    for (Request& request : requests())
        if (request.method == method && request.path == path) matching.push_back(std::move(request));
    return matching;
}

std::size_t EmbeddedScanner::count(const std::string& method, const std::string& path) const {
    return requests(method, path).size();
}

void EmbeddedScanner::clearRequests() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->received.clear();
}

std::string EmbeddedScanner::address() const {
    return "127.0.0.1:" + std::to_string(impl_->port);
}
