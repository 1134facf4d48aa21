#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Opens web pages in the system's browser.
class Links {
public:
    virtual ~Links() = default;
    // False when the URL is refused (see isBrowserUrl) or could not be handed on.
    virtual bool open(std::string_view url) = 0;
};

// Only http:// and https:// (scheme in any case), with a host, at most 8 KiB, and no
// spaces or control characters.
[[nodiscard]] bool isBrowserUrl(std::string_view url);

// Hands the URL to xdg-open as a single argument, never through a shell.
class DesktopLinks : public Links {
public:
    // The opener program is a parameter so tests need not start a browser.
    explicit DesktopLinks(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
    bool open(std::string_view url) override;

private:
    std::string opener_;
};

// Opens nothing and tells each accepted URL to `report` as "open link URL": a run without a
// window starts no browser, and a test reading its log sees what would have opened.
class ReportedLinks : public Links {
public:
    explicit ReportedLinks(std::function<void(const std::string&)> report) : report_(std::move(report)) {}
    bool open(std::string_view url) override;

private:
    std::function<void(const std::string&)> report_;
};

// Records the URLs it was asked to open.
class FakeLinks : public Links {
public:
    bool open(std::string_view url) override;
    [[nodiscard]] const std::vector<std::string>& opened() const { return opened_; }
    [[nodiscard]] const std::vector<std::string>& refused() const { return refused_; }

private:
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
};

}  // namespace platform
