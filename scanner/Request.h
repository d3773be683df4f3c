// The one request layer every scanner operation goes through: one easy
// handle per request, released on every outcome, the body callbacks, and
// the time limits that keep a silent scanner from holding the window.
#pragma once

#include <curl/curl.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdio>
#include <string>

// The cursor over a request body that Read_Callback consumes. The whole
// body stays known, so that Seek_Callback can start it again when the
// library sends the request once more on a new connection.
struct UploadBuffer {
    const char* data = nullptr;
    std::size_t remaining = 0;
    const char* start = nullptr;
    std::size_t length = 0;

    UploadBuffer() = default;
    UploadBuffer(const char* body, std::size_t size) : data(body), remaining(size), start(body), length(size) {}
};

// A response collected in memory, followed by one zero byte.
struct ImageBuffer {
    char* data = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;  // bytes allocated at data

    ImageBuffer() = default;
    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;
    ~ImageBuffer();
};

std::size_t Write_Callback(char* data, std::size_t size, std::size_t count, void* responseText);
std::size_t Read_Callback(char* destination, std::size_t size, std::size_t count, void* uploadBuffer);
// Moves an UploadBuffer to `offset` from the start of its body (SEEK_SET
// only: the library rewinds to send the body again).
int Seek_Callback(void* uploadBuffer, curl_off_t offset, int origin);
std::size_t WriteImage_Callback(char* data, std::size_t size, std::size_t count, void* imageBuffer);
std::size_t WriteFile_Callback(char* data, std::size_t size, std::size_t count, void* file);

namespace scanner {

// What a request is for, which decides how long it may hold the window.
// Each limit covers what a slow but working scanner takes to answer, a
// link that loses a few packets on the way (each loss costs the system's
// retransmission wait, a second or more on a new connection), and no more:
// a scanner that has stopped answering gives the window back after one such
// wait.
enum class Kind {
    // The scanner, session and scan status: a slow scanner answers within
    // 2.5 s, and behind a poor Wi-Fi link (150 ms +- 50 ms each way, 5 %
    // of the packets lost) one such answer in twenty takes over 5 s, one in
    // a thousand over 7.5 s.
    Status,
    // The configuration, a page deletion, ending the session: within 5 s,
    // and behind that link one such answer on a new connection in a
    // thousand takes over 10 s (a lost connection request makes the first
    // lost packet after it wait 3 s).
    Exchange,
    // Opening the session and starting or stopping a scan, which the
    // scanner answers once its hardware is ready: within 15 s. A request of
    // this kind that is given up may still take effect, which the caller
    // then has to find out.
    Lengthy,
    // A page, a picture or the scanner's log: as large as the scan, on
    // whatever network the scanner is on. Only a transfer that stops
    // moving is given up, so a slow one is never cut.
    Transfer,
};

// How long a request may wait. Tests shorten them.
struct RequestLimits {
    // Every request: two lost connection requests (resent after 1 s and
    // then 2 s more) and a slow link's round trip.
    long connectMs = 4000;
    // In all, connection included: twice what the scanner takes, so that
    // retransmissions fit; a status read, which a poor link delays most
    // often, a little more, and still short enough that a scanner that has
    // stopped answering leaves the window free most of each minute.
    long statusMs = 8000;
    // Three times what the scanner takes: the wait of such a connection
    // and one more loss fit.
    long exchangeMs = 15000;
    long lengthyMs = 30000;
    // A transfer: no byte for this long ends it.
    long transferStallSeconds = 30;
    // After a Start Scan that was given up: how long the scan status is
    // watched for the scan before the operator is asked to try again. A
    // scanner that answers late has its feeder running by then and shows
    // "Scanning" a moment after; this covers an answer some seconds past
    // the limit, that moment and a lost packet or two on the status reads,
    // and is short beside the wait the click has already held the window.
    long startWatchMs = 10000;
};
RequestLimits& requestLimits();

// Told when a request has waited long enough to be noticed
// (kNoticeableWaitMs, looked at about once a second while it waits) and
// when that request ends, so that the window can show that it is waiting
// for the scanner. A request answered sooner tells it nothing.
class WaitIndicator {
public:
    virtual ~WaitIndicator() = default;
    virtual void begin() = 0;
    virtual void end() = 0;
};
constexpr long kNoticeableWaitMs = 500;
// The indicator every request reports to from now on; nullptr for none.
void setWaitIndicator(WaitIndicator* indicator);
WaitIndicator* waitIndicator();

enum class Method { Get, Post, Put, Delete };

// Where the answer body goes.
enum class Sink {
    Text,     // into Response::body
    Discard,  // not kept
    Memory,   // into the caller's ImageBuffer
    File,     // into the caller's open file
};

struct Request {
    Method method = Method::Get;
    // An answer that goes to a file or into memory (a page, a picture) is
    // always a transfer.
    Kind kind = Kind::Exchange;
    std::string url;
    bool followRedirects = false;
    // POST sends it with its length; PUT sends it chunked, length unknown.
    // Either goes out at once, without waiting for an interim answer.
    std::string body;
    Sink sink = Sink::Text;
    ImageBuffer* memory = nullptr;  // Sink::Memory
    std::FILE* file = nullptr;      // Sink::File

    // Whether the request may reach the scanner more than once: a read, or
    // the configuration upload, which sets the same whole configuration
    // again. A POST (opening the session, starting or stopping a scan) or a
    // DELETE (a page, the session) acts each time it arrives, and a repeat
    // is refused ("Locked", the page gone) although the first one worked.
    // The library sends a request again when a kept connection closes
    // before any answer, also after the scanner acted on it, so a request
    // that must not repeat goes out on a new connection only.
    bool mayRepeat() const { return method == Method::Get || method == Method::Put; }
};

struct Response {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;         // Sink::Text only
    std::string contentType;  // empty when the answer named none

    // The request went out whole, so a scanner that was given up on may
    // still act on it.
    bool sent = false;

    bool transportFailed() const { return code != CURLE_OK; }
    // The library's text for a transport failure.
    std::string errorText() const { return curl_easy_strerror(code); }
};

Response perform(const Request& request);

// "http://" + address + path, for requests without a session.
std::string scannerUrl(const std::string& address, const std::string& path);
// The same followed by the session identifier as the operator's text; the
// whole URL passes through the locale converter, and a text it cannot
// convert gives an empty URL (which then fails as a transport error).
std::string sessionUrl(const std::string& address, const std::string& path, const wxString& sessionId);
// The page path: the image path with its placeholder replaced by `page`.
std::string imagePath(int page);
// The URL of one page of the session.
std::string pageUrl(const std::string& address, int page, const wxString& sessionId);

}  // namespace scanner
