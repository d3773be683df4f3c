// The one request layer every scanner operation goes through: one easy
// handle per request, released on every outcome, the body callbacks, and
// the time limits that keep a silent scanner from holding the window.
#pragma once

#include <curl/curl.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdio>
#include <string>

// The cursor over a request body that Read_Callback consumes.
struct UploadBuffer {
    const char* data = nullptr;
    std::size_t remaining = 0;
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
std::size_t WriteImage_Callback(char* data, std::size_t size, std::size_t count, void* imageBuffer);
std::size_t WriteFile_Callback(char* data, std::size_t size, std::size_t count, void* file);

namespace scanner {

// What a request is for, which decides how long it may hold the window.
enum class Kind {
    // A few hundred bytes of JSON or nothing: the scanner and scan status,
    // the session, the configuration, starting and stopping a scan, page
    // deletion. Limited in all, so that a scanner that has stopped
    // answering gives the window back.
    Exchange,
    // Ending the session: the operator is done with it whatever the scanner
    // says, and a scanner that does not hear of it ends the session on its
    // own once it is no longer kept alive. Limited more tightly still.
    Leaving,
    // A page, a picture or the scanner's log: as large as the scan, on
    // whatever network the scanner is on. Only a transfer that stops
    // moving is given up, so a slow one is never cut.
    Transfer,
};

// How long a request may wait. Tests shorten them.
struct RequestLimits {
    // Every request: a scanner on the local network connects in
    // milliseconds, and one that has not in 2 s is not there.
    long connectMs = 2000;
    // An exchange in all, connection included: above the 2.5 s a very slow
    // scanner takes to answer its status, and short enough that a silent
    // one holds the window for one such wait at a time.
    long exchangeMs = 3000;
    // Leaving, in all: ending the session, and every request while the
    // window closes, so that both are done within seconds of the
    // operator's asking even behind a status read that is given up.
    long leavingMs = 1000;
    // A transfer: no byte for this long ends it.
    long transferStallSeconds = 30;
};
RequestLimits& requestLimits();

// While it lives, every request is a leaving one: the window is closing.
class LeavingRequests {
public:
    LeavingRequests();
    ~LeavingRequests();
    LeavingRequests(const LeavingRequests&) = delete;
    LeavingRequests& operator=(const LeavingRequests&) = delete;

private:
    bool m_outer;
};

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
};

struct Response {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;         // Sink::Text only
    std::string contentType;  // empty when the answer named none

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

}  // namespace scanner
