// A scanner service as small embedded HTTP servers write it, on plain
// sockets: one connection at a time, it reads a request (a body with a
// length or chunked), ignores "Expect: 100-continue" (it never sends an
// interim "100 Continue"), answers once and closes the connection (or keeps
// it for the next request). It serves what opening, using and ending a
// session needs, and can be made slow or silent at any moment: a silent
// scanner accepts connections, reads the requests and never answers. It
// can act on a request and then cut its connection instead of answering.
// It records what arrived and when.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class EmbeddedScanner {
public:
    using Clock = std::chrono::steady_clock;

    // What the scanner does, once it has acted on a request (recorded it),
    // in place of answering it.
    enum class Cut {
        None,    // answers
        Closed,  // closes the connection without a byte of answer
        Reset,   // resets it without a byte of answer
        // Sends the head and the first half of the body (which must not be
        // empty), then closes: an answer that had begun.
        PartAnswered,
        // Answers with the head alone as soon as the request's head came,
        // leaves its body unread and resets the connection 300 ms later: a
        // client still sending the body has read the answer's head by then.
        AnsweredUnderTheBody,
    };

    struct Answer {
        int status = 200;
        std::string body;
        int delayMs = 0;      // wait before answering
        bool silent = false;  // never answer; hold the connection until the client goes
        // Sends the body a byte at a time, this far apart: a slow network.
        int byteIntervalMs = 0;
        std::string contentType = "application/json";
        Cut cut = Cut::None;
        // Cuts only a request that came on a kept connection (see
        // Closing::Kept); one on a new connection is answered.
        bool cutOnlyWhenKept = false;
    };

    struct Request {
        std::string method;
        std::string target;  // as sent, query included
        std::string path;    // before "?"
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;  // decoded when chunked
        bool chunked = false;
        // It came on a connection that an earlier request had used.
        bool keptConnection = false;
        Clock::time_point headArrived;
        // Milliseconds from the end of the head to the first byte of the
        // body (zero when both came together, or without a body).
        long bodyWaitMs = 0;
        // A body that waited less than this did not wait for an interim
        // "100 Continue": the library waits one second for one before it
        // sends the body anyway. A busy machine may run the client late,
        // but not by that second; the 100 ms under it keep the wait itself
        // failing (it measures about 1000 ms).
        static constexpr long kNoContinueWaitMs = 900;

        // The first value of a header, its name compared without case.
        std::string header(const std::string& name) const;
        bool hasHeader(const std::string& name) const;
    };

    // Serves on a free loopback port; ready when the constructor returns.
    // Session `sessionId`, scanner state "Ready", a scan status of no pages,
    // the configuration read and written with success, the session end.
    explicit EmbeddedScanner(const std::string& sessionId = "E-1");
    // Stops serving; connections still held are closed.
    ~EmbeddedScanner();

    EmbeddedScanner(const EmbeddedScanner&) = delete;
    EmbeddedScanner& operator=(const EmbeddedScanner&) = delete;

    // The answer of one route (method and path without query); routes not
    // set answer 404.
    void answer(const std::string& method, const std::string& path, Answer answer);
    // Every request goes unanswered while true, whatever its route.
    void setSilent(bool silent);

    enum class Closing {
        Announced,  // "Connection: close", then closed
        AtOnce,     // nothing said; closed right after the answer
        Late,       // nothing said; closed `lateMs` after the answer, unread
        // Nothing said; kept until the next request starts to arrive, then
        // closed for sending and, `lateMs` later, closed unread: a client
        // still sending that request's body meets a reset. A client that
        // opens another connection meanwhile waits until the server stops.
        UnderTheNextRequest,
        // Nothing said; the connection serves the requests that come on it
        // until the client closes it. A client that opens another one
        // meanwhile waits until it does.
        Kept,
    };
    void setClosing(Closing closing, int lateMs = 30);

    // Called on a server thread as soon as a request has arrived whole,
    // before it is answered.
    void onRequest(std::function<void(const Request&)> observer);

    std::vector<Request> requests() const;
    std::vector<Request> requests(const std::string& method, const std::string& path) const;
    std::size_t count(const std::string& method, const std::string& path) const;
    void clearRequests();

    // "127.0.0.1:PORT", what the operator types.
    std::string address() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
