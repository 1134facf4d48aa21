/*
 * Answers a test's HTTP requests as a consent service and a promotion service, and lets the test
 * steer the answers while it runs. One handler sends control paths straight to the state they
 * change; for other requests it works out a route, records the request, looks for a planned fault
 * and builds the reply. Settings, faults, the record and the counters are shared between worker
 * threads under one mutex. The worker queue has its own mutex and cuts off connections that take
 * too long to deliver a request. bind() has to succeed before run(), which serves until stop().
 */
#include "DevServer.h"

#include "Catalogue.h"
#include "Data.h"
#include "Pictures.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace devserver {

using nlohmann::json;
using Params = std::vector<std::pair<std::string, std::string>>;

namespace {

const std::string kJson = "application/json";
// More than the slow clients a test keeps waiting at once, so a control request finds one free.
constexpr std::size_t kWorkers = 128;
const std::string kText = "text/plain; charset=utf-8";
const std::string kHtml = "text/html; charset=utf-8";

// Compact output on one line, which the record file's one object a line relies on. Bytes that are
// not valid UTF-8 are replaced instead of making dump() throw, since a request may carry any
// bytes.
std::string dumpJson(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Null means the key is absent, which callers tell apart from an empty value. The pointer goes
// into params and lives no longer than it does; of repeated keys the first wins.
const std::string* param(const Params& params, const std::string& key) {
    for (const auto& [k, v] : params) {
        if (k == key) return &v;
    }
    return nullptr;
}

// Query pairs as sent: split at "&", then at the first "="; nothing is decoded.
Params splitPairs(const std::string& text) {
    // "a=1&&b&c=x=y" gives (a, 1), (b, empty) and (c, x=y): empty parts are dropped and only the
    // first "=" splits. Order and repeated keys are kept, because inOrder() judges both.
    Params out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(start, end - start);
        if (!part.empty()) {
            std::size_t eq = part.find('=');
            if (eq == std::string::npos) {
                out.emplace_back(part, "");
            } else {
                out.emplace_back(part.substr(0, eq), part.substr(eq + 1));
            }
        }
        start = end + 1;
    }
    return out;
}

// "a%20b+c" becomes "a b c". A "%" without two hex digits after it is kept as it stands, so "100%"
// and "%zz" come through unchanged.
std::string percentDecode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Splitting comes before decoding, so that an encoded "%26" or "%3D" inside a value becomes a
// plain character and not a separator.
Params decodedPairs(const std::string& text) {
    Params out = splitPairs(text);
    for (auto& [k, v] : out) {
        k = percentDecode(k);
        v = percentDecode(v);
    }
    return out;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Empty entries are left out: "a,,b," gives a and b.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The whole text has to be a number: "12x" and "" give nothing, "-1" is accepted. The limit of a
// million either way keeps the cast to int in range and also refuses the end values strtol gives
// on overflow.
std::optional<int> toInt(const std::string& text) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < -1000000 || v > 1000000) return std::nullopt;
    return static_cast<int>(v);
}

std::string scenarioFile(const std::string& name) { return "consent/" + name + ".txt"; }

// Shuts down the connection a request came in on, so that the client gets no reply at all.
// The library does not hand out the socket, so it is found by its two addresses.
void closeConnection(const httplib::Request& req) {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        int fd = std::atoi(entry->d_name);
        // Skips the standard streams, and with them "." and "..", which atoi turns into 0.
        if (fd <= 2) continue;
        sockaddr_storage peer{}, local{};
        socklen_t peerLen = sizeof peer, localLen = sizeof local;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
        auto portOf = [](const sockaddr_storage& a) {
            if (a.ss_family == AF_INET)
                return static_cast<int>(ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port));
            if (a.ss_family == AF_INET6)
                return static_cast<int>(ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port));
            return -1;
        };
        // The client's port together with the server's port picks out this request's connection
        // among the open ones.
        if (portOf(peer) == req.remote_port && portOf(local) == req.local_port) {
            ::shutdown(fd, SHUT_RDWR);
            break;
        }
    }
    closedir(dir);
}

// Report routes and the keys each must carry, in the order the client sends them.
const std::map<std::string, std::vector<std::vector<std::string>>>& reportKeys() {
    // The inner lists are alternatives. Only sendData/impression has two: one with id_campaigns,
    // the other with id_campaign and game_id.
    static const std::map<std::string, std::vector<std::vector<std::string>>> keys = {
        {"sendData/moreappsClick", {{"id_campaign", "game_id", "master_id", "device_id"}}},
        {"sendData/moreappsImpression", {{"id_campaigns", "master_id", "device_id"}}},
        {"sendData/interstitialClick",
         {{"id_campaign", "master_id", "interstitial_creative_id", "game_id", "key", "device_id"}}},
        {"sendData/interstitialImpression",
         {{"id_campaign", "master_id", "interstitial_creative_id", "game_id", "key", "device_id", "age"}}},
        {"sendData/impression",
         {{"id_campaigns", "master_id", "device_id"}, {"id_campaign", "master_id", "device_id", "game_id"}}},
        {"sendData/click", {{"id_game", "device_id", "creative_id", "master_id"}}},
        {"sendData/packageRemove", {{"package_id"}}},
    };
    return keys;
}

// Looks only at the names that occur in keys, so extra parameters do no harm. For keys a, b the
// request a, x, b passes, while b, a and a, b, a fail: order counts, and a repeated key makes the
// list too long.
bool inOrder(const Params& params, const std::vector<std::string>& keys) {
    std::vector<std::string> names;
    for (const auto& p : params) {
        if (std::find(keys.begin(), keys.end(), p.first) != keys.end()) names.push_back(p.first);
    }
    return names == keys;
}

std::string storePage(const PromoGame& g) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + g.title + "</title></head><body><h1>" +
           g.title +
           "</h1><p>This is where the store page of this game would open. The development server stands in for "
           "the store, so nothing is installed.</p></body></html>";
}

std::string helpPage(const std::string& scenario) {
    std::string s =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>purrwick-devserver</title></head><body>"
        "<h1>purrwick-devserver</h1><p>Scenario: <b>" +
        scenario +
        "</b></p><ul>"
        "<li>consent: /consent/consent.php, /consent/privacy.mobile.html, /consent/cookie.privacy.php</li>"
        "<li>promotion: /promo/index.php?r=..., /promo/images/uploads/ID</li>"
        "<li>control: /control/status, /control/requests, /control/requests/clear, /control/scenario?name=, "
        "/control/description (POST the text), /control/fault?route=&amp;kind=, /control/faults, "
        "/control/faults/clear, /control/cookie?ans=, "
        "/control/promo?banner_version=&amp;banner_align=&amp;more_games=, /control/reset</li>"
        "<li>faults on any route: /fault/slow, /fault/500, /fault/close, /fault/malformed, /fault/oversized</li>"
        "</ul></body></html>";
    return s;
}

}  // namespace

// These names are what the control route, the fault rules and the /fault/ paths accept.
// faultKindName() is the inverse, so a new kind needs an entry in both.
std::optional<FaultKind> faultKindFromName(const std::string& name) {
    if (name == "slow") return FaultKind::Slow;
    if (name == "500") return FaultKind::ServerError;
    if (name == "close") return FaultKind::Close;
    if (name == "malformed") return FaultKind::Malformed;
    if (name == "oversized") return FaultKind::Oversized;
    return std::nullopt;
}

std::string faultKindName(FaultKind kind) {
    switch (kind) {
    case FaultKind::Slow: return "slow";
    case FaultKind::ServerError: return "500";
    case FaultKind::Close: return "close";
    case FaultKind::Malformed: return "malformed";
    case FaultKind::Oversized: return "oversized";
    }
    return "";
}

// Reads ROUTE=KIND or ROUTE=KIND:AMOUNT. "getAuth/index=slow:500" gives the route getAuth/index,
// the kind slow and a delay of 500 ms. The split is at the last "=", so a route may contain one
// itself. An empty route, an unknown kind or a bad amount gives nothing.
std::optional<Fault> parseFaultRule(const std::string& rule) {
    std::size_t eq = rule.rfind('=');
    if (eq == std::string::npos || eq == 0) return std::nullopt;
    Fault f;
    f.route = rule.substr(0, eq);
    std::string kind = rule.substr(eq + 1);
    std::optional<long long> amount;
    if (std::size_t colon = kind.find(':'); colon != std::string::npos) {
        char* end = nullptr;
        std::string n = kind.substr(colon + 1);
        long long v = std::strtoll(n.c_str(), &end, 10);
        if (n.empty() || *end != '\0' || v < 0) return std::nullopt;
        amount = v;
        kind = kind.substr(0, colon);
    }
    auto k = faultKindFromName(kind);
    if (!k) return std::nullopt;
    f.kind = *k;
    // The amount is milliseconds for slow and bytes for oversized; the other kinds ignore it. The
    // cap of 600000 ms is ten minutes and keeps the cast within int.
    if (amount && f.kind == FaultKind::Slow) f.delayMs = static_cast<int>(std::min<long long>(*amount, 600000));
    if (amount && f.kind == FaultKind::Oversized) {
        // 256 << 20 is 268435456 bytes, so an oversized reply asked for by a rule stops at 256
        // MiB.
        f.bytes = static_cast<std::size_t>(std::min<long long>(*amount, 256ll << 20));
    }
    return f;
}

// "custom" is not in the list, so the scenario control route refuses it; posting a description is
// what switches to it.
const std::vector<std::string>& scenarioNames() {
    static const std::vector<std::string> names = {"first-start", "returning", "refuses-ads", "under-age", "defaults"};
    return names;
}

json toJson(const RecordedRequest& r) {
    json params = json::array();
    // Pairs in an array, not an object, so that the order sent and repeated keys survive.
    for (const auto& [k, v] : r.params) params.push_back(json::array({k, v}));
    return {{"seq", r.seq},     {"method", r.method}, {"target", r.target},
            {"path", r.path},   {"query", r.query},   {"has_query", r.hasQuery},
            {"params", params}, {"body", r.body},     {"content_type", r.contentType},
            {"route", r.route}};
}

// The server's workers: more threads than the clients a test makes wait at once, and a watch
// that closes a connection still short of a whole request when its time is up, so clients that
// drip their bytes cannot hold the workers and the control routes stay free. A connection's
// socket is found when it is handed over: the one connected socket on our port no job holds.
class DevServer::Workers : public httplib::TaskQueue {
public:
    // The threads start in the body, when the mutex, the conditions and the lists they use have
    // all been built.
    Workers(std::size_t threads, std::chrono::milliseconds timeout, int port) : timeout_(timeout), port_(port) {
        for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
        watch_ = std::thread([this] { watch(); });
    }
    // shutdown() has to run first: destroying a std::thread that was not joined ends the process.
    ~Workers() override = default;

    void enqueue(std::function<void()> fn) override {
        // The lock covers the search for the socket as well, because that search compares against
        // the sockets in jobs_.
        std::lock_guard lock(mutex_);
        auto job = std::make_shared<Job>();
        job->fd = acceptedSocket();
        // The clock starts at the handover, so time spent waiting in the queue counts towards the
        // time limit too.
        job->since = std::chrono::steady_clock::now();
        job->fn = std::move(fn);
        queued_.push_back(job);
        jobs_.push_back(job);
        wake_.notify_one();
    }

    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        // The workers are joined before the watch is told to stop. They still finish the queued
        // jobs, and the watch must be there to cut off a silent client, or a join could wait on
        // it.
        for (auto& t : threads_) t.join();
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        tick_.notify_all();
        watch_.join();
    }

    // The handler's work on the current connection: never cut short, and its time starts again
    // after the reply.
    static void answering(bool on) {
        // Null on a thread that is not running a job; there is nothing to mark then.
        if (!current_) return;
        std::lock_guard lock(current_->owner->mutex_);
        current_->answering = on;
        // Set on both calls, so a connection that stays open has the full time limit for its next
        // request, counted from the handler's end.
        current_->since = std::chrono::steady_clock::now();
    }

private:
    struct Job {
        // -1 when the socket could not be told apart; the watch then leaves this job alone.
        int fd = -1;
        std::chrono::steady_clock::time_point since;
        bool answering = false;
        bool shut = false;
        std::function<void()> fn;
        // Set when a worker takes the job. It lets the static answering() find the mutex that
        // guards the job.
        Workers* owner = nullptr;
    };

    void work() {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
                // An empty queue after the wait means the server is stopping. With jobs still
                // queued a worker goes on, so none is dropped at shutdown.
                if (queued_.empty()) return;
                job = queued_.front();
                queued_.pop_front();
                job->owner = this;
            }
            // A plain pointer is enough, as the shared pointer above keeps the job alive until the
            // pass ends. The job runs without the lock, so other workers and the watch can go on.
            current_ = job.get();
            job->fn();
            current_ = nullptr;
            // Taken again only for the removal. Once the job is gone from jobs_, a later
            // connection that gets the same descriptor number can be recognised as new.
            std::lock_guard lock(mutex_);
            jobs_.erase(std::find(jobs_.begin(), jobs_.end(), job));
        }
    }

    void watch() {
        // Checks four times per time limit, but no more often than every 10 ms. With a limit of
        // 2000 ms the look comes every 500 ms, so a stalled connection is cut between about 2000
        // and 2500 ms.
        const auto step = std::max(std::chrono::milliseconds(10), timeout_ / 4);
        std::unique_lock lock(mutex_);
        while (!stopped_) {
            // The wait gives up the mutex while it sleeps, so connections can be queued and
            // finished between looks.
            tick_.wait_for(lock, step, [this] { return stopped_; });
            const auto now = std::chrono::steady_clock::now();
            for (auto& job : jobs_) {
                if (job->fd < 0 || job->answering || job->shut || now - job->since < timeout_) continue;
                ::shutdown(job->fd, SHUT_RDWR);
                // Keeps the next look from shutting the same socket again. The job itself stays
                // listed: the shutdown wakes the worker blocked on the socket, and that worker
                // ends the job and removes it.
                job->shut = true;
            }
        }
    }

    // The socket accept() just returned; -1 (no time-out) when it cannot be told apart.
    int acceptedSocket() const {
        // The caller holds mutex_, as jobs_ is read below.
        DIR* dir = ::opendir("/proc/self/fd");
        if (!dir) return -1;
        int found = -1, candidates = 0;
        while (dirent* e = ::readdir(dir)) {
            if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
            const int fd = std::atoi(e->d_name);
            // Reading the folder opens a descriptor of its own, which shows up in the listing.
            if (fd == ::dirfd(dir)) continue;
            struct stat st {};
            if (::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
            sockaddr_storage local{}, peer{};
            socklen_t localLen = sizeof local, peerLen = sizeof peer;
            if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
            // The listening socket has the same local port but no peer, so this call fails for it
            // and it is passed over.
            if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
            int port = -1;
            if (local.ss_family == AF_INET) port = ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port);
            if (local.ss_family == AF_INET6) port = ntohs(reinterpret_cast<sockaddr_in6*>(&local)->sin6_port);
            if (port != port_) continue;
            if (std::any_of(jobs_.begin(), jobs_.end(), [fd](const auto& j) { return j->fd == fd; })) continue;
            found = fd;
            ++candidates;
        }
        ::closedir(dir);
        // With two unclaimed sockets a guess could cut off the wrong client, so neither gets a
        // time limit.
        return candidates == 1 ? found : -1;
    }

    const std::chrono::milliseconds timeout_;
    const int port_;
    std::mutex mutex_;
    std::condition_variable wake_, tick_;
    bool stopping_ = false, stopped_ = false;
    std::deque<std::shared_ptr<Job>> queued_;
    std::vector<std::shared_ptr<Job>> jobs_;  // queued or running
    std::vector<std::thread> threads_;
    std::thread watch_;
    // One per thread, so that each worker's handler marks the job that this worker is running.
    static thread_local Job* current_;
};

thread_local DevServer::Workers::Job* DevServer::Workers::current_ = nullptr;

DevServer::DevServer(Options options) : options_(std::move(options)) {
    // settings_ is the working copy the control routes change; options_ keeps the start values
    // that the reset route goes back to. The values are matched by position, so their order must
    // follow the members of the struct.
    settings_ = {options_.scenario,    options_.cookieBar, options_.bannerVersion,
                 options_.bannerAlign, options_.moreGames, options_.customDescription};
    faults_ = options_.faults;
    if (!options_.recordFile.empty()) recordFile_.open(options_.recordFile, std::ios::out | std::ios::trunc);
    // 1 << 20 is 1 MiB, the largest request body accepted, posted descriptions included.
    server_.set_payload_max_length(std::size_t{1} << 20);
    server_.set_keep_alive_max_count(100);
    // The library calls this when it starts listening and owns the queue it gets. By then bind()
    // has set port_, which the workers need to recognise their sockets.
    server_.new_task_queue = [this] {
        return new Workers(kWorkers, std::chrono::milliseconds(options_.clientTimeoutMs), port_);
    };
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    if (!options_.pageDir.empty()) {
        // The page and the services from one origin: no cross-origin set-up in the page.
        server_.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
        server_.set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
        server_.set_file_extension_and_mimetype_mapping("js", "text/javascript");
        // The library looks for a mounted file before it tries the handlers, so files served from
        // here are not recorded and meet no faults.
        server_.set_mount_point("/play", options_.pageDir);
    }
    // One pattern for everything: handle() does its own routing, so that unknown paths are
    // recorded as well.
    server_.Get(".*", handler);
    server_.Post(".*", handler);
    server_.Put(".*", handler);
    server_.Delete(".*", handler);
}

DevServer::~DevServer() { stop(); }

// Port 0 asks the system for a free port, and port_ then holds the real one. A failure leaves
// port_ at -1 and a message in error.
bool DevServer::bind(std::string& error) {
    if (options_.port == 0) {
        port_ = server_.bind_to_any_port(options_.host);
    } else {
        port_ = server_.bind_to_port(options_.host, options_.port) ? options_.port : -1;
    }
    if (port_ <= 0) {
        error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
        return false;
    }
    return true;
}

void DevServer::run() { server_.listen_after_bind(); }

void DevServer::stop() {
    {
        // The flag changes under the lock, so a sleeper cannot miss it between testing the
        // condition and starting to wait. Sleepers are woken before the server is stopped, so slow
        // faults do not hold up its workers.
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    server_.stop();
}

// True when the full time went by, false when stop() cut it short. The wait releases the mutex, so
// other requests are answered meanwhile.
bool DevServer::sleepFor(int ms) {
    std::unique_lock lock(mutex_);
    return !stopping_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopped_; });
}

std::optional<Fault> DevServer::takeFault(const std::string& route) {
    std::lock_guard lock(mutex_);
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        bool hit = it->route == "*" || it->route == route ||
                   (endsWith(it->route, "*") && route.rfind(it->route.substr(0, it->route.size() - 1), 0) == 0);
        if (!hit) continue;
        Fault f = *it;
        // A rule with times 2 drops to 1 on its first hit and is erased on its second; times 0 is
        // never counted down and stays. The copy above is taken first because erasing destroys the
        // rule.
        if (it->times > 0 && --it->times == 0) faults_.erase(it);
        return f;
    }
    return std::nullopt;
}

// The caller holds mutex_. The oldest requests go first, until both the count and the byte limit
// are met. With a limit of 3, a fourth request pushes out the first and dropped_ becomes 1. The
// newest request stays even when it alone is over the byte limit.
void DevServer::keep(const RecordedRequest& r) {
    record_.push_back(r);
    recordBytes_ += r.body.size() + r.target.size();
    while (record_.size() > 1 && (record_.size() > options_.recordLimit || recordBytes_ > options_.recordBytesLimit)) {
        recordBytes_ -= record_.front().body.size() + record_.front().target.size();
        record_.pop_front();
        ++dropped_;
    }
}

void DevServer::handle(const httplib::Request& req, httplib::Response& res) {
    Workers::answering(true);
    // Its destructor ends the marking on every way out, including the early returns for control
    // routes and for a stopped slow fault.
    struct Done {
        ~Done() { Workers::answering(false); }
    } done;
    RecordedRequest r;
    r.method = req.method;
    r.target = req.target;
    std::size_t q = req.target.find('?');
    // Without a "?" the position is npos, and substr then takes the whole target.
    r.path = req.target.substr(0, q);
    if (q != std::string::npos) {
        r.hasQuery = true;
        r.query = req.target.substr(q + 1);
    }
    r.params = splitPairs(r.query);
    r.body = req.body;
    r.contentType = req.get_header_value("Content-Type");

    // Handled before the recording and the faults, so a test's own steering neither shows up in
    // the record nor can be broken by a planned fault. The 9 is the length of "/control/".
    if (r.path.rfind("/control/", 0) == 0) {
        Reply reply = control(r.path.substr(9), decodedPairs(r.query), req.body);
        res.status = reply.status;
        res.set_content(reply.body, reply.contentType.c_str());
        return;
    }

    // The route's name and the mount it sits under ("/promo/", "/consent/", or "/").
    std::string mount = "/";
    const std::string& path = r.path;
    for (const std::string file : {"consent.php", "privacy.mobile.html", "cookie.privacy.php", "index.php"}) {
        // Matching the end of the path lets a service sit under any prefix: "/promo/index.php"
        // gives the mount "/promo/" and "/index.php" gives "/".
        if (path == "/" + file || endsWith(path, "/" + file)) {
            mount = path.substr(0, path.size() - file.size());
            r.route = file;
            if (file == "index.php") {
                // For index.php the route is the value of "r", so
                // "/promo/index.php?r=campaign/view" becomes campaign/view. Without "r" it stays
                // empty.
                const std::string* route = param(r.params, "r");
                r.route = route ? *route : "";
            }
        }
    }
    if (r.route.empty()) {
        for (const std::string dir : {"images/uploads/", "store/", "fault/"}) {
            // "/promo/store/abc" gives the mount "/promo/" and the route "store/abc".
            std::size_t at = path.find("/" + dir);
            if (at != std::string::npos) {
                mount = path.substr(0, at + 1);
                r.route = path.substr(at + 1);
                break;
            }
        }
    }
    {
        // The number is given and the request stored under one lock, so the record and the record
        // file run in rising order. This comes before any fault, so a request whose reply is
        // withheld is still on record.
        std::lock_guard lock(mutex_);
        r.seq = nextSeq_++;
        keep(r);
        if (recordFile_.is_open()) {
            recordFile_ << dumpJson(toJson(r)) << '\n';
            // Flushed line by line, so that a test reading the file while the server runs finds
            // the request there.
            recordFile_.flush();
        }
    }

    std::optional<Fault> fault;
    if (r.route.rfind("fault/", 0) == 0) {
        // A /fault/ path names its own fault and may set its size or delay in the query; the
        // planned rules are not consulted. An unknown kind sets no fault and gets the plain "ok"
        // reply below.
        if (auto kind = faultKindFromName(r.route.substr(6))) {
            fault = Fault{r.route, *kind};
            if (const std::string* d = param(r.params, "delay_ms"); d && toInt(*d)) fault->delayMs = *toInt(*d);
            if (const std::string* b = param(r.params, "bytes"); b && toInt(*b) && *toInt(*b) >= 0) {
                fault->bytes = static_cast<std::size_t>(*toInt(*b));
            }
        }
    } else if (!r.route.empty()) {
        fault = takeFault(r.route);
    }

    // Links in the replies are built on the address the client itself used, so they can be reached
    // from where it runs.
    std::string host = req.get_header_value("Host");
    if (host.empty()) host = options_.host + ":" + std::to_string(port_);
    Reply reply;
    if (fault && fault->kind == FaultKind::Close) {
        closeConnection(req);
        // The connection is already shut, so this reply only supplies the status for the log line.
        reply = {200, kText, ""};
    } else if (fault && fault->kind == FaultKind::ServerError) {
        reply = {500, kJson, "{\"success\":false,\"error\":\"internal server error\"}"};
    } else if (fault && fault->kind == FaultKind::Oversized) {
        std::string body = "{\"success\":true,\"padding\":\"";
        // Pads so that the finished body is exactly the asked size. The opening is 27 characters
        // and the closing 2, so 100 bytes need 71 of "x". A size below 29 gets no padding and a
        // body of 29.
        body.append(fault->bytes > body.size() + 2 ? fault->bytes - body.size() - 2 : 0, 'x');
        body += "\"}";
        reply = {200, kJson, std::move(body)};
    } else {
        // After the delay a slow request goes on to its normal reply; if the server is stopping,
        // it ends here without one.
        if (fault && fault->kind == FaultKind::Slow && !sleepFor(fault->delayMs)) return;
        reply = r.route.rfind("fault/", 0) == 0 ? Reply{200, kJson, "{\"success\":true,\"result\":\"ok\"}"}
                                                : serve(r, host, mount);
        if (fault && fault->kind == FaultKind::Malformed) {
            // Cut in the middle: never valid JSON, never a whole description.
            reply.body = reply.body.substr(0, reply.body.size() / 2);
            // Half of an empty or one-byte body is empty, so a broken opening takes its place.
            if (reply.body.empty()) reply.body = "{\"success\":";
        }
    }
    if (!options_.quiet) {
        // The temporary string holding the fault's name lives until fprintf returns, which keeps
        // its c_str() valid.
        std::fprintf(stderr, "%s %s -> %d%s\n", r.method.c_str(), r.target.c_str(), reply.status,
                     fault ? (" (fault " + faultKindName(fault->kind) + ")").c_str() : "");
    }
    res.status = reply.status;
    res.set_content(std::move(reply.body), reply.contentType.c_str());
}

DevServer::Reply DevServer::serve(const RecordedRequest& r, const std::string& host, const std::string& mount) {
    const std::string base = "http://" + host + mount;
    if (r.route == "consent.php" || r.route == "privacy.mobile.html" || r.route == "cookie.privacy.php") {
        return consent(r, base);
    }
    if (r.path == "/" || r.path.empty()) {
        std::lock_guard lock(mutex_);
        return {200, kHtml, helpPage(settings_.scenario)};
    }
    // An index.php request with no "r" has an empty route but still goes to the promotion side,
    // which answers that there is no such route.
    if (endsWith(r.path, "/index.php") || r.path == "/index.php" || r.route.rfind("images/uploads/", 0) == 0 ||
        r.route.rfind("store/", 0) == 0) {
        return promotion(r, base);
    }
    return {404, kText, "no such route: " + r.path + "\n"};
}

DevServer::Reply DevServer::consent(const RecordedRequest& r, const std::string& base) {
    if (r.route == "privacy.mobile.html") {
        auto page = dataFile("pages/privacy.mobile.html");
        return {200, kHtml, std::string(page.value_or(""))};
    }
    if (r.route == "cookie.privacy.php") {
        bool ans;
        {
            std::lock_guard lock(mutex_);
            ans = settings_.cookieBar;
        }
        json j = {{"ans", ans},
                  {"text_msg",
                   "We keep a few small files on this device to remember your settings. Tap Learn More to see what "
                   "we keep and why."},
                  {"learn_more_msg", "Learn More"},
                  {"learn_more_link", base + "privacy.mobile.html"},
                  {"okay_button_msg", "Okay"}};
        return {200, kJson, dumpJson(j)};
    }
    // consent.php: the settings request names the app and the system; anything else is the callback.
    if (param(r.params, "application_id") || param(r.params, "os")) {
        std::string scenario;
        {
            std::lock_guard lock(mutex_);
            scenario = settings_.scenario;
            // The posted text is kept in the settings and has no data file to look up.
            if (scenario == "custom") return {200, kText, settings_.customDescription};
        }
        auto text = dataFile(scenarioFile(scenario));
        if (!text) return {500, kText, "scenario without a description: " + scenario + "\n"};
        return {200, kText, std::string(*text)};
    }
    json unknown = json::array();
    for (const auto& [k, v] : r.params) {
        // Value names must start with one of four type prefixes: "int_age" passes and "age_int" is
        // refused. A name without "_" is compared whole.
        std::string prefix = k.substr(0, k.find('_'));
        if (prefix != "int" && prefix != "str" && prefix != "num" && prefix != "bol") unknown.push_back(k);
    }
    if (!unknown.empty()) return {400, kJson, dumpJson({{"result", "error"}, {"unknown_values", unknown}})};
    return {200, kText, "ok"};
}

DevServer::Reply DevServer::promotion(const RecordedRequest& r, const std::string& base) {
    if (r.route.rfind("store/", 0) == 0) {
        const PromoGame* g = findGame(r.route.substr(6));
        if (!g) return {404, kText, "no such game\n"};
        return {200, kHtml, storePage(*g)};
    }
    if (r.route.rfind("images/uploads/", 0) == 0) {
        const std::string id = r.route.substr(15);
        {
            std::lock_guard lock(mutex_);
            // A picture drawn once is served from memory afterwards.
            if (auto it = pictures_.find(id); it != pictures_.end()) return it->second;
        }
        // Drawn without the lock, so that other requests need not wait. Two workers may draw the
        // same picture at once; emplace then keeps the first one stored.
        auto picture = makePicture(id);
        if (!picture) return {404, kText, "no such picture\n"};
        Reply reply{200, picture->contentType, std::string(picture->bytes.begin(), picture->bytes.end())};
        std::lock_guard lock(mutex_);
        pictures_.emplace(id, reply);
        return reply;
    }
    const std::string& route = r.route;
    const std::string* key = param(r.params, "key");
    // Accepts the configured game's key or that of a game in the catalogue; a missing key is
    // refused.
    auto keyOk = [&] {
        if (!key) return false;
        if (*key == options_.gameKey) return true;
        for (const auto& g : promoGames()) {
            if (g.key == *key) return true;
        }
        return false;
    };
    auto refused = [&] {
        // A refusal comes with status 200; the client has to read "success" in the body to notice
        // it.
        return Reply{200, kJson, dumpJson({{"success", false}, {"result", "error"}, {"error", "unknown game key"}})};
    };
    PromoContext c;
    c.base = base;
    if (key) c.gameKey = *key;
    // The literal word "null" counts as no list.
    if (const std::string* installed = param(r.params, "installed_games"); installed && *installed != "null") {
        c.installedGames = splitList(*installed);
    }
    Settings s;
    {
        std::lock_guard lock(mutex_);
        // Copied once, so the reply is built from one state without holding the lock while the
        // lists are made.
        s = settings_;
    }
    c.moreGames = s.moreGames;

    if (route == "getAuth/index" || route == "campaign/viewMoreapps" || route == "campaign/view") {
        if (!keyOk()) return refused();
    }
    if (route == "getAuth/index") {
        const std::string* udid = param(r.params, "udid");
        int masterId = 1000;
        {
            std::lock_guard lock(mutex_);
            if (udid && *udid != "null") {
                // The first device gets 1001, the second 1002, and a device seen before gets its
                // earlier number again. Requests without a udid, or with "null", share 1000.
                auto [it, added] = masterIds_.try_emplace(*udid, 1001 + static_cast<int>(masterIds_.size()));
                masterId = it->second;
            }
        }
        json moreapps = moreGamesList(c);
        json reply = {{"success", true},
                      {"master_id", masterId},
                      {"banners", bannerSet(c)},
                      {"moreapps", moreapps},
                      {"interstitials", interstitialSet(c)},
                      {"banner_version", s.bannerVersion},
                      {"banner_align", s.bannerAlign},
                      {"image_h", "bg_h.jpg"},
                      {"image_v", "bg_v.jpg"}};
        return {200, kJson, dumpJson(reply)};
    }
    if (route == "campaign/viewMoreapps") {
        json list = moreGamesList(c);
        list["success"] = true;
        return {200, kJson, dumpJson(list)};
    }
    if (route == "campaign/view") {
        {
            std::lock_guard lock(mutex_);
            // Raised before use: the first campaign/view gets rotation 1 and the next 2, while
            // getAuth/index builds its lists with 0. Each request therefore starts from a
            // different place in the games.
            c.rotation = ++campaignRotation_;
        }
        json set = bannerSet(c);
        set["success"] = true;
        return {200, kJson, dumpJson(set)};
    }
    auto keys = reportKeys().find(route);
    if (keys == reportKeys().end()) {
        return {404, kJson, dumpJson({{"success", false}, {"error", "no such route: " + route}})};
    }
    // The banner click is a form POST; every other report is a GET.
    const bool post = route == "sendData/click";
    if ((r.method == "POST") != post) {
        return {405, kJson,
                dumpJson({{"result", "error"}, {"error", route + (post ? " takes a POST form" : " takes a GET")}})};
    }
    // Form fields are decoded. Query parameters are compared as sent, so an escaped key name does
    // not match.
    const Params fields = post ? decodedPairs(r.body) : r.params;
    bool matched = false;
    // One matching variant is enough; when none matches, the reply lists the accepted key orders
    // to show the test what was expected.
    for (const auto& variant : keys->second) matched = matched || inOrder(fields, variant);
    if (!matched) {
        json expected = json::array();
        for (const auto& variant : keys->second) expected.push_back(variant);
        return {400, kJson,
                dumpJson({{"result", "error"}, {"error", "keys missing or out of order"}, {"expected", expected}})};
    }
    // Of the reports only these two carry the asking game's key, so only they are checked against
    // the known keys.
    if (route == "sendData/interstitialClick" || route == "sendData/interstitialImpression") {
        if (!keyOk()) return refused();
    }
    if (route == "sendData/interstitialImpression") {
        // Each impression hands out the next interstitial.
        {
            std::lock_guard lock(mutex_);
            c.rotation = ++interstitialRotation_;
        }
        return {200, kJson, dumpJson({{"result", "ok"}, {"interstitials", interstitialSet(c)}})};
    }
    if (route == "sendData/packageRemove") return {200, kJson, dumpJson({{"result", "ok"}, {"keys", json::array()}})};
    return {200, kJson, "{\"result\":\"ok\"}"};
}

DevServer::Reply DevServer::control(const std::string& path, const Params& params, const std::string& body) {
    auto value = [&](const std::string& key) { return param(params, key); };
    auto bad = [](const std::string& why) { return Reply{400, kJson, dumpJson({{"error", why}})}; };
    // Reads faults_ without locking, because it is called only after the lock below has been
    // taken.
    auto faultsJson = [this] {
        json list = json::array();
        for (const auto& f : faults_) {
            list.push_back({{"route", f.route},
                            {"kind", faultKindName(f.kind)},
                            {"delay_ms", f.delayMs},
                            {"bytes", f.bytes},
                            {"times", f.times}});
        }
        return list;
    };
    // Held for the whole call, so each control request sees and changes one consistent state. The
    // mutex is not recursive: nothing called from here may lock it again, as takeFault() and
    // sleepFor() do.
    std::lock_guard lock(mutex_);
    if (path == "requests") {
        long since = 0;
        if (const std::string* s = value("since"); s && toInt(*s)) since = *toInt(*s);
        json list = json::array();
        for (const auto& r : record_) {
            // Strictly later requests only: since=5 starts with number 6. A since that is no
            // number counts as 0.
            if (r.seq > since) list.push_back(toJson(r));
        }
        return {200, kJson, dumpJson(list)};
    }
    if (path == "requests/clear") {
        // The numbering goes on after a clear, so a number noted earlier still works as "since".
        record_.clear();
        recordBytes_ = 0;
        dropped_ = 0;
        return {200, kJson, "{\"result\":\"ok\"}"};
    }
    if (path == "description") {
        // A test's own description, served from now on as the scenario "custom".
        settings_.scenario = "custom";
        settings_.customDescription = body;
        return {200, kJson, dumpJson({{"scenario", settings_.scenario}, {"bytes", body.size()}})};
    }
    if (path == "scenario") {
        const std::string* name = value("name");
        // Without a name the route changes nothing and only reports the current scenario and the
        // choices.
        if (name) {
            const auto& names = scenarioNames();
            if (std::find(names.begin(), names.end(), *name) == names.end()) return bad("unknown scenario: " + *name);
            settings_.scenario = *name;
        }
        return {200, kJson, dumpJson({{"scenario", settings_.scenario}, {"scenarios", scenarioNames()}})};
    }
    if (path == "fault") {
        const std::string* route = value("route");
        const std::string* kindName = value("kind");
        if (!route || route->empty() || !kindName) return bad("fault needs route and kind");
        auto kind = faultKindFromName(*kindName);
        if (!kind) return bad("unknown fault kind: " + *kindName);
        Fault f{*route, *kind};
        // Each value is checked before the rule is added, so a refused request leaves the fault
        // list as it was. Values left out keep the defaults of Fault.
        if (const std::string* d = value("delay_ms")) {
            if (!toInt(*d) || *toInt(*d) < 0) return bad("delay_ms must be a number");
            f.delayMs = *toInt(*d);
        }
        if (const std::string* b = value("bytes")) {
            if (!toInt(*b) || *toInt(*b) < 0) return bad("bytes must be a number");
            f.bytes = static_cast<std::size_t>(*toInt(*b));
        }
        if (const std::string* t = value("times")) {
            if (!toInt(*t) || *toInt(*t) < 0) return bad("times must be a number");
            f.times = *toInt(*t);
        }
        // Goes to the end of the list, where takeFault() reaches it only after older rules, so an
        // earlier rule for the same route is used first.
        faults_.push_back(f);
        return {200, kJson, dumpJson({{"faults", faultsJson()}})};
    }
    if (path == "faults") return {200, kJson, dumpJson({{"faults", faultsJson()}})};
    if (path == "faults/clear") {
        faults_.clear();
        return {200, kJson, dumpJson({{"faults", faultsJson()}})};
    }
    if (path == "cookie") {
        if (const std::string* ans = value("ans")) {
            if (*ans != "true" && *ans != "false") return bad("ans is true or false");
            settings_.cookieBar = *ans == "true";
        }
        return {200, kJson, dumpJson({{"ans", settings_.cookieBar}})};
    }
    if (path == "promo") {
        // Pairs each parameter with the setting it changes; those not sent stay as they are.
        // Negative numbers are allowed, as -1 for more_games stands for all games.
        for (const auto& [name, field] : {std::pair<std::string, int*>{"banner_version", &settings_.bannerVersion},
                                          {"banner_align", &settings_.bannerAlign},
                                          {"more_games", &settings_.moreGames}}) {
            if (const std::string* v = value(name)) {
                if (!toInt(*v)) return bad(name + " must be a number");
                *field = *toInt(*v);
            }
        }
        return {200, kJson,
                dumpJson({{"banner_version", settings_.bannerVersion},
                          {"banner_align", settings_.bannerAlign},
                          {"more_games", settings_.moreGames}})};
    }
    if (path == "reset") {
        // Goes back to the start options, not to empty settings, so scenario and faults given at
        // start apply again. Device numbers begin at 1001 again, while request numbers go on and
        // drawn pictures stay.
        settings_ = {options_.scenario,    options_.cookieBar, options_.bannerVersion,
                     options_.bannerAlign, options_.moreGames, options_.customDescription};
        faults_ = options_.faults;
        record_.clear();
        recordBytes_ = 0;
        dropped_ = 0;
        masterIds_.clear();
        campaignRotation_ = interstitialRotation_ = 0;
        return {200, kJson, "{\"result\":\"ok\"}"};
    }
    // "requests" counts what is still held and "dropped" what the limits pushed out since the last
    // clear or reset; a test can tell from "dropped" whether its record is complete.
    if (path == "status") {
        return {200, kJson,
                dumpJson({{"scenario", settings_.scenario},
                          {"scenarios", scenarioNames()},
                          {"cookie_bar", settings_.cookieBar},
                          {"banner_version", settings_.bannerVersion},
                          {"banner_align", settings_.bannerAlign},
                          {"more_games", settings_.moreGames},
                          {"game_key", options_.gameKey},
                          {"faults", faultsJson()},
                          {"requests", record_.size()},
                          {"dropped", dropped_},
                          {"record_file", options_.recordFile}})};
    }
    return {404, kJson, dumpJson({{"error", "no such control route: " + path}})};
}

}  // namespace devserver
