#pragma once

#include "platform/Http.h"

#include <chrono>
#include <cstddef>
#include <memory>

namespace platform {

struct CurlHttpOptions {
    std::chrono::milliseconds timeout{15000};  // whole transfer, connect included
    std::size_t maxReplyBytes = 8u << 20;      // a longer reply is an error, never cut short
    int maxRedirects = 5;
};

// HTTP over libcurl's multi interface, driven by poll(): no threads, no blocking. Only http
// and https (redirects included), TLS peers and host names verified.
class CurlHttpClient : public HttpClient {
public:
    explicit CurlHttpClient(CurlHttpOptions options = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpRequestId request(HttpRequest request, HttpCallback callback) override;
    bool cancel(HttpRequestId id) override;
    void poll() override;
    [[nodiscard]] std::size_t pendingCount() const override;
    [[nodiscard]] std::size_t inFlightCount() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
