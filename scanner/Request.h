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

// How long a request may wait. A transfer that keeps moving is never cut.
struct RequestLimits {
    long connectTimeoutMs = 5000;
    long stallSeconds = 30;  // no byte for this long ends the transfer
};
RequestLimits& requestLimits();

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
    std::string url;
    bool followRedirects = false;
    // POST sends it with its length; PUT sends it chunked, length unknown.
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
