/*
 * Exercises the curl-backed, offline and scripted HTTP clients through their shared callback
 * interface. Starting a request only queues it; its callback is delivered from poll, which the
 * tests call by hand or through a small tracker that counts deliveries per slot. Real transfers go
 * to a loopback server on the same machine, so no outside network is needed. The recurring
 * expectation is that a request answers exactly once, not from inside the call that started it,
 * and not at all once it has been cancelled.
 */
#include "platform/CurlHttpClient.h"
#include "platform/FakeHttpClient.h"
#include "platform/OfflineHttpClient.h"

#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::HttpErrorKind;
using platform::HttpResult;

// Polls until every tracked request has ended, with a generous guard against hanging.
struct Tracker {
    // Both vectors are indexed by slot and grow together. An empty optional means that no answer
    // has arrived yet.
    std::vector<int> calls;
    std::vector<std::optional<HttpResult>> results;

    platform::HttpCallback track(std::size_t slot) {
        if (calls.size() <= slot) {
            calls.resize(slot + 1, 0);
            results.resize(slot + 1);
        }
        // Captures the slot number rather than a reference to the element, because a later track
        // call may reallocate the vectors. It also holds this, so the tracker must stay in place
        // until its requests have ended.
        return [this, slot](const HttpResult& r) {
            ++calls[slot];
            results[slot] = r;
        };
    }

    bool allDone() const {
        // With no slots at all this reports done, and run then makes only its extra rounds.
        for (int c : calls)
            if (c == 0) return false;
        return true;
    }

    void run(platform::HttpClient& client) {
        // Running into the guard does not fail by itself; the caller's check of calls then reveals
        // the missing answer.
        const auto guard = std::chrono::steady_clock::now() + 20s;
        while (!allDone() && std::chrono::steady_clock::now() < guard) {
            client.poll();
            std::this_thread::sleep_for(1ms);
        }
        // A few more rounds: nothing may arrive twice.
        for (int i = 0; i < 20; ++i) {
            client.poll();
            std::this_thread::sleep_for(1ms);
        }
    }
};

// The kind matters only when ok is false, and the body is compared only for successes and status
// errors.
struct Case {
    const char* path;
    bool ok;
    HttpErrorKind kind;
    int status;
    const char* body;
};

TEST(CurlHttpClient, EachRequestEndsInExactlyOneOutcome) {
    testing_support::LoopbackServer server;
    platform::CurlHttpOptions options;
    // The short time-out keeps the /slow case quick. The limit of 1 MiB lies far below the 16 MiB
    // that the two big routes try to send.
    options.timeout = 300ms;
    options.maxReplyBytes = 1u << 20;
    platform::CurlHttpClient client(options);

    // A followed redirect reports the final reply, hence 200 and "hello". Time-outs, oversized
    // replies and the redirect to a file URL carry status 0, even where a status line had already
    // arrived.
    const std::vector<Case> cases = {
        {"/ok", true, {}, 200, "hello"},
        {"/redirect", true, {}, 200, "hello"},
        {"/missing", false, HttpErrorKind::Status, 404, "no such page"},
        {"/slow", false, HttpErrorKind::Timeout, 0, ""},
        {"/big", false, HttpErrorKind::TooLarge, 0, ""},
        {"/big-declared", false, HttpErrorKind::TooLarge, 0, ""},
        {"/redirect-file", false, HttpErrorKind::Network, 0, ""},
    };
    Tracker tracker;
    // Everything is started before the first poll, so the requests overlap and the slow one must
    // not hold up the others. The slot equals the index in the table.
    for (std::size_t i = 0; i < cases.size(); ++i) client.get(server.url(cases[i].path), tracker.track(i));
    // The slot just past the table: with seven cases it is slot 7.
    const std::size_t refused = cases.size();
    client.get("http://127.0.0.1:" + std::to_string(testing_support::LoopbackServer::closedPort()) + "/",
               tracker.track(refused));
    tracker.run(client);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.path);
        // Must be an ASSERT, since the next line dereferences an optional that is empty when
        // nothing arrived.
        ASSERT_EQ(tracker.calls[i], 1);
        const HttpResult& r = *tracker.results[i];
        EXPECT_EQ(r.ok, c.ok) << r.error;
        EXPECT_EQ(r.status, c.status);
        if (!c.ok) {
            EXPECT_EQ(r.errorKind, c.kind) << r.error;
            EXPECT_FALSE(r.error.empty());
        }
        // A status error is a failure that still hands over the server's body, such as the text of
        // the 404 page.
        if (c.ok || c.kind == HttpErrorKind::Status) {
            EXPECT_EQ(r.body, c.body);
        }
        // An oversized reply never hands over a cut-off body.
        if (!c.ok && c.kind == HttpErrorKind::TooLarge) {
            EXPECT_TRUE(r.body.empty());
        }
    }
    ASSERT_EQ(tracker.calls[refused], 1);
    EXPECT_FALSE(tracker.results[refused]->ok);
    EXPECT_EQ(tracker.results[refused]->errorKind, HttpErrorKind::Network);
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST(CurlHttpClient, PostsUrlEncodedForm) {
    testing_support::LoopbackServer server;
    platform::CurlHttpClient client;
    Tracker tracker;
    // The server echoes method, content type and body joined by "|". In the form a space becomes
    // %20 rather than "+", "&" becomes %26 and "=" becomes %3D, so they cannot be taken for
    // separators; "ü" turns into its two UTF-8 bytes, %C3%BC.
    client.postForm(server.url("/echo"), {{"name", "a b&c=d"}, {"ü", "1"}}, tracker.track(0));
    tracker.run(client);
    ASSERT_EQ(tracker.calls[0], 1);
    ASSERT_TRUE(tracker.results[0]->ok) << tracker.results[0]->error;
    EXPECT_EQ(tracker.results[0]->body, "POST|application/x-www-form-urlencoded|name=a%20b%26c%3Dd&%C3%BC=1");
}

TEST(CurlHttpClient, RefusedRequestsAnswerOnPollNotInsideRequest) {
    platform::CurlHttpClient client;
    Tracker tracker;
    client.get("file:///etc/passwd", tracker.track(0));
    client.get("javascript:alert(1)", tracker.track(1));
    // The URL is acceptable here; the line break in the header value is what gets the request
    // refused, as it would start a second header line.
    client.get("http://127.0.0.1/", tracker.track(2), {{"X-Bad", "a\r\nInjected: 1"}});
    // Even a request refused on sight must wait for poll, so callers need not expect their
    // callback to run inside get.
    EXPECT_EQ(tracker.calls, (std::vector<int>{0, 0, 0}));
    tracker.run(client);
    ASSERT_EQ(tracker.calls, (std::vector<int>{1, 1, 1}));
    for (const auto& r : tracker.results) EXPECT_EQ(r->errorKind, HttpErrorKind::BadRequest);
}

TEST(CurlHttpClient, CancelledRequestCallsNothing) {
    testing_support::LoopbackServer server;
    platform::CurlHttpOptions options;
    options.timeout = 200ms;
    platform::CurlHttpClient client(options);
    int calls = 0;
    auto slow = client.get(server.url("/slow"), [&](const HttpResult&) { ++calls; });
    // The scheme is refused at once, but the outcome waits for the next poll, which accounts for
    // the single call counted at the end.
    auto refused = client.get("ftp://x/", [&](const HttpResult&) { ++calls; });
    client.poll();
    EXPECT_TRUE(client.cancel(slow));
    EXPECT_FALSE(client.cancel(refused));  // already delivered by the poll above
    // The id is no longer known after the first cancel, so a second one reports false.
    EXPECT_FALSE(client.cancel(slow));
    Tracker tracker;
    client.get(server.url("/slow"), tracker.track(0));  // outlives the cancelled one's time-out
    tracker.run(client);
    EXPECT_EQ(calls, 1);
}

TEST(CurlHttpClient, CallbackMayCancelAnotherEndedRequest) {
    platform::CurlHttpClient client;
    int secondCalls = 0;
    // Declared before the first request because that callback captures it by reference, while its
    // value is only known after the second get returns.
    platform::HttpRequestId second = 0;
    client.get("ftp://a/", [&](const HttpResult&) { client.cancel(second); });
    second = client.get("ftp://b/", [&](const HttpResult&) { ++secondCalls; });
    // Both requests have already ended when this round starts, and the first callback cancels the
    // second. So poll must check that an entry is still wanted right before calling it.
    client.poll();
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST(OfflineHttpClient, FailsEveryRequestOnNextPoll) {
    platform::OfflineHttpClient client;
    Tracker tracker;
    client.get("http://127.0.0.1/", tracker.track(0));
    client.post("https://example.invalid/", "x", "text/plain", tracker.track(1));
    EXPECT_EQ(tracker.calls, (std::vector<int>{0, 0}));
    client.poll();
    // The second round would show an answer being delivered twice.
    client.poll();
    ASSERT_EQ(tracker.calls, (std::vector<int>{1, 1}));
    EXPECT_EQ(tracker.results[0]->errorKind, HttpErrorKind::Offline);
}

TEST(FakeHttpClient, ScriptsByExactUrlThenLongestPrefix) {
    platform::FakeHttpClient client;
    client.respond("http://s/index.php*", "general");
    client.respond("http://s/index.php?r=auth*", "auth");
    client.respond("http://s/index.php?r=auth&x=1", "exact");
    Tracker tracker;
    client.get("http://s/index.php?r=list", tracker.track(0));
    // Both patterns ending in "*" match this URL and the longer one wins. The next URL matches
    // them too, but its exact entry comes first.
    client.get("http://s/index.php?r=auth&x=2", tracker.track(1));
    client.get("http://s/index.php?r=auth&x=1", tracker.track(2));
    client.get("http://s/other", tracker.track(3));
    client.poll();
    ASSERT_EQ(tracker.calls, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(tracker.results[0]->body, "general");
    EXPECT_EQ(tracker.results[1]->body, "auth");
    EXPECT_EQ(tracker.results[2]->body, "exact");
    // A URL that matches no script gets a 404 by default, and it is still recorded in urls.
    EXPECT_EQ(tracker.results[3]->status, 404);
    EXPECT_EQ(client.urls().size(), 4u);
}

TEST(FakeHttpClient, HeldRequestEndsWhenCompleted) {
    platform::FakeHttpClient client;
    // Unscripted requests now stay pending instead of being answered with the default 404.
    client.holdUnscripted(true);
    Tracker tracker;
    auto id = client.get("http://s/slow", tracker.track(0));
    client.poll();
    EXPECT_EQ(tracker.calls[0], 0);
    HttpResult reply;
    reply.ok = true;
    reply.status = 200;
    reply.body = "late";
    // Only stores the reply: the callback still waits for the next poll, as the unchanged count
    // below shows.
    ASSERT_TRUE(client.complete(id, reply));
    EXPECT_EQ(tracker.calls[0], 0);
    client.poll();
    ASSERT_EQ(tracker.calls[0], 1);
    EXPECT_EQ(tracker.results[0]->body, "late");
}

TEST(Http, UrlCheck) {
    EXPECT_TRUE(platform::isHttpUrl("http://a/"));
    // The scheme is compared without regard to case.
    EXPECT_TRUE(platform::isHttpUrl("HTTPS://a.b/c?d=e"));
    EXPECT_FALSE(platform::isHttpUrl("http://"));
    // The host is empty here, so the three slashes lead straight to a path.
    EXPECT_FALSE(platform::isHttpUrl("http:///etc/passwd"));
    EXPECT_FALSE(platform::isHttpUrl("http://a b/"));
    EXPECT_FALSE(platform::isHttpUrl("gopher://a/"));
    // Starting with "http" is not enough; the whole scheme has to match.
    EXPECT_FALSE(platform::isHttpUrl("httpx://a/"));
}

}  // namespace
