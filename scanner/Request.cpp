#include "scanner/Request.h"

#include "scanner/ScannerGlobals.h"
#include "settings/TextConv.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

ImageBuffer::~ImageBuffer() {
    std::free(data);
}

std::size_t Write_Callback(char* data, std::size_t size, std::size_t count, void* responseText) {
    const std::size_t n = size * count;
    static_cast<std::string*>(responseText)->append(data, n);
    return n;
}

std::size_t Read_Callback(char* destination, std::size_t size, std::size_t count, void* uploadBuffer) {
    auto* upload = static_cast<UploadBuffer*>(uploadBuffer);
    if (upload->remaining == 0) {
        return 0;
    }
    const std::size_t n = std::min(size * count, upload->remaining);
    std::memcpy(destination, upload->data, n);
    upload->data += n;
    upload->remaining -= n;
    return n;
}

int Seek_Callback(void* uploadBuffer, curl_off_t offset, int origin) {
    auto* upload = static_cast<UploadBuffer*>(uploadBuffer);
    if (origin != SEEK_SET || offset < 0 || static_cast<curl_off_t>(upload->length) < offset) {
        return CURL_SEEKFUNC_CANTSEEK;
    }
    const auto from = static_cast<std::size_t>(offset);
    upload->data = upload->start + from;
    upload->remaining = upload->length - from;
    return CURL_SEEKFUNC_OK;
}

std::size_t WriteImage_Callback(char* data, std::size_t size, std::size_t count, void* imageBuffer) {
    auto* image = static_cast<ImageBuffer*>(imageBuffer);
    const std::size_t n = size * count;
    const std::size_t needed = image->size + n + 1;
    if (needed > image->capacity) {
        // Doubled, not grown by each piece: a page of megabytes comes in
        // pieces of kilobytes, and growing by each would copy the page
        // received so far once per piece.
        std::size_t capacity = std::max<std::size_t>(image->capacity, 64 * 1024);
        while (capacity < needed) {
            capacity = capacity > SIZE_MAX / 2 ? needed : capacity * 2;
        }
        auto* grown = static_cast<char*>(std::realloc(image->data, capacity));
        if (grown == nullptr && capacity > needed) {
            // Memory for the page itself may still be there.
            capacity = needed;
            grown = static_cast<char*>(std::realloc(image->data, capacity));
        }
        if (grown == nullptr) {
            std::printf("not enough memory (realloc returned NULL)\n");
            return 0;  // ends the transfer with a write error
        }
        image->data = grown;
        image->capacity = capacity;
    }
    std::memcpy(image->data + image->size, data, n);
    image->size += n;
    image->data[image->size] = '\0';
    return n;
}

std::size_t WriteFile_Callback(char* data, std::size_t size, std::size_t count, void* file) {
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file));
}

namespace {

std::size_t discardBody(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

struct EasyHandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyHandleDeleter>;

struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

void initialiseLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

scanner::WaitIndicator* g_waitIndicator = nullptr;

// Reports a request's wait to the indicator once it is long enough to be
// noticed, and its end if it was reported. A request answered at once,
// every status tick of a scanner that is there, shows nothing: the cursor
// would otherwise flicker with each tick.
class Waiting {
public:
    Waiting() : m_indicator(g_waitIndicator), m_start(std::chrono::steady_clock::now()) {}
    ~Waiting() {
        if (m_shown) m_indicator->end();
    }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

    // The library's progress callback: called while the request waits, at
    // least once a second.
    static int progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        static_cast<Waiting*>(self)->check();
        return 0;  // go on
    }

private:
    void check() {
        if (m_shown || m_indicator == nullptr) return;
        if (std::chrono::steady_clock::now() - m_start >= std::chrono::milliseconds(scanner::kNoticeableWaitMs)) {
            m_shown = true;
            m_indicator->begin();
        }
    }

    scanner::WaitIndicator* m_indicator;
    std::chrono::steady_clock::time_point m_start;
    bool m_shown = false;
};

// Returns the limit in all, zero for none.
long setLimits(CURL* curl, scanner::Kind kind) {
    const scanner::RequestLimits& limits = scanner::requestLimits();
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectMs);
    long totalMs = 0;  // none
    switch (kind) {
    case scanner::Kind::Status:
        totalMs = limits.statusMs;
        break;
    case scanner::Kind::Exchange:
        totalMs = limits.exchangeMs;
        break;
    case scanner::Kind::Lengthy:
        totalMs = limits.lengthyMs;
        break;
    case scanner::Kind::Transfer:
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.transferStallSeconds);
        break;
    }
    if (totalMs > 0) {
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalMs);
    }
    return totalMs;
}

// A scanner may close a connection it kept open just as the next request
// goes out on it. The library sends such a request again on a new
// connection when the close shows while it waits for the answer, but not
// when it shows while the body is still going out. Then nothing of the
// request was taken (a write failed before it went whole, and no answer
// came), so sending it again cannot make it happen twice. A request cut on
// a new connection, or after its answer began, is not sent again: the
// scanner may have taken it.
bool cutOnAKeptConnection(CURL* curl, CURLcode code) {
    if (code != CURLE_SEND_ERROR) return false;
    long newConnections = -1;
    long answerHeadBytes = -1;
    curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &newConnections);
    curl_easy_getinfo(curl, CURLINFO_HEADER_SIZE, &answerHeadBytes);
    return newConnections == 0 && answerHeadBytes == 0;
}

// What is left of the limit in all (`totalMs`, zero for none) after the
// time the last try took: zero when nothing is, -1 when there is no limit.
long leftOfLimit(CURL* curl, long totalMs) {
    if (totalMs == 0) return -1;
    curl_off_t spentUs = 0;
    curl_easy_getinfo(curl, CURLINFO_TOTAL_TIME_T, &spentUs);
    return std::max<long>(0, totalMs - static_cast<long>(spentUs / 1000));
}

// Connections stay open between requests to the same scanner: each request
// still makes and cleans up its own easy handle, and the shared cache hands
// it the connection an earlier request left open, instead of a new one per
// page.
class SharedConnections {
public:
    SharedConnections() : m_share(makeShare(this)) {}
    ~SharedConnections() { curl_share_cleanup(m_share); }
    SharedConnections(const SharedConnections&) = delete;
    SharedConnections& operator=(const SharedConnections&) = delete;

    CURLSH* handle() const { return m_share; }

    // Closes the connections kept open. A scanner that serves one
    // connection at a time would not take a new one while an idle kept one
    // holds it.
    void closeKept() {
        // Refused while a request uses the cache; none does between two.
        if (m_share == nullptr || curl_share_cleanup(m_share) != CURLSHE_OK) return;
        m_share = makeShare(this);
    }

private:
    static CURLSH* makeShare(SharedConnections* self) {
        CURLSH* share = curl_share_init();
        if (share == nullptr) return nullptr;
        curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &SharedConnections::lock);
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &SharedConnections::unlock);
        curl_share_setopt(share, CURLSHOPT_USERDATA, self);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        return share;
    }
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
        static_cast<SharedConnections*>(self)->m_locks[data].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* self) {
        static_cast<SharedConnections*>(self)->m_locks[data].unlock();
    }

    CURLSH* m_share;
    std::mutex m_locks[CURL_LOCK_DATA_LAST];
};

SharedConnections& sharedConnections() {
    static SharedConnections shared;
    return shared;
}

}  // namespace

namespace scanner {

RequestLimits& requestLimits() {
    static RequestLimits limits;
    return limits;
}

void setWaitIndicator(WaitIndicator* indicator) {
    g_waitIndicator = indicator;
}

WaitIndicator* waitIndicator() {
    return g_waitIndicator;
}

Response perform(const Request& request) {
    initialiseLibraryOnce();
    Response response;
    EasyHandle handle(curl_easy_init());
    if (!handle) {
        response.code = CURLE_FAILED_INIT;
        return response;
    }
    CURL* curl = handle.get();
    const bool intoFileOrMemory = request.sink == Sink::File || request.sink == Sink::Memory;

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    if (!request.mayRepeat()) {
        // Only a reused connection makes the library send a request again,
        // so one that must reach the scanner once goes out on a new one.
        sharedConnections().closeKept();
        curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    }
    curl_easy_setopt(curl, CURLOPT_SHARE, sharedConnections().handle());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const long totalMs = setLimits(curl, intoFileOrMemory ? Kind::Transfer : request.kind);
    if (request.followRedirects) {
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    }

    UploadBuffer upload(request.body.data(), request.body.size());
    // An empty "Expect:" keeps the library from asking for "100 Continue"
    // and waiting a second for it before the body: many small embedded
    // servers never send one.
    HeaderList noExpect;
    if (request.method == Method::Post || request.method == Method::Put) {
        noExpect.reset(curl_slist_append(nullptr, "Expect:"));
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, noExpect.get());
        // The body, which starts again when the library sends the request
        // once more on a new connection.
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, Read_Callback);
        curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
        curl_easy_setopt(curl, CURLOPT_SEEKFUNCTION, Seek_Callback);
        curl_easy_setopt(curl, CURLOPT_SEEKDATA, &upload);
    }
    switch (request.method) {
    case Method::Get:
        break;
    case Method::Post:
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
        break;
    case Method::Put:
        // No size is announced, so the body goes out chunked.
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        break;
    case Method::Delete:
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    }

    switch (request.sink) {
    case Sink::Text:
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Write_Callback);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
        break;
    case Sink::Discard:
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discardBody);
        break;
    case Sink::Memory:
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteImage_Callback);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, request.memory);
        break;
    case Sink::File:
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteFile_Callback);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, request.file);
        break;
    }

    {
        Waiting waiting;
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Waiting::progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &waiting);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        response.code = curl_easy_perform(curl);
        const long leftMs = leftOfLimit(curl, totalMs);
        if (cutOnAKeptConnection(curl, response.code) && leftMs != 0) {
            // Once more, whole, on a new connection, within the same limit.
            if (leftMs > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, leftMs);
            curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
            upload = UploadBuffer(request.body.data(), request.body.size());
            response.code = curl_easy_perform(curl);
        }
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    long headBytes = 0;
    curl_off_t bodyBytes = 0;
    curl_easy_getinfo(curl, CURLINFO_REQUEST_SIZE, &headBytes);
    curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &bodyBytes);
    response.sent = headBytes > 0 && static_cast<std::size_t>(bodyBytes) >= request.body.size();
    const char* contentType = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType != nullptr) {
        response.contentType = contentType;
    }
    return response;
}

std::string scannerUrl(const std::string& address, const std::string& path) {
    return s_httpscheme + address + path;
}

std::string sessionUrl(const std::string& address, const std::string& path, const wxString& sessionId) {
    const std::string base = scannerUrl(address, path);
    const wxString wide = fromLocale(base);
    if (wide.empty()) {
        return std::string();
    }
    return toLocale(wide + sessionId);
}

std::string imagePath(int page) {
    static const std::string placeholder = "##imagecount##";
    std::string path = s_imageurl;
    path.replace(path.find(placeholder), placeholder.size(), std::to_string(page));
    return path;
}

std::string pageUrl(const std::string& address, int page, const wxString& sessionId) {
    return sessionUrl(address, imagePath(page), sessionId);
}

}  // namespace scanner
