#pragma once
// Starts the built purrwick-devserver on a free loopback port for one test, and reads its request
// record and drives its control routes. Header-only; any test program may include it as
// "support/DevServer.h" (the build gives every test program the server's path).
//
//   testsupport::DevServer server({"--scenario", "returning"});
//   run the game with --consent-url server.consentUrl() --promo-url server.promoUrl()
//   for (const auto& r : server.requests("getAuth/index")) EXPECT_EQ(r.param("install"), "true");
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// One request as the server received it.
struct DevRequest {
    long seq = 0;
    std::string method;
    std::string target;  // path and query, byte for byte
    std::string path;
    std::string query;  // after "?", as sent
    bool hasQuery = false;
    std::vector<std::pair<std::string, std::string>> params;  // query pairs in the order sent, not decoded
    std::string body;
    std::string contentType;
    std::string route;  // "consent.php", "getAuth/index", "images/uploads/bg_h.jpg", ...

    // The first value of a query key, or "" when absent.
    [[nodiscard]] std::string param(const std::string& key) const {
        for (const auto& [k, v] : params) {
            if (k == key) return v;
        }
        return "";
    }
    [[nodiscard]] std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& p : params) out.push_back(p.first);
        return out;
    }
};

struct HttpReply {
    int status = 0;  // 0: no reply
    std::string body;
};

class DevServer {
public:
    // Extra command-line options of the server, such as {"--scenario", "under-age"}.
    explicit DevServer(const std::vector<std::string>& args = {}) {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/purrwick-devserver-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        std::vector<std::string> argv = {binary(), "--port", "0", "--record", recordFile()};
        argv.insert(argv.end(), args.begin(), args.end());
        // Everything the child needs is made before fork: it only calls async-signal-safe functions.
        const std::string outPath = dir_ + "/stdout", errPath = logFile();
        std::vector<char*> v;
        for (auto& a : argv) v.push_back(a.data());
        v.push_back(nullptr);
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive a crashed test
            int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, 1);
            dup2(err, 2);
            execv(v[0], v.data());
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            std::string first = readText(dir_ + "/stdout");
            const std::string prefix = "listening on 127.0.0.1:";
            if (first.rfind(prefix, 0) == 0 && first.find('\n') != std::string::npos) {
                port_ = std::stoi(first.substr(prefix.size()));
                return;
            }
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                const std::string why = readText(logFile());
                stop();  // no destructor runs after a throw
                throw std::runtime_error("purrwick-devserver did not start: " + why);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        stop();
        throw std::runtime_error("purrwick-devserver printed no port within 20 s");
    }

    ~DevServer() { stop(); }
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

private:
    // Ends the server and removes its folder.
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            for (int i = 0; i < 500; ++i) {
                if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                    pid_ = -1;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (pid_ > 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

public:
    [[nodiscard]] int port() const { return port_; }
    // "http://127.0.0.1:PORT/"; the consent routes sit under consent/, the promotion routes under promo/.
    [[nodiscard]] std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    [[nodiscard]] std::string consentUrl() const { return baseUrl() + "consent/"; }
    [[nodiscard]] std::string promoUrl() const { return baseUrl() + "promo/"; }
    // Every request received, one JSON object a line (the same objects as requests()).
    [[nodiscard]] std::string recordFile() const { return dir_ + "/record.jsonl"; }
    // The server's stderr: one line per request with its status and any fault.
    [[nodiscard]] std::string log() const { return readText(logFile()); }

    // Plain HTTP to the server; target is a path with query, such as "/control/status".
    [[nodiscard]] HttpReply get(const std::string& target) const { return send("GET", target, ""); }
    [[nodiscard]] HttpReply post(const std::string& target, const std::string& body,
                                 const std::string& contentType = "application/x-www-form-urlencoded") const {
        return send("POST", target, body, contentType);
    }

    // The requests received after the one numbered `since` (control routes are never recorded).
    [[nodiscard]] std::vector<DevRequest> requests(long since = 0) const {
        auto reply = get("/control/requests?since=" + std::to_string(since));
        std::vector<DevRequest> out;
        for (const auto& j : nlohmann::json::parse(reply.body)) out.push_back(fromJson(j));
        return out;
    }
    // Only the requests of one route.
    [[nodiscard]] std::vector<DevRequest> requests(const std::string& route) const {
        std::vector<DevRequest> out;
        for (auto& r : requests()) {
            if (r.route == route) out.push_back(std::move(r));
        }
        return out;
    }
    void clearRequests() const { control("/control/requests/clear"); }
    // first-start, returning, refuses-ads, under-age, defaults.
    void setScenario(const std::string& name) const { control("/control/scenario?name=" + name); }
    // Serves this popup description to the settings request from now on.
    void setDescription(const std::string& text) const {
        auto reply = post("/control/description", text, "text/plain");
        if (reply.status != 200)
            throw std::runtime_error("/control/description answered " + std::to_string(reply.status));
    }
    // kind: slow, 500, close, malformed, oversized; times 0 hits every request of the route;
    // amount: the delay in ms for slow, the size in bytes for oversized (-1: the defaults, 20 s and 9 MiB).
    void addFault(const std::string& route, const std::string& kind, int times = 0, long amount = -1) const {
        std::string target = "/control/fault?route=" + route + "&kind=" + kind + "&times=" + std::to_string(times);
        if (amount >= 0) target += (kind == "slow" ? "&delay_ms=" : "&bytes=") + std::to_string(amount);
        control(target);
    }
    void clearFaults() const { control("/control/faults/clear"); }
    void setCookieBar(bool show) const { control(std::string("/control/cookie?ans=") + (show ? "true" : "false")); }
    // Any control route, such as "/control/promo?banner_version=1"; throws unless it answers 200.
    void control(const std::string& target) const {
        auto reply = get(target);
        if (reply.status != 200)
            throw std::runtime_error(target + " answered " + std::to_string(reply.status) + ": " + reply.body);
    }

    static DevRequest fromJson(const nlohmann::json& j) {
        DevRequest r;
        r.seq = j.at("seq");
        r.method = j.at("method");
        r.target = j.at("target");
        r.path = j.at("path");
        r.query = j.at("query");
        r.hasQuery = j.at("has_query");
        for (const auto& p : j.at("params")) r.params.emplace_back(p.at(0), p.at(1));
        r.body = j.at("body");
        r.contentType = j.at("content_type");
        r.route = j.at("route");
        return r;
    }

private:
    static std::string binary() {
        if (const char* env = std::getenv("PURRWICK_DEVSERVER")) return env;
#ifdef PURRWICK_DEVSERVER_BINARY
        return PURRWICK_DEVSERVER_BINARY;
#else
        return "purrwick-devserver";
#endif
    }
    [[nodiscard]] std::string logFile() const { return dir_ + "/stderr"; }
    static std::string readText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    HttpReply send(const std::string& method, const std::string& target, const std::string& body,
                   const std::string& contentType = "") const {
        HttpReply reply;
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port_));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            return reply;
        }
        std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
                              "\r\nConnection: close\r\n";
        if (!contentType.empty()) request += "Content-Type: " + contentType + "\r\n";
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        for (std::size_t sent = 0; sent < request.size();) {
            ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        std::string raw;
        char buffer[65536];
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, 30000) > 0) {
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            raw.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
        std::size_t headEnd = raw.find("\r\n\r\n");
        if (raw.rfind("HTTP/1.", 0) != 0 || headEnd == std::string::npos) return reply;
        reply.status = std::atoi(raw.c_str() + 9);
        reply.body = raw.substr(headEnd + 4);
        return reply;
    }

    std::string dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace testsupport
