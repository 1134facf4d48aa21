#pragma once
// The browser's outside world for the game's services: fetch for HTTP, the page's storage for
// the store and the caches, a new tab for links.
#include <memory>

#include "platform/Http.h"
#include "platform/Services.h"

namespace backend {

struct FetchHttpOptions {
    int timeoutMs = 15000;                 // whole transfer
    std::size_t maxReplyBytes = 8u << 20;  // a longer reply is an error, never cut short
};

// HTTP through fetch: replies come back between frames and are handed out by poll(), so the
// clients see what they see natively.
class FetchHttpClient : public platform::HttpClient {
public:
    explicit FetchHttpClient(FetchHttpOptions options = {});
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    platform::HttpRequestId request(platform::HttpRequest request, platform::HttpCallback callback) override;
    bool cancel(platform::HttpRequestId id) override;
    void poll() override;
    [[nodiscard]] std::size_t pendingCount() const override;

    // The page's end of a request (called from the page, then delivered by the next poll).
    void finished(platform::HttpRequestId id, platform::HttpResult result);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The one client the page reports to; null when the run is offline.
FetchHttpClient* activeFetchClient();

// The page's services: store records and cached files in the browser's storage (kept for
// the session and told once when the browser refuses them), fetch or offline HTTP, links in a
// new tab (reported only in a headless page), the same simulated or unsupported extensions.
std::unique_ptr<platform::Services> makeWebServices(const platform::PlatformConfig& config);

}  // namespace backend
