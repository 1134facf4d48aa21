#pragma once

#include "platform/Http.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Scripted HTTP for tests. Replies are looked up by URL: an exact script first, then the
// longest script whose key ends in '*' and is a prefix of the URL. A request with no
// script fails with status 404, or, after holdUnscripted(true), waits until the test
// completes it. Every request is recorded.
class FakeHttpClient : public HttpClient {
public:
    struct Recorded {
        HttpRequestId id;
        HttpRequest request;
    };

    HttpRequestId request(HttpRequest request, HttpCallback callback) override;
    bool cancel(HttpRequestId id) override;
    void poll() override;
    [[nodiscard]] std::size_t pendingCount() const override { return ready_.size() + held_.size(); }
    // Scripted replies are there at once; only held requests wait for their server.
    [[nodiscard]] std::size_t inFlightCount() const override { return held_.size(); }

    // Scripts a reply for every later request to the URL (or URL prefix ending in '*').
    void respond(std::string url, std::string body, int status = 200);
    void fail(std::string url, HttpErrorKind kind, std::string error = "scripted failure");
    // Requests with no script wait for complete() instead of failing (a slow server).
    void holdUnscripted(bool hold) { holdUnscripted_ = hold; }
    // Ends a held request with the reply; false when it is not held.
    bool complete(HttpRequestId id, HttpResult result);

    [[nodiscard]] const std::vector<Recorded>& requests() const { return requests_; }
    [[nodiscard]] std::vector<HttpRequestId> heldIds() const;
    // URLs requested so far, in order.
    [[nodiscard]] std::vector<std::string> urls() const;
    void clearRecord() { requests_.clear(); }

private:
    struct Waiting {
        HttpCallback callback;
        HttpResult result;
    };
    [[nodiscard]] std::optional<HttpResult> scripted(const std::string& url) const;

    HttpRequestId nextId_ = 1;
    std::map<std::string, HttpResult> scripts_;
    std::map<HttpRequestId, Waiting> ready_;
    std::map<HttpRequestId, HttpCallback> held_;
    std::vector<Recorded> requests_;
    bool holdUnscripted_ = false;
};

}  // namespace platform
