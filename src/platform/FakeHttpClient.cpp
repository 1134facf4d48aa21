/*
 * Answers HTTP requests from scripted results held in memory. request() settles the outcome at
 * once but only parks it in ready_, or parks the bare callback in held_, and poll() later delivers
 * what is ready. complete() moves a held request into ready_, so its callback waits for a poll()
 * too. A script must be set before the request it should answer, because a queued request keeps
 * the result it was given.
 */
#include "platform/FakeHttpClient.h"

namespace platform {

void FakeHttpClient::respond(std::string url, std::string body, int status) {
    HttpResult r;
    if (status >= 400) {
        r = httpFailure(HttpErrorKind::Status, "HTTP status " + std::to_string(status), status);
    } else {
        r.ok = true;
        r.status = status;
    }
    r.body = std::move(body);
    // Scripting the same URL again replaces the earlier reply.
    scripts_[std::move(url)] = std::move(r);
}

void FakeHttpClient::fail(std::string url, HttpErrorKind kind, std::string error) {
    scripts_[std::move(url)] = httpFailure(kind, std::move(error));
}

std::optional<HttpResult> FakeHttpClient::scripted(const std::string& url) const {
    if (auto it = scripts_.find(url); it != scripts_.end()) return it->second;
    const HttpResult* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& [key, result] : scripts_) {
        if (key.empty() || key.back() != '*') continue;
        const std::string_view prefix(key.data(), key.size() - 1);
        // A lone "*" leaves an empty prefix that matches every URL; the !best test lets it be
        // chosen although its length is not above 0.
        if (url.compare(0, prefix.size(), prefix) == 0 && (!best || prefix.size() > bestLength)) {
            best = &result;
            bestLength = prefix.size();
        }
    }
    if (best) return *best;
    return std::nullopt;
}

HttpRequestId FakeHttpClient::request(HttpRequest request, HttpCallback callback) {
    const HttpRequestId id = nextId_++;
    // The lookup must come before the next line moves the request, and its URL, away.
    auto result = scripted(request.url);
    requests_.push_back({id, std::move(request)});
    if (result) {
        ready_.emplace(id, Waiting{std::move(callback), std::move(*result)});
    } else if (holdUnscripted_) {
        held_.emplace(id, std::move(callback));
    } else {
        ready_.emplace(id, Waiting{std::move(callback), httpFailure(HttpErrorKind::Status, "HTTP status 404", 404)});
    }
    return id;
}

bool FakeHttpClient::cancel(HttpRequestId id) { return ready_.erase(id) + held_.erase(id) > 0; }

bool FakeHttpClient::complete(HttpRequestId id, HttpResult result) {
    auto it = held_.find(id);
    if (it == held_.end()) return false;
    ready_.emplace(id, Waiting{std::move(it->second), std::move(result)});
    held_.erase(it);
    return true;
}

void FakeHttpClient::poll() {
    // Callbacks may start or cancel requests and so change ready_, hence the copy of the ids. A
    // request started by a callback waits for the next poll().
    std::vector<HttpRequestId> ids;
    for (const auto& [id, w] : ready_) ids.push_back(id);
    for (HttpRequestId id : ids) {
        auto it = ready_.find(id);
        // An earlier callback of this round cancelled it.
        if (it == ready_.end()) continue;
        Waiting w = std::move(it->second);
        // Erased before the call, so that inside its own callback the request no longer counts as
        // pending and cancelling it returns false.
        ready_.erase(it);
        if (w.callback) w.callback(w.result);
    }
}

std::vector<HttpRequestId> FakeHttpClient::heldIds() const {
    std::vector<HttpRequestId> ids;
    for (const auto& [id, cb] : held_) ids.push_back(id);
    return ids;
}

std::vector<std::string> FakeHttpClient::urls() const {
    std::vector<std::string> out;
    for (const auto& r : requests_) out.push_back(r.request.url);
    return out;
}

}  // namespace platform
