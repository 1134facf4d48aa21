#pragma once

#include "platform/extensions/PollQueue.h"

#include <functional>
#include <optional>
#include <string>

namespace platform {

// The device's advertising identifier and the user's limit-ad-tracking choice.
class AdvertisingId {
public:
    // id is none when the platform gives none; limitAdTracking true means the user
    // limited ad tracking.
    using Callback = std::function<void(const std::optional<std::string>& id, bool limitAdTracking)>;

    virtual ~AdvertisingId() = default;
    [[nodiscard]] virtual bool isSupported() const = 0;
    virtual void init(const std::string& developerKey) = 0;
    [[nodiscard]] virtual std::string version() const = 0;
    // The answer comes once, from a later poll().
    virtual void requestId(Callback callback) = 0;
    virtual void poll() = 0;
};

// No identifier on a desktop: a request is answered with none and false.
class UnsupportedAdvertisingId : public AdvertisingId {
public:
    [[nodiscard]] bool isSupported() const override { return false; }
    void init(const std::string&) override {}
    [[nodiscard]] std::string version() const override { return "0"; }
    void requestId(Callback callback) override {
        queue_.after(1, [cb = std::move(callback)] {
            if (cb) cb(std::nullopt, false);
        });
    }
    void poll() override { queue_.poll(); }

private:
    PollQueue queue_;
};

// Answers with a configured identifier and flag a few polls after the request.
class SimulatedAdvertisingId : public AdvertisingId {
public:
    explicit SimulatedAdvertisingId(std::optional<std::string> id = "3f6b2c1e-8a4d-4e7f-9b20-5c1d7e9a0f42",
                                    bool limitAdTracking = false, int answerPolls = 2)
        : id_(std::move(id)), limit_(limitAdTracking), answerPolls_(answerPolls) {}

    [[nodiscard]] bool isSupported() const override { return true; }
    void init(const std::string& developerKey) override {
        developerKey_ = developerKey;
        initialized_ = true;
    }
    [[nodiscard]] std::string version() const override { return "1.0.0-simulated"; }
    void requestId(Callback callback) override {
        ++requests_;
        queue_.after(answerPolls_, [this, cb = std::move(callback)] {
            if (cb) cb(id_, limit_);
        });
    }
    void poll() override { queue_.poll(); }

    void setAnswer(std::optional<std::string> id, bool limitAdTracking) {
        id_ = std::move(id);
        limit_ = limitAdTracking;
    }
    [[nodiscard]] bool initialized() const { return initialized_; }
    [[nodiscard]] const std::string& developerKey() const { return developerKey_; }
    [[nodiscard]] int requestCount() const { return requests_; }

private:
    std::optional<std::string> id_;
    bool limit_;
    int answerPolls_;
    std::string developerKey_;
    bool initialized_ = false;
    int requests_ = 0;
    PollQueue queue_;
};

}  // namespace platform
