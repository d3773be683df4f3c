// A stand-in for the scanner's HTTP service: a loopback server on 127.0.0.1,
// on a free port, answering from its own threads what the test told it to,
// and recording every request it received. The client under test talks to
// it through the address an operator would type ("127.0.0.1:PORT").
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ScannerSimulator {
public:
    // One answer. drop: the connection is closed without any HTTP answer
    // (the client sees "Server returned nothing"); delayMs: wait before
    // answering (or dropping), longer than the client's limit for a scanner
    // that never answers. An empty contentType sends no Content-Type header
    // at all (the answer carries only its status, length and body).
    struct Reply {
        int status = 200;
        std::string contentType = "application/json";
        std::string body;
        int delayMs = 0;
        bool drop = false;
    };

    // One request as it arrived. target is the request target exactly as
    // sent, query included ("/api/session?SessionId=abc"); path is the part
    // before "?". A chunked body is recorded decoded.
    struct Request {
        std::string method;
        std::string target;
        std::string path;
        std::multimap<std::string, std::string> headers;
        std::string body;

        // The first value of a header, its name compared without case; empty
        // when the request has no such header.
        std::string header(const std::string& name) const;
        bool hasHeader(const std::string& name) const;
        // The value of a query parameter as sent (not decoded); empty when
        // absent.
        std::string query(const std::string& name) const;
    };

    using Handler = std::function<Reply(const Request&)>;

    // Starts serving on a free loopback port; the server is ready when the
    // constructor returns.
    ScannerSimulator();
    // Starts serving on the given port (0: a free one). Throws
    // std::runtime_error when the port cannot be bound. A connection whose
    // request has not begun to arrive `requestWaitSeconds` after it was
    // made is closed unanswered; over a link that loses packets a resent
    // request can take longer than the default second.
    explicit ScannerSimulator(int port, const std::string& host = "127.0.0.1", int requestWaitSeconds = 1);
    // Stops serving; a reply still being delayed is cut short.
    ~ScannerSimulator();

    ScannerSimulator(const ScannerSimulator&) = delete;
    ScannerSimulator& operator=(const ScannerSimulator&) = delete;

    // Routes are keyed by method and path without query. A path ending in
    // "*" matches every path that begins with the text before it; an exact
    // route wins over a prefix route, a longer prefix over a shorter one.
    // Setting a route replaces what that route had. Unset routes answer 404
    // with an empty body.
    void setReply(const std::string& method, const std::string& path, Reply reply);
    // Answers in turn; the last one repeats.
    void setReplies(const std::string& method, const std::string& path, std::vector<Reply> replies);
    // Answers 302 with this Location header (a path or a whole URL).
    void setRedirect(const std::string& method, const std::string& path, const std::string& location);
    // Computes each answer. It runs on a server thread while the client
    // waits for the answer (handlers never run concurrently with each
    // other): state it shares with the test wants an atomic or a mutex.
    void setHandler(const std::string& method, const std::string& path, Handler handler);
    void clearRoute(const std::string& method, const std::string& path);
    void clearRoutes();

    // Called after each request is answered, on a server thread; for the
    // standalone simulator's request log.
    void setObserver(std::function<void(const Request&, const Reply&)> observer);

    // Every request received so far, in arrival order (a copy).
    std::vector<Request> requests() const;
    // The requests of one route (path without query, exact).
    std::vector<Request> requests(const std::string& method, const std::string& path) const;
    void clearRequests();
    std::size_t count(const std::string& method, const std::string& path) const;

    int port() const;
    // "127.0.0.1:PORT", what the operator types as the scanner address.
    std::string address() const;

    // A loopback port where nothing listens and nothing will: it stays bound
    // (never listening) for the life of the process, so connecting to it is
    // refused at once.
    static int closedPort();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
