#pragma once
// The promotion client on fake services and a runtime of its own, with the log captured; or, with
// useServer(), on real HTTP against the local devserver.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "privacy/BootUp.h"
#include "platform/CurlHttpClient.h"
#include "platform/FakeServices.h"
#include "privacy/PrivacyPolicy.h"
#include "promo/InterstitialAds.h"
#include "promo/MoreGamesApp.h"
#include "promo/StorageInstalledGames.h"
#include "promo/Tavimo.h"
#include "promo/TavimoExtension.h"
#include "runtime/Context.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "support/DevServer.h"
#include "support/FreshRun.h"

class PromoFixture : public ::testing::Test {
protected:
    static constexpr const char* KEY = "5f0c2a9e7d41b38c6a2e90f14d7b3c58";

    void SetUp() override {
        // The grown-ups' question has tests of its own; here taps act at once.
        services->settings.parentalGate = false;
        sink = rt::addLogSink([this](std::string_view line) { lines.emplace_back(line); });
        runtime.addPollHook([this] { services->poll(); });
        hostAnswers();
    }
    void TearDown() override {
        // Close the client's kept-alive connections first, so the server stops at once.
        if (server) services->http = std::make_unique<platform::FakeHttpClient>();
        server.reset();
        rt::removeLogSink(sink);
    }

    // What the host tells the client in every run here: a boot gate with interest-based ads, and
    // the consent age. A fresh run (testsupport::FreshRun) starts without them.
    void hostAnswers() {
        setGate(true, "ad-7f3e-91");
        Tavimo::state().client.consentAge = [] { return 34; };
    }
    void setGate(bool iba, std::optional<std::string> id) {
        Tavimo::state().client.hostGate = [iba, id] { return std::optional<TavimoHostGate>(TavimoHostGate{iba, id}); };
    }
    void noGate() {
        Tavimo::state().client.hostGate = [] { return std::optional<TavimoHostGate>(); };
    }

    // Real HTTP to a devserver for this test.
    void useServer(const std::vector<std::string>& args = {}) {
        server = std::make_unique<testsupport::DevServer>(args);
        services->http = std::make_unique<platform::CurlHttpClient>();
        services->settings.promoBaseUrl = server->promoUrl();
    }
    // Ticks until n requests of the route are recorded (or 10 s of wall time).
    std::vector<testsupport::DevRequest> awaitRequests(const std::string& route, std::size_t n) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            auto got = server->requests(route);
            if (got.size() >= n) return got;
            networkStep();
        }
        return server->requests(route);
    }
    // Ticks with real time until the HTTP client has nothing pending.
    void settle() {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        runtime.tick();
        while (services->http->pendingCount() > 0 && std::chrono::steady_clock::now() < until) networkStep();
        runtime.tick();
    }
    // One step of a wait on the real network. While a request or a decode is under way only the
    // services are polled and the virtual clock stands still: a tick there would be 33 ms of game
    // time for 2 ms of waiting, and the client's gates, timed in game time, would open before a
    // reply on a loaded machine.
    void networkStep() {
        if (services->http->inFlightCount() == 0 && services->images->pendingCount() == 0) {
            runtime.tick();
            return;
        }
        services->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) runtime.tick();
    }
    void start() {
        root = std::make_shared<rt::DisplayObjectContainer>();
        runtime.stage().addChild(root);
        Tavimo::init(root, KEY);
        Tavimo::initByEvent();
    }
    [[nodiscard]] bool logged(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
    platform::FakeHttpClient& http() { return platform::fakeHttp(*services); }

    rt::Context context;  // first: a fresh run that outlives everything the test makes
    std::unique_ptr<platform::Services> services = platform::makeFakeServices();
    platform::ScopedServices scope{*services};
    rt::Runtime runtime;
    std::unique_ptr<testsupport::DevServer> server;
    std::shared_ptr<rt::DisplayObjectContainer> root;
    std::vector<std::string> lines;
    int sink = 0;
};
