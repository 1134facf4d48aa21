#pragma once
// The local stand-in for the consent server and the promotion service: one HTTP server that
// answers both, records every request and fails on demand.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <memory>
#include <thread>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

enum class FaultKind { Slow, ServerError, Close, Malformed, Oversized };

// "slow", "500", "close", "malformed", "oversized".
std::optional<FaultKind> faultKindFromName(const std::string& name);
std::string faultKindName(FaultKind kind);

// A fault armed on a route: the route's name ("consent.php", "getAuth/index",
// "images/uploads/icon_bunny-garden.png"), a prefix ending in "*", or "*" for every route.
struct Fault {
    std::string route;
    FaultKind kind = FaultKind::ServerError;
    int delayMs = 20000;                       // slow: longer than the clients' time-outs
    std::size_t bytes = std::size_t{9} << 20;  // oversized: past the clients' 8 MiB cap
    int times = 0;                             // how many requests it hits; 0 every one
};

// "ROUTE=KIND", "ROUTE=KIND:N" (N is the delay in ms for slow, the size in bytes for oversized).
std::optional<Fault> parseFaultRule(const std::string& rule);

struct Options {
    std::string host = "127.0.0.1";
    int port = 47100;
    std::string scenario = "first-start";
    std::string customDescription;  // served as the scenario "custom"
    std::string gameKey = "5f0c2a9e7d41b38c6a2e90f14d7b3c58";
    std::string recordFile;  // one JSON object per request and line, when set
    bool cookieBar = true;
    int bannerVersion = 2;
    int bannerAlign = 0;
    int moreGames = -1;  // games in the lists; -1 all
    std::vector<Fault> faults;
    bool quiet = false;  // no line per request on stderr
    // A connection that has not sent a whole request this long after it opened (or after its
    // last reply) is closed, so clients that drip bytes cannot hold the workers.
    int clientTimeoutMs = 5000;
    // The record keeps the newest requests only, at most this many and this many bytes of them.
    std::size_t recordLimit = 2000;
    std::size_t recordBytesLimit = std::size_t{64} << 20;
    std::string pageDir;  // the browser build's page, served under /play/ when set
};

// The popup description scenarios, in the order they are listed.
const std::vector<std::string>& scenarioNames();

struct RecordedRequest {
    long seq = 0;
    std::string method;
    std::string target;  // exactly as received: path and query
    std::string path;
    std::string query;  // the text after "?", as received
    bool hasQuery = false;
    std::vector<std::pair<std::string, std::string>> params;  // query pairs in received order, not decoded
    std::string body;
    std::string contentType;
    std::string route;
};

nlohmann::json toJson(const RecordedRequest& r);

class DevServer {
public:
    explicit DevServer(Options options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Binds the listening socket; with port 0 the system picks a free port.
    bool bind(std::string& error);
    [[nodiscard]] int port() const { return port_; }
    // Serves until stop().
    void run();
    void stop();

private:
    struct Reply {
        int status = 200;
        std::string contentType = "application/json";
        std::string body;
    };
    struct Settings {
        std::string scenario;
        bool cookieBar = true;
        int bannerVersion = 2;
        int bannerAlign = 0;
        int moreGames = -1;
        std::string customDescription;
    };

    void handle(const httplib::Request& req, httplib::Response& res);
    Reply control(const std::string& path, const std::vector<std::pair<std::string, std::string>>& params,
                  const std::string& body);
    Reply serve(const RecordedRequest& r, const std::string& host, const std::string& mount);
    Reply consent(const RecordedRequest& r, const std::string& base);
    Reply promotion(const RecordedRequest& r, const std::string& base);
    std::optional<Fault> takeFault(const std::string& route);
    // Sleeps up to ms; false when the server stops first.
    bool sleepFor(int ms);

    class Workers;
    // Adds to the record, dropping the oldest past its bounds; under mutex_.
    void keep(const RecordedRequest& r);

    Options options_;
    httplib::Server server_;
    int port_ = 0;

    std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    Settings settings_;
    std::vector<Fault> faults_;
    std::deque<RecordedRequest> record_;
    std::size_t recordBytes_ = 0;
    long dropped_ = 0;  // requests left out of the record to keep it bounded
    std::ofstream recordFile_;
    long nextSeq_ = 1;
    std::map<std::string, int> masterIds_;
    int campaignRotation_ = 0;
    int interstitialRotation_ = 0;
    std::map<std::string, Reply> pictures_;  // drawn once, by id
};

}  // namespace devserver
