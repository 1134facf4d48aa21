#pragma once
// The rating prompt offered from the main menu.
#include <optional>
#include <string>

class RateBoxExample {
public:
    // No argument on Android; elsewhere the store id text ("" here).
    explicit RateBoxExample(std::optional<std::string> appId = std::nullopt);
    ~RateBoxExample();
    RateBoxExample(const RateBoxExample&) = delete;
    RateBoxExample& operator=(const RateBoxExample&) = delete;
    void enableInlineStoreView();
    static RateBoxExample* ins();

private:
    std::optional<std::string> _appId;
    bool _inlineStoreView = false;
};
