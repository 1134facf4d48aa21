#pragma once
// The boot gate: waits for the advertising identifier, starts the consent controller and
// announces when consent is settled.
#include <memory>
#include <optional>
#include <string>

#include "runtime/Event.h"
#include "runtime/MovieClip.h"

class BootUp : public rt::MovieClip {
    struct Token {};

public:
    static constexpr const char* CONSENT_ACQUIRE = "CONSENT_ACQUIRE";
    static constexpr int STAGE_WIDTH = 1280;
    static constexpr int STAGE_HEIGHT = 768;

    // Only init() holds a token; any other construction is a programming error.
    explicit BootUp(const Token* token);
    ~BootUp() override;

    static std::shared_ptr<BootUp> init();
    static BootUp& instance();  // throws before init()
    [[nodiscard]] static bool initialised();

    [[nodiscard]] bool isInit() const { return _isInit; }
    [[nodiscard]] bool isIBA() const { return _isIBA; }
    [[nodiscard]] const std::optional<std::string>& advertiserId() const { return _advertiserId; }
    [[nodiscard]] bool isCoppa() const;
    [[nodiscard]] bool isCoppaEU() const;
    [[nodiscard]] std::string getContentRating() const;
    void addConfigBtn(rt::MovieClip& container);

    void hndSeverStringLoaded();
    void hndFormsClosed();

    [[nodiscard]] std::string typeName() const override { return "BootUp"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

    // Stops listening to the probe and to its own frames: its run has ended.
    void leave();

private:
    void receivedAdId(rt::Event& e);
    void initRoot(rt::Event& e);
    void logConsentDump() const;

    bool _isInit = false;
    bool _isIBA = true;
    std::optional<std::string> _advertiserId;
    bool _bootStarted = true;
    bool _waitingForId = true;
};
