/*
 * Accepts connections on a background thread and gives each one a worker, which reads the request
 * whole, sends the canned reply for its path and closes the connection. Replies may be normal,
 * echoed, redirecting, silent or oversized, to bring out the client's different outcomes. The
 * accept loop, the reading of the head and the silent route wake every 20 ms to look at an atomic
 * stop flag. The destructor depends on that when it joins the threads.
 */
#pragma once

// A tiny HTTP server on 127.0.0.1 for the HTTP client's tests: one thread per connection,
// routes chosen by path.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LoopbackServer {
public:
    LoopbackServer() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose a free port, which getsockname reads back below, so
        // parallel runs do not collide.
        addr.sin_port = 0;
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listenFd_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, because the loop uses the listening socket and url needs the port.
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~LoopbackServer() {
        // The order matters: the flag ends the loops, joining the acceptor guarantees that no
        // worker is added any more, and only then are the workers joined. The socket is closed
        // last, when no thread polls it.
        stop_ = true;
        acceptor_.join();
        // Workers do not take this mutex, so holding it while joining them cannot deadlock.
        std::lock_guard lock(mutex_);
        for (auto& t : workers_) t.join();
        ::close(listenFd_);
    }

    [[nodiscard]] std::string url(const std::string& path) const {
        // The path has to begin with a slash, as it directly follows the port.
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // A loopback port that nothing listens on.
    static int closedPort() {
        // The socket is bound to obtain a free port but never listens, so a connection to that
        // port is refused.
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

private:
    void acceptLoop() {
        while (!stop_) {
            pollfd p{listenFd_, POLLIN, 0};
            // A time-out or an error just goes round again, which is where stop_ is read.
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            // The worker owns fd and closes it however serve returns, so serve can simply return
            // early. It is captured by value because the loop reuses the variable's scope for the
            // next connection.
            workers_.emplace_back([this, fd] {
                serve(fd);
                ::close(fd);
            });
        }
    }

    static bool sendAll(int fd, const std::string& data) {
        std::size_t off = 0;
        while (off < data.size()) {
            // A send may take only part of the data, hence the offset. MSG_NOSIGNAL turns a client
            // that has hung up into an error; otherwise SIGPIPE would end the test process.
            ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return false;
            off += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Extra must consist of whole header lines, each with its own line end, because the blank line
    // that closes the head follows directly.
    static std::string reply(const std::string& status, const std::string& body, const std::string& extra = "") {
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n" + extra + "\r\n" + body;
    }

    void serve(int fd) {
        std::string in;
        char buf[4096];
        // The head may arrive in pieces, so reading goes on until the blank line that ends it.
        while (in.find("\r\n\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (stop_ || ::poll(&p, 1, 20) < 0) return;
            // After a time-out revents is still 0, so the loop returns to check stop_.
            if (!(p.revents & POLLIN)) continue;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            in.append(buf, static_cast<std::size_t>(n));
        }
        const std::size_t headEnd = in.find("\r\n\r\n") + 4;
        std::size_t contentLength = 0;
        // A match beyond the head would be body text and is ignored. The name has 16 characters
        // with its colon and space, and stoul stops at the line end. Without the header the length
        // stays 0.
        if (auto pos = in.find("Content-Length: "); pos != std::string::npos && pos < headEnd)
            contentLength = std::stoul(in.substr(pos + 16));
        // Part of the body may have come along with the head, so only the missing bytes are read.
        while (in.size() < headEnd + contentLength) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            in.append(buf, static_cast<std::size_t>(n));
        }
        const std::string firstLine = in.substr(0, in.find("\r\n"));
        // The path lies between the first and the last space: in "GET /ok HTTP/1.1" these are at 3
        // and 7, which gives three characters from position 4, "/ok".
        const std::string path =
            firstLine.substr(firstLine.find(' ') + 1, firstLine.rfind(' ') - firstLine.find(' ') - 1);
        const std::string body = in.substr(headEnd, contentLength);

        if (path == "/ok") {
            sendAll(fd, reply("200 OK", "hello"));
        } else if (path == "/echo") {
            std::string type;
            if (auto pos = in.find("Content-Type: "); pos != std::string::npos)
                type = in.substr(pos + 14, in.find("\r\n", pos) - pos - 14);
            sendAll(fd, reply("200 OK", firstLine.substr(0, firstLine.find(' ')) + "|" + type + "|" + body));
        } else if (path == "/redirect") {
            sendAll(fd, reply("302 Found", "", "Location: /ok\r\n"));
        } else if (path == "/redirect-file") {
            sendAll(fd, reply("302 Found", "", "Location: file:///etc/passwd\r\n"));
        } else if (path == "/slow") {
            // Answers nothing until the client gives up or the server stops.
            while (!stop_) {
                // Further input is thrown away; a recv result of 0 means that the client has
                // closed the connection.
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 20) > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0) return;
            }
        } else if (path == "/big") {
            // No length announced: the client only learns the size by reading.
            sendAll(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            const std::string chunk(64 * 1024, 'x');
            // Up to 256 chunks of 64 KiB make 16 MiB. A client that stops at its limit hangs up,
            // and the failed send ends the loop early.
            for (int i = 0; i < 256 && !stop_; ++i) {
                if (!sendAll(fd, chunk)) return;
            }
        } else if (path == "/big-declared") {
            sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 16777216\r\nConnection: close\r\n\r\n");
            const std::string chunk(64 * 1024, 'y');
            // Again 256 * 65536 = 16777216 bytes, just as announced, so the client could refuse
            // from the header alone.
            for (int i = 0; i < 256 && !stop_; ++i) {
                if (!sendAll(fd, chunk)) return;
            }
        } else {
            sendAll(fd, reply("404 Not Found", "no such page"));
        }
    }

    int listenFd_ = -1;
    int port_ = 0;
    // Atomic because the destructor's thread writes it while the acceptor and the workers read it.
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    // Finished workers stay here until the destructor joins them; destroying a thread that is
    // still joinable would end the program.
    std::vector<std::thread> workers_;
};

}  // namespace testing_support
