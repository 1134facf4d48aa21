#pragma once

#include "platform/Http.h"

#include <map>

namespace platform {

// No network (--offline): every request fails with HttpErrorKind::Offline on the next poll.
class OfflineHttpClient : public HttpClient {
public:
    HttpRequestId request(HttpRequest request, HttpCallback callback) override;
    bool cancel(HttpRequestId id) override;
    void poll() override;
    [[nodiscard]] std::size_t pendingCount() const override { return waiting_.size(); }
    // Every request has failed already; only its callback waits for the next poll.
    [[nodiscard]] std::size_t inFlightCount() const override { return 0; }

private:
    HttpRequestId nextId_ = 1;
    std::map<HttpRequestId, HttpCallback> waiting_;
};

}  // namespace platform
