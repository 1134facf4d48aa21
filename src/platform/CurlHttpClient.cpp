/*
 * Runs HTTP transfers on the caller's thread: request() prepares a transfer and hands it to curl's
 * multi handle, and the network work advances when poll() is called. A request sits in running
 * while curl works on it and in ended once its result is known. Refused requests go straight to
 * ended, so their callbacks also come from poll() and not from inside request(). One id counter
 * serves both maps, which lets cancel() search them in turn. A transfer must leave the multi
 * handle before it is destroyed, because its destructor frees the curl handle.
 */
#include "platform/CurlHttpClient.h"

#include <curl/curl.h>
#include <sys/socket.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>

namespace platform {

namespace {

constexpr long kBufferBytes = 256 * 1024;

// Global setup has to come before other curl calls and happen once, however many clients are built
// and on whichever threads.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isHeaderName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
        const auto u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos)) return false;
    }
    return true;
}

// A line break would end the header line early, and a zero byte would cut the C string given to
// curl. An empty value passes; configure() has a special form for it.
bool isHeaderValue(std::string_view value) {
    for (char c : value) {
        if (c == '\r' || c == '\n' || c == '\0') return false;
    }
    return true;
}

// Loopback never goes through a proxy, whatever the environment says about others.
std::string noProxyList() {
    std::string list = "127.0.0.1,localhost,::1";
    for (const char* var : {"NO_PROXY", "no_proxy"}) {
        if (const char* v = std::getenv(var); v && *v) {
            list += ',';
            list += v;
            break;
        }
    }
    return list;
}

}  // namespace

struct CurlHttpClient::Impl {
    // curl holds this object's address for its callbacks and error text, so it must stay in place
    // while running; the map therefore stores it by unique_ptr.
    struct Transfer {
        HttpRequestId id = 0;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        HttpCallback callback;
        std::string body;
        std::size_t cap = 0;
        bool tooLarge = false;
        char errorText[CURL_ERROR_SIZE] = {};

        ~Transfer() {
            if (easy) curl_easy_cleanup(easy);
            // curl uses the header list without copying it, so the list is freed after the handle
            // that refers to it.
            if (headers) curl_slist_free_all(headers);
        }
    };

    struct Finished {
        HttpRequestId id;
        HttpCallback callback;
        HttpResult result;
    };

    CurlHttpOptions options;
    CURLM* multi = nullptr;
    std::string noProxy = noProxyList();
    HttpRequestId nextId = 1;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> running;
    // Ended requests waiting for the next poll (refused requests end here at once).
    std::map<HttpRequestId, Finished> ended;

    static std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        // Checked before appending, so body never exceeds cap. The flag records why the transfer
        // was stopped, since curl itself reports just a write error.
        if (t->body.size() + n > t->cap) {
            t->tooLarge = true;
            return 0;  // aborts the transfer
        }
        t->body.append(data, n);
        return n;
    }

    void detach(Transfer& t) { curl_multi_remove_handle(multi, t.easy); }

    HttpResult resultOf(Transfer& t, CURLcode code) {
        // This has to come first: a transfer aborted by onData also carries an error code and
        // would otherwise be reported as a network failure.
        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            return httpFailure(HttpErrorKind::TooLarge,
                               "reply larger than " + std::to_string(options.maxReplyBytes) + " bytes");
        if (code == CURLE_OPERATION_TIMEDOUT) return httpFailure(HttpErrorKind::Timeout, "request timed out");
        if (code != CURLE_OK) {
            std::string why = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
            return httpFailure(HttpErrorKind::Network, why);
        }
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        // The exchange itself worked, but a status such as 404 is still a failure; the body is
        // kept so the caller can read the server's explanation.
        if (status >= 400) {
            HttpResult r =
                httpFailure(HttpErrorKind::Status, "HTTP status " + std::to_string(status), static_cast<int>(status));
            r.body = std::move(t.body);
            return r;
        }
        HttpResult r;
        r.ok = true;
        r.status = static_cast<int>(status);
        r.body = std::move(t.body);
        return r;
    }

    // Connections are made close-on-exec, so no program we start inherits one.
    static curl_socket_t openSocket(void*, curlsocktype, curl_sockaddr* address) {
        const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        return fd < 0 ? CURL_SOCKET_BAD : fd;
    }

    // Returns an empty string on success, else the reason for refusal. Headers already added by
    // then are freed with the Transfer.
    std::string configure(Transfer& t, const HttpRequest& req) {
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, req.url.c_str());
        // Lets poll() get from a finished curl handle back to its Transfer.
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
        // Stops early when the server announces too large a size; onData covers replies that
        // announce none.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxReplyBytes));
        curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kBufferBytes);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str());
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Purrwick/1.0");
        curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &Impl::openSocket);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
        if (req.method == HttpMethod::Post) {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // The size must be set before the body: curl copies that many bytes in the next call,
            // and without it would stop at the first zero byte. The copy is needed because req is
            // gone once request() returns.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, req.body.c_str());
        } else {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        }
        for (const auto& [name, value] : req.headers) {
            if (!isHeaderName(name) || !isHeaderValue(value)) return "header cannot be sent: " + name;
            // "Name;" is how curl sends a header with an empty value.
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            // On failure curl returns null and leaves the old list intact, so t.headers is
            // replaced only after the check and can still be freed.
            curl_slist* grown = curl_slist_append(t.headers, line.c_str());
            if (!grown) return "out of memory";
            t.headers = grown;
        }
        if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        return {};
    }
};

CurlHttpClient::CurlHttpClient(CurlHttpOptions options) : impl_(std::make_unique<Impl>()) {
    initCurlOnce();
    impl_->options = options;
    impl_->multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    // Every handle is detached before its Transfer is destroyed, and the multi handle goes last.
    // Callbacks of unfinished requests are dropped without being called.
    for (auto& [id, t] : impl_->running) impl_->detach(*t);
    impl_->running.clear();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

HttpRequestId CurlHttpClient::request(HttpRequest req, HttpCallback callback) {
    Impl& d = *impl_;
    const HttpRequestId id = d.nextId++;
    // Takes the callback by reference and moves it into ended, so it must hold the caller's
    // function when refuse runs.
    auto refuse = [&](HttpErrorKind kind, std::string why) {
        d.ended.emplace(id, Impl::Finished{id, std::move(callback), httpFailure(kind, std::move(why))});
        return id;
    };
    if (!isHttpUrl(req.url)) return refuse(HttpErrorKind::BadRequest, "not an http or https URL");
    if (!d.multi) return refuse(HttpErrorKind::Network, "HTTP is not available");

    auto t = std::make_unique<Impl::Transfer>();
    t->id = id;
    t->cap = d.options.maxReplyBytes;
    t->callback = std::move(callback);
    t->easy = curl_easy_init();
    if (!t->easy) {
        // The callback was moved into the Transfer above; it is taken back here, or refuse would
        // store an empty one and the caller would hear nothing.
        callback = std::move(t->callback);
        return refuse(HttpErrorKind::Network, "HTTP is not available");
    }
    if (std::string problem = d.configure(*t, req); !problem.empty()) {
        callback = std::move(t->callback);
        return refuse(HttpErrorKind::BadRequest, problem);
    }
    if (curl_multi_add_handle(d.multi, t->easy) != CURLM_OK) {
        callback = std::move(t->callback);
        return refuse(HttpErrorKind::Network, "cannot start the request");
    }
    d.running.emplace(id, std::move(t));
    return id;
}

// True means the request was still known and its callback will not be called. Once delivery has
// begun the id is in neither map, so the answer is false.
bool CurlHttpClient::cancel(HttpRequestId id) {
    Impl& d = *impl_;
    if (auto it = d.running.find(id); it != d.running.end()) {
        d.detach(*it->second);
        d.running.erase(it);
        return true;
    }
    return d.ended.erase(id) > 0;
}

void CurlHttpClient::poll() {
    Impl& d = *impl_;
    if (d.multi && !d.running.empty()) {
        int stillRunning = 0;
        // Does whatever is possible without waiting; unfinished transfers continue at the next
        // poll.
        curl_multi_perform(d.multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(d.multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Impl::Transfer* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            // Copied now because msg may not outlive the removal of its handle from the multi
            // handle.
            const CURLcode code = msg->data.result;
            if (!raw) continue;
            auto it = d.running.find(raw->id);
            if (it == d.running.end()) continue;
            HttpResult result = d.resultOf(*it->second, code);
            d.detach(*it->second);
            d.ended.emplace(raw->id, Impl::Finished{raw->id, std::move(it->second->callback), std::move(result)});
            // This destroys the Transfer behind raw, so its id, callback and result are taken out
            // beforehand.
            d.running.erase(it);
        }
    }
    // Deliver one by one: a callback may cancel another ended request or start new ones
    // (those wait for the next poll).
    std::vector<HttpRequestId> ids;
    // The map is ordered by id, so results ready in the same poll are delivered in the order they
    // were requested.
    for (const auto& [id, f] : d.ended) ids.push_back(id);
    for (HttpRequestId id : ids) {
        auto it = d.ended.find(id);
        if (it == d.ended.end()) continue;
        Impl::Finished f = std::move(it->second);
        // Removed before the call, so the callback can change ended freely without touching the
        // entry being delivered.
        d.ended.erase(it);
        if (f.callback) f.callback(f.result);
    }
}

// Includes results waiting for delivery: a refused request counts here until the next poll, but
// not in inFlightCount().
std::size_t CurlHttpClient::pendingCount() const { return impl_->running.size() + impl_->ended.size(); }

std::size_t CurlHttpClient::inFlightCount() const { return impl_->running.size(); }

}  // namespace platform
