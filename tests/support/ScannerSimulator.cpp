#include "ScannerSimulator.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <strings.h>
#include <thread>

namespace {

struct Route {
    std::vector<ScannerSimulator::Reply> replies;  // used when handler is empty
    std::size_t next = 0;
    ScannerSimulator::Handler handler;
    std::string location;  // a redirect's Location header
};

using RouteKey = std::pair<std::string, std::string>;  // method, path

// The local and peer ports of a socket, or -1.
int localPortOf(int fd) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || addr.sin_family != AF_INET)
        return -1;
    return ntohs(addr.sin_port);
}

int peerPortOf(int fd) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || addr.sin_family != AF_INET)
        return -1;
    return ntohs(addr.sin_port);
}

// The handler of a request sees neither its socket nor its stream, so the
// connection is found among the process's descriptors by its two ports; -1
// when it is gone.
int connectionSocket(int localPort, int remotePort) {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return -1;
    std::vector<int> fds;
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && fd != dirfd(dir)) fds.push_back(static_cast<int>(fd));
    }
    closedir(dir);
    for (int fd : fds)
        if (localPortOf(fd) == localPort && peerPortOf(fd) == remotePort) return fd;
    return -1;
}

// Shut down, the connection takes no answer from the server library any
// more: the client sees it end after whatever was written to it here.
void endConnection(int fd) {
    if (fd >= 0) shutdown(fd, SHUT_RDWR);
}

const char* reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 408: return "Request Timeout";
    case 423: return "Locked";
    case 500: return "Internal Server Error";
    default: return "Status";  // clients read only the number
    }
}

// The server library gives every answer with a body a Content-Type of its
// own ("text/plain"), so an answer without one is written to the connection
// directly, before the library's answer is cut off.
void writeRawAnswer(int fd, int status, const std::string& body) {
    if (fd < 0) return;
    std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) +
                         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                         body;
    std::size_t sent = 0;
    while (sent < answer.size()) {
        ssize_t n = send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

// Header names the server library adds to a request for its own use.
bool isServerAddedHeader(const std::string& name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

}  // namespace

struct ScannerSimulator::Impl {
    httplib::Server server;
    std::thread thread;
    std::string host;
    int port = 0;

    mutable std::mutex mutex;  // routes, requests, observer
    std::map<RouteKey, Route> routes;
    std::vector<Request> requests;
    std::function<void(const Request&, const Reply&)> observer;

    std::mutex handlerMutex;  // one handler at a time

    std::mutex stopMutex;
    std::condition_variable stopCv;
    bool stopping = false;

    // The route for a request: exact first, then the longest prefix.
    Route* findRoute(const std::string& method, const std::string& path) {
        auto exact = routes.find({method, path});
        if (exact != routes.end()) return &exact->second;
        Route* best = nullptr;
        std::size_t bestLength = 0;
        for (auto& [key, route] : routes) {
            const std::string& pattern = key.second;
            if (key.first != method || pattern.empty() || pattern.back() != '*') continue;
            std::size_t length = pattern.size() - 1;
            if (path.compare(0, length, pattern, 0, length) == 0 && (!best || length > bestLength)) {
                best = &route;
                bestLength = length;
            }
        }
        return best;
    }

    // Waits up to ms milliseconds; false when the simulator is stopping.
    bool waitUnlessStopping(int ms) {
        std::unique_lock<std::mutex> lock(stopMutex);
        return !stopCv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }

    void serve(const httplib::Request& in, httplib::Response& out) {
        Request request;
        request.method = in.method;
        request.target = in.target;
        request.path = in.target.substr(0, in.target.find('?'));
        for (const auto& [name, value] : in.headers)
            if (!isServerAddedHeader(name)) request.headers.emplace(name, value);
        request.body = in.body;

        Reply reply;
        reply.status = 404;
        reply.contentType.clear();
        Handler handler;
        std::string location;
        {
            std::lock_guard<std::mutex> lock(mutex);
            requests.push_back(request);
            if (Route* route = findRoute(request.method, request.path)) {
                location = route->location;
                if (route->handler) {
                    handler = route->handler;
                } else if (!route->replies.empty()) {
                    reply = route->replies[std::min(route->next, route->replies.size() - 1)];
                    if (route->next < route->replies.size()) ++route->next;
                }
            }
        }
        if (handler) {
            std::lock_guard<std::mutex> lock(handlerMutex);
            reply = handler(request);
        }

        bool stopped = reply.delayMs > 0 && !waitUnlessStopping(reply.delayMs);
        if (reply.drop || stopped) {
            endConnection(connectionSocket(in.local_port, in.remote_port));
        } else if (reply.contentType.empty()) {
            const int fd = connectionSocket(in.local_port, in.remote_port);
            writeRawAnswer(fd, reply.status, reply.body);
            endConnection(fd);
        } else {
            out.status = reply.status;
            out.set_content(reply.body, reply.contentType.c_str());
            if (!location.empty()) out.set_header("Location", location);
        }

        std::function<void(const Request&, const Reply&)> observe;
        {
            std::lock_guard<std::mutex> lock(mutex);
            observe = observer;
        }
        if (observe) observe(request, reply);
    }

    void start(const std::string& bindHost, int wantedPort, int requestWaitSeconds) {
        host = bindHost;
        // One request per connection: the client makes a new connection for
        // every request, and no idle connection can hold the stop up long.
        server.set_keep_alive_max_count(1);
        server.set_keep_alive_timeout(requestWaitSeconds);
        // The client's own limits decide when a request is given up, never
        // the server's: a client may read a large page slowly (a checking
        // build on a busy machine holds each piece for a while), and the
        // library's 5 s would then cut the answer it is still reading. A
        // minute is twice the client's longest wait (a transfer's 30 s
        // without a byte); a test that wants a cut answer asks for one.
        server.set_read_timeout(60, 0);
        server.set_write_timeout(60, 0);
        auto handler = [this](const httplib::Request& in, httplib::Response& out) { serve(in, out); };
        server.Get(".*", handler);
        server.Post(".*", handler);
        server.Put(".*", handler);
        server.Delete(".*", handler);
        server.Patch(".*", handler);
        server.Options(".*", handler);

        if (wantedPort == 0) {
            port = server.bind_to_any_port(host);
            if (port <= 0) throw std::runtime_error("scanner simulator: cannot bind a port on " + host);
        } else {
            if (!server.bind_to_port(host, wantedPort))
                throw std::runtime_error("scanner simulator: cannot bind " + host + ":" + std::to_string(wantedPort));
            port = wantedPort;
        }

        thread = std::thread([this] {
            // Writing to a connection the client has already closed (after a
            // delay, or a dropped one) must not raise SIGPIPE in the test
            // process; the server's worker threads inherit this mask.
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &set, nullptr);
            server.listen_after_bind();
        });
        // stop() only acts on a running server, so wait until it runs.
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(stopMutex);
            stopping = true;
        }
        stopCv.notify_all();
        server.stop();
        if (thread.joinable()) thread.join();
    }
};

std::string ScannerSimulator::Request::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    return std::string();
}

bool ScannerSimulator::Request::hasHeader(const std::string& name) const {
    for (const auto& entry : headers)
        if (strcasecmp(entry.first.c_str(), name.c_str()) == 0) return true;
    return false;
}

std::string ScannerSimulator::Request::query(const std::string& name) const {
    std::size_t mark = target.find('?');
    if (mark == std::string::npos) return std::string();
    std::size_t pos = mark + 1;
    while (pos <= target.size()) {
        std::size_t end = target.find('&', pos);
        if (end == std::string::npos) end = target.size();
        std::string pair = target.substr(pos, end - pos);
        std::size_t eq = pair.find('=');
        if (pair.substr(0, eq) == name) return eq == std::string::npos ? std::string() : pair.substr(eq + 1);
        pos = end + 1;
    }
    return std::string();
}

ScannerSimulator::ScannerSimulator() : ScannerSimulator(0) {}

ScannerSimulator::ScannerSimulator(int port, const std::string& host, int requestWaitSeconds) : impl_(new Impl) {
    impl_->start(host, port, requestWaitSeconds);
}

ScannerSimulator::~ScannerSimulator() { impl_->stop(); }

void ScannerSimulator::setReply(const std::string& method, const std::string& path, Reply reply) {
    setReplies(method, path, {std::move(reply)});
}

void ScannerSimulator::setReplies(const std::string& method, const std::string& path, std::vector<Reply> replies) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    Route route;
    route.replies = std::move(replies);
    impl_->routes[{method, path}] = std::move(route);
}

void ScannerSimulator::setRedirect(const std::string& method, const std::string& path, const std::string& location) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    Route route;
    route.replies = {Reply{302, "text/plain", "", 0, false}};
    route.location = location;
    impl_->routes[{method, path}] = std::move(route);
}

void ScannerSimulator::setHandler(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    Route route;
    route.handler = std::move(handler);
    impl_->routes[{method, path}] = std::move(route);
}

void ScannerSimulator::clearRoute(const std::string& method, const std::string& path) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->routes.erase({method, path});
}

void ScannerSimulator::clearRoutes() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->routes.clear();
}

void ScannerSimulator::setObserver(std::function<void(const Request&, const Reply&)> observer) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->observer = std::move(observer);
}

std::vector<ScannerSimulator::Request> ScannerSimulator::requests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->requests;
}

std::vector<ScannerSimulator::Request> ScannerSimulator::requests(const std::string& method,
                                                                  const std::string& path) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::vector<Request> matching;
    for (const Request& request : impl_->requests)
        if (request.method == method && request.path == path) matching.push_back(request);
    return matching;
}

void ScannerSimulator::clearRequests() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->requests.clear();
}

std::size_t ScannerSimulator::count(const std::string& method, const std::string& path) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return static_cast<std::size_t>(std::count_if(impl_->requests.begin(), impl_->requests.end(),
        [&](const Request& request) { return request.method == method && request.path == path; }));
}

int ScannerSimulator::port() const { return impl_->port; }

std::string ScannerSimulator::address() const { return impl_->host + ":" + std::to_string(impl_->port); }

int ScannerSimulator::closedPort() {
    // Bound and never listening: connections are refused, and no other
    // program can take the port while this process lives.
    static const int reserved = [] {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) throw std::runtime_error("closedPort: socket failed");
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            close(fd);
            throw std::runtime_error(std::string("closedPort: bind failed: ") + std::strerror(errno));
        }
        return localPortOf(fd);
    }();
    return reserved;
}
