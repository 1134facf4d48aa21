/*
 * Builds the services the game uses in a browser page, handing work to the page through pw_ calls
 * and freeing the text that comes back. Records and files go to the page's storage under the
 * prefixes "store." and "files."; files are also held in memory, and an index tells the next page
 * load which ones to read back. An HTTP request waits in a running map until the page reports
 * through pw_http_done, then in an ended map until poll() calls its callback. A late reply to a
 * cancelled request finds no running entry and is dropped.
 */
#include "backend/web/WebServices.h"

#include <cstdlib>
#include <map>
#include <set>
#include <span>
#include <nlohmann/json.hpp>

#include "backend/web/PageCalls.h"
#include "platform/Base64.h"
#include "platform/Files.h"
#include "platform/Images.h"
#include "platform/Links.h"
#include "platform/MemoryFiles.h"
#include "platform/OfflineHttpClient.h"
#include "platform/Store.h"

namespace backend {

namespace {

constexpr const char* kStoreTag = "[Store] ";
// pw_http_done is a plain C function that gets no client from the page, so it reaches the current
// one through this pointer.
FetchHttpClient* active = nullptr;

// Text the page handed over (malloc'd by it), taken and freed; none for a null pointer.
std::optional<std::string> takePageText(char* p) {
    // Null and text mean different things to the callers: after a write, null says it went through
    // and text is the reason it was refused.
    if (!p) return std::nullopt;
    std::string s(p);
    std::free(p);
    return s;
}

// Accepts printable ASCII without spaces or colons, since a colon ends the name in a header line;
// an empty name is refused.
bool isHeaderName(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (c <= 32 || c >= 127 || c == ':') return false;
    return true;
}
// A line break would end the header early and a zero byte would cut the C string handed to the
// page. An empty value passes.
bool isHeaderValue(const std::string& s) {
    for (unsigned char c : s)
        if (c == '\r' || c == '\n' || c == 0) return false;
    return true;
}

// Store records under the page's storage, as the same JSON text the desktop writes in files.
class BrowserStore : public platform::Store {
public:
    // Asks once, at construction, whether storage works. After a refusal writeRecord returns false
    // without trying again, while reads still go to the page.
    explicit BrowserStore(std::function<void(const std::string&)> report) : report_(std::move(report)) {
        if (auto why = takePageText(pw_store_usable())) {
            saving_ = false;
            tell("progress will not be kept: the browser refuses to store it (" + *why + ")");
        }
    }
    [[nodiscard]] bool canSave() const override { return saving_; }

protected:
    // Does not fail: a missing record gives an empty object silently, an unreadable one gives the
    // same after a report, so callers fall back to their defaults either way.
    Value readRecord(const std::string& name) override {
        auto text = takePageText(pw_store_read(("store." + name).c_str()));
        if (!text) return Value::object();
        if (auto parsed = platform::parseRecord(*text)) return std::move(*parsed);
        tell("the record \"" + name + "\" is corrupt: defaults are used");
        return Value::object();
    }
    bool writeRecord(const std::string& name, const Value& record) override {
        if (!saving_) return false;
        const std::string text = platform::serializeRecord(record);
        // The size is checked on the serialized text, before the page is asked, so an oversized
        // record leaves the stored one as it was.
        if (text.size() > platform::MAX_RECORD_BYTES) {
            tell("cannot save the record \"" + name + "\": larger than " +
                 std::to_string(platform::MAX_RECORD_BYTES) + " bytes");
            return false;
        }
        if (auto why = takePageText(pw_store_write(("store." + name).c_str(), text.c_str()))) {
            // A full or refused quota: what is in memory stays for the session, told once.
            if (!refusedTold_) tell("cannot save the record \"" + name + "\": " + *why);
            refusedTold_ = true;
            return false;
        }
        return true;
    }

private:
    void tell(const std::string& line) const {
        if (report_) report_(kStoreTag + line);
    }
    std::function<void(const std::string&)> report_;
    bool saving_ = true;
    bool refusedTold_ = false;
};

const char* rootName(platform::FileRoot root) {
    switch (root) {
    case platform::FileRoot::Private: return "private";
    case platform::FileRoot::Documents: return "documents";
    case platform::FileRoot::Home: return "home";
    }
    return "private";
}

// Kept files are text in the page's storage: base64 behind a "b64:" mark (a third larger than
// the bytes); files kept before are hex (twice as large), still read.
constexpr std::string_view kBase64Mark = "b64:";

// Two lowercase hex digits make one byte, high digit first: "0aff" gives 10 and 255. An odd length
// or another character, uppercase included, rejects the whole text, so no partial file comes out.
std::optional<platform::Files::Bytes> fromHex(const std::string& s) {
    if (s.size() % 2) return std::nullopt;
    platform::Files::Bytes out;
    out.reserve(s.size() / 2);
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < s.size(); i += 2) {
        const int hi = nibble(s[i]), lo = nibble(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return out;
}

// The mark cannot be mistaken for old hex text, because ':' is not a hex digit.
std::optional<platform::Files::Bytes> keptBytes(const std::string& text) {
    if (text.starts_with(kBase64Mark)) return platform::fromBase64(std::string_view(text).substr(kBase64Mark.size()));
    return fromHex(text);
}

// Files in memory, each also kept in the page's storage so the caches outlive the page.
class BrowserFiles : public platform::MemoryFiles {
public:
    explicit BrowserFiles(std::function<void(const std::string&)> report) : report_(std::move(report)) {
        // The index of the kept files: "root/path" lines.
        const auto index = takePageText(pw_store_read("files.index"));
        if (!index) return;
        std::size_t at = 0;
        while (at < index->size()) {
            std::size_t end = index->find('\n', at);
            if (end == std::string::npos) end = index->size();
            const std::string key = index->substr(at, end - at);
            at = end + 1;
            // The first slash splits the key, as paths may hold more of them: "documents/a/b.png"
            // is root "documents" and path "a/b.png".
            const std::size_t slash = key.find('/');
            if (slash == std::string::npos) continue;
            const std::string root = key.substr(0, slash), path = key.substr(slash + 1);
            const platform::FileRoot r = root == "documents" ? platform::FileRoot::Documents
                                         : root == "home"    ? platform::FileRoot::Home
                                                             : platform::FileRoot::Private;
            const auto text = takePageText(pw_store_read(("files." + key).c_str()));
            const auto bytes = text ? keptBytes(*text) : std::nullopt;
            if (!bytes) continue;
            // Calls the base class directly: the overriding writeFile would send every loaded file
            // straight back to storage. A file that cannot be read or decoded stays out of kept_,
            // and so out of the next index written.
            if (MemoryFiles::writeFile(r, path, *bytes).ok()) kept_.insert(key);
        }
    }

    // Memory comes first and decides the returned status; a refusal by the page's storage does not
    // turn it into a failure.
    platform::Status writeFile(platform::FileRoot root, std::string_view path,
                               std::span<const std::uint8_t> bytes) override {
        platform::Status s = MemoryFiles::writeFile(root, path, bytes);
        if (!s.ok()) return s;
        // The normalized path makes the key, so different spellings of one path share a single
        // stored entry.
        const auto norm = platform::normalizeRelativePath(path);
        if (!norm) return s;
        const std::string key = std::string(rootName(root)) + "/" + norm.value();
        // A refused quota keeps the file for the session only, told once.
        if (auto why = takePageText(pw_store_write(("files." + key).c_str(), (std::string(kBase64Mark) + platform::toBase64(bytes)).c_str()))) {
            if (!refusedTold_ && report_) report_(std::string(kStoreTag) + "cannot keep the file \"" + key + "\": " + *why);
            refusedTold_ = true;
            // Storage may still hold the file's earlier bytes. Taking the key out of the index
            // keeps the next page load from bringing that old content back.
            if (kept_.erase(key)) saveIndex();
            return s;
        }
        // The index follows the content, so it does not name a file before its bytes are stored.
        // Overwriting a file already listed leaves the index unchanged and saves a write.
        if (kept_.insert(key).second) saveIndex();
        return s;
    }
    using Files::writeFile;

    // Goes through this class's writeFile so that the empty file is kept as well; its stored text
    // is the mark alone.
    platform::Status createEmptyFile(platform::FileRoot root, std::string_view path) override {
        return writeFile(root, path, std::span<const std::uint8_t>());
    }

    platform::Status remove(platform::FileRoot root, std::string_view path) override {
        platform::Status s = MemoryFiles::remove(root, path);
        const auto norm = platform::normalizeRelativePath(path);
        if (s.ok() && norm) {
            const std::string key = std::string(rootName(root)) + "/" + norm.value();
            // A file that storage refused was never listed here, so removing it needs no call to
            // the page.
            if (kept_.erase(key)) {
                takePageText(pw_store_remove(("files." + key).c_str()));
                saveIndex();
            }
        }
        return s;
    }

private:
    // Rewrites the whole index from kept_, one key and a line break each, which is the form the
    // constructor splits.
    void saveIndex() {
        std::string text;
        for (const std::string& k : kept_) text += k + "\n";
        takePageText(pw_store_write("files.index", text.c_str()));
    }
    std::set<std::string> kept_;
    std::function<void(const std::string&)> report_;
    bool refusedTold_ = false;
};

// A new tab; a headless page, whose log is compared with the headless program's, also reports
// the link as that program does.
class WebLinks : public platform::Links {
public:
    // The report function may be empty: makeWebServices passes none for a windowed page, and
    // open() then skips the line.
    explicit WebLinks(std::function<void(const std::string&)> report) : report_(std::move(report)) {}
    bool open(std::string_view url) override {
        if (!platform::isBrowserUrl(url)) return false;
        if (report_) report_("open link " + std::string(url));
        return pw_open_link(std::string(url).c_str()) != 0;
    }

private:
    std::function<void(const std::string&)> report_;
};

}  // namespace

// An id is in at most one of the two maps: request() puts it in one, finished() moves it from
// running to ended, and cancel() or poll() takes it out.
struct FetchHttpClient::Impl {
    FetchHttpOptions options;
    platform::HttpRequestId nextId = 1;
    std::map<platform::HttpRequestId, platform::HttpCallback> running;
    struct Finished {
        platform::HttpCallback callback;
        platform::HttpResult result;
    };
    std::map<platform::HttpRequestId, Finished> ended;
};

FetchHttpClient::FetchHttpClient(FetchHttpOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = options;
    active = this;
}

FetchHttpClient::~FetchHttpClient() {
    // Stops the transfers still under way without calling their callbacks; ended results not yet
    // polled are discarded too.
    for (auto& [id, cb] : impl_->running) pw_http_cancel(static_cast<double>(id));
    // A client built later may have taken over the pointer, and destroying this one must not
    // disconnect it.
    if (active == this) active = nullptr;
}

FetchHttpClient* activeFetchClient() { return active; }

platform::HttpRequestId FetchHttpClient::request(platform::HttpRequest req, platform::HttpCallback callback) {
    Impl& d = *impl_;
    const platform::HttpRequestId id = d.nextId++;
    // A refusal takes the same road as a reply: it is filed under ended with a normal id and
    // delivered by poll(), so the callback never runs inside request().
    auto refuse = [&](platform::HttpErrorKind kind, std::string why) {
        d.ended.emplace(id, Impl::Finished{std::move(callback), platform::httpFailure(kind, std::move(why))});
        return id;
    };
    if (!platform::isHttpUrl(req.url)) return refuse(platform::HttpErrorKind::BadRequest, "not an http or https URL");
    nlohmann::json headers = nlohmann::json::array();
    for (const auto& [name, value] : req.headers) {
        if (!isHeaderName(name) || !isHeaderValue(value))
            return refuse(platform::HttpErrorKind::BadRequest, "header cannot be sent: " + name);
        // Headers travel as an array of [name, value] pairs rather than an object, which keeps
        // their order and repeated names.
        headers.push_back({name, value});
    }
    // With the replace handler, invalid UTF-8 in a value becomes a replacement character; the
    // default handler would throw.
    const std::string headerText = headers.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Registered before the page is called, so that a reply arriving during pw_http_start would
    // still find its entry.
    d.running.emplace(id, std::move(callback));
    // The pointers refer to req and headerText, which end with this function, so the page has to
    // copy what it needs before returning. Ids cross as doubles, exact up to 2^53.
    pw_http_start(static_cast<double>(id), req.method == platform::HttpMethod::Post ? 1 : 0, req.url.c_str(),
                  headerText.c_str(), req.body.data(), static_cast<int>(req.body.size()), d.options.timeoutMs,
                  static_cast<double>(d.options.maxReplyBytes));
    return id;
}

// Also works between the reply and the next poll, when the result is dropped and the page has
// nothing to stop. False means the id is unknown or already delivered.
bool FetchHttpClient::cancel(platform::HttpRequestId id) {
    Impl& d = *impl_;
    if (d.running.erase(id)) {
        pw_http_cancel(static_cast<double>(id));
        return true;
    }
    return d.ended.erase(id) > 0;
}

void FetchHttpClient::finished(platform::HttpRequestId id, platform::HttpResult result) {
    Impl& d = *impl_;
    auto it = d.running.find(id);
    if (it == d.running.end()) return;
    d.ended.emplace(id, Impl::Finished{std::move(it->second), std::move(result)});
    d.running.erase(it);
}

void FetchHttpClient::poll() {
    Impl& d = *impl_;
    // Works from a copy of the ids because callbacks may start or cancel requests. One refused
    // during this loop waits for the next poll, and one cancelled by an earlier callback is
    // skipped by the lookup below.
    std::vector<platform::HttpRequestId> ids;
    for (const auto& [id, f] : d.ended) ids.push_back(id);
    for (platform::HttpRequestId id : ids) {
        auto it = d.ended.find(id);
        if (it == d.ended.end()) continue;
        // Moved out and erased before the call, so the callback can change the map freely and
        // pendingCount() no longer counts this request.
        Impl::Finished f = std::move(it->second);
        d.ended.erase(it);
        if (f.callback) f.callback(f.result);
    }
}

std::size_t FetchHttpClient::pendingCount() const { return impl_->running.size() + impl_->ended.size(); }

std::unique_ptr<platform::Services> makeWebServices(const platform::PlatformConfig& config) {
    using namespace platform;
    auto s = std::make_unique<Services>();
    s->settings = config.settings;
    s->store = std::make_unique<BrowserStore>(config.report);
    s->files = std::make_unique<BrowserFiles>(config.report);
    // Offline, no FetchHttpClient is built, so activeFetchClient() stays null.
    if (config.offline)
        s->http = std::make_unique<OfflineHttpClient>();
    else
        s->http = std::make_unique<FetchHttpClient>();
    s->images = std::make_unique<ImageDecoder>();
    s->device = std::make_unique<DesktopDevice>(config.screen, config.languageOverride);
    s->links = std::make_unique<WebLinks>(config.headless ? config.report : nullptr);
    // Runs last, when the services it receives are already filled in.
    installExtensions(*s, config);
    return s;
}

}  // namespace backend

// The page's end of a fetch: bytes and error text were allocated for us.
extern "C" EMSCRIPTEN_KEEPALIVE void pw_http_done(double id, int ok, int status, int kind, char* bytes, int count,
                                                  char* error) {
    platform::HttpResult r;
    r.ok = ok != 0;
    r.status = status;
    // The body is copied by count, not as a C string, so zero bytes in a reply survive. Both
    // buffers are freed even when no client is there to take the result.
    if (bytes && count > 0) r.body.assign(bytes, static_cast<std::size_t>(count));
    std::free(bytes);
    r.error = error ? error : "";
    std::free(error);
    using K = platform::HttpErrorKind;
    // The numbers are an agreement with the page's script and must change on both sides together;
    // a number not listed here counts as a network error.
    r.errorKind = kind == 1 ? K::BadRequest : kind == 3 ? K::Timeout : kind == 4 ? K::TooLarge : kind == 5 ? K::Status : K::Network;
    if (auto* client = backend::activeFetchClient()) client->finished(static_cast<platform::HttpRequestId>(id), std::move(r));
}
