#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class HttpMethod { Get, Post };

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;
using FormFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpHeaders headers;
    std::string body;
};

enum class HttpErrorKind {
    Offline,     // no network by configuration
    BadRequest,  // not an http/https URL, or a header that cannot be sent
    Network,     // resolve, connect, TLS or transfer failure
    Timeout,
    TooLarge,  // the reply passed the size cap
    Status,    // the server answered with status >= 400
};

// The end of one request: a reply, or an error.
struct HttpResult {
    bool ok = false;
    int status = 0;    // HTTP status when the server answered, else 0
    std::string body;  // reply bytes (also for a Status error)
    HttpErrorKind errorKind = HttpErrorKind::Network;
    std::string error;  // readable reason when !ok

    [[nodiscard]] std::string_view text() const { return body; }
    [[nodiscard]] std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
    }
};

using HttpRequestId = std::uint64_t;
using HttpCallback = std::function<void(const HttpResult&)>;

// Asynchronous HTTP. Every request ends in exactly one callback, always from poll() (never
// from inside request()), unless it is cancelled first; a cancelled request calls nothing.
// Callbacks may start or cancel requests.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    virtual HttpRequestId request(HttpRequest request, HttpCallback callback) = 0;
    // True when the request was still running; its callback will not be called.
    virtual bool cancel(HttpRequestId id) = 0;
    // Advances transfers and delivers what ended; the runtime calls it once per tick.
    virtual void poll() = 0;
    // Requests whose callback has not been called yet.
    [[nodiscard]] virtual std::size_t pendingCount() const = 0;
    // Requests still waiting for a server: a virtual clock must not outrun them.
    [[nodiscard]] virtual std::size_t inFlightCount() const { return pendingCount(); }

    HttpRequestId get(std::string url, HttpCallback callback, HttpHeaders headers = {});
    HttpRequestId post(std::string url, std::string body, std::string contentType, HttpCallback callback,
                       HttpHeaders headers = {});
    // POST of application/x-www-form-urlencoded fields.
    HttpRequestId postForm(std::string url, const FormFields& fields, HttpCallback callback, HttpHeaders headers = {});
};

// Percent-encodes everything but unreserved characters (A-Z a-z 0-9 - . _ ~).
[[nodiscard]] std::string urlEncode(std::string_view text);
// "a=1&b=x%20y": fields in order, names and values url-encoded.
[[nodiscard]] std::string formEncode(const FormFields& fields);
// True for http:// and https:// URLs (scheme case-insensitive) with a host part and no
// spaces or control characters.
[[nodiscard]] bool isHttpUrl(std::string_view url);

HttpResult httpFailure(HttpErrorKind kind, std::string error, int status = 0);

}  // namespace platform
