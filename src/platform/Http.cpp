/*
 * Builds requests for the convenience calls and holds the text helpers around them. postForm()
 * encodes its fields and goes through post(); get() and post() end in the virtual request(), so
 * one implementation of that serves all three.
 */
#include "platform/Http.h"

#include <cctype>

namespace platform {

HttpRequestId HttpClient::get(std::string url, HttpCallback callback, HttpHeaders headers) {
    return request(HttpRequest{HttpMethod::Get, std::move(url), std::move(headers), {}}, std::move(callback));
}

HttpRequestId HttpClient::post(std::string url, std::string body, std::string contentType, HttpCallback callback,
                               HttpHeaders headers) {
    // Appended after the caller's own headers, which stay as given.
    headers.emplace_back("Content-Type", std::move(contentType));
    return request(HttpRequest{HttpMethod::Post, std::move(url), std::move(headers), std::move(body)},
                   std::move(callback));
}

HttpRequestId HttpClient::postForm(std::string url, const FormFields& fields, HttpCallback callback,
                                   HttpHeaders headers) {
    return post(std::move(url), formEncode(fields), "application/x-www-form-urlencoded", std::move(callback),
                std::move(headers));
}

std::string urlEncode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // std::isalnum is undefined for negative values other than EOF, so the byte is made
        // unsigned first.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            // High four bits first, then the low four: a space, 0x20, becomes "%20". A multi-byte
            // UTF-8 character gets one escape per byte.
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

std::string formEncode(const FormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Every field adds at least '=', so out is empty only before the first one, even when
        // names and values are empty.
        if (!out.empty()) out += '&';
        out += urlEncode(name);
        out += '=';
        out += urlEncode(value);
    }
    return out;
}

bool isHttpUrl(std::string_view url) {
    auto schemeIs = [&](std::string_view scheme) {
        if (url.size() < scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            // Only the URL's side is lowered, so the scheme passed in must be lower case.
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        }
        return true;
    };
    std::size_t rest = 0;
    if (schemeIs("https://"))
        rest = 8;
    else if (schemeIs("http://"))
        rest = 7;
    else
        return false;
    if (url.size() == rest || url[rest] == '/') return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

// The body stays empty; FakeHttpClient::respond() fills it in afterwards for a scripted error
// status.
HttpResult httpFailure(HttpErrorKind kind, std::string error, int status) {
    HttpResult r;
    r.ok = false;
    r.status = status;
    r.errorKind = kind;
    r.error = std::move(error);
    return r;
}

}  // namespace platform
