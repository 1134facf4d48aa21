/*
 * Holds callbacks until poll, which answers them with one shared failure.
 */
#include "platform/OfflineHttpClient.h"

#include <vector>

namespace platform {

HttpRequestId OfflineHttpClient::request(HttpRequest, HttpCallback callback) {
    const HttpRequestId id = nextId_++;
    waiting_.emplace(id, std::move(callback));
    return id;
}

bool OfflineHttpClient::cancel(HttpRequestId id) { return waiting_.erase(id) > 0; }

void OfflineHttpClient::poll() {
    // A callback may cancel or add requests, so the ids are copied first: cancelled ones are
    // skipped and new ones wait for the next poll.
    std::vector<HttpRequestId> ids;
    for (const auto& [id, cb] : waiting_) ids.push_back(id);
    const HttpResult offline = httpFailure(HttpErrorKind::Offline, "offline");
    for (HttpRequestId id : ids) {
        auto it = waiting_.find(id);
        if (it == waiting_.end()) continue;
        HttpCallback cb = std::move(it->second);
        waiting_.erase(it);
        if (cb) cb(offline);
    }
}

}  // namespace platform
