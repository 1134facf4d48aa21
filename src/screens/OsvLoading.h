#pragma once
// Level selection and the loading view between levels (minimal version: the choice and the wait).
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/Event.h"
#include "runtime/MovieClip.h"

class OsvLoading : public rt::MovieClip {
public:
    // Ad occasions; the loading view shows only when the counter is a multiple of _admobShowEvery.
    static inline std::int32_t _admobCounter = 1;
    static inline std::int32_t _admobShowEvery = 3;
    static inline std::int32_t _admobCounter2 = 1;

    OsvLoading();
    ~OsvLoading() override;

    void stateChooseLevel();
    void stateLoading();
    void setToLevel(std::int32_t v) { _toLevel = v; }
    [[nodiscard]] std::int32_t toLevel() const { return _toLevel; }
    void reset();

    bool skipLoading = true;

    [[nodiscard]] std::string typeName() const override { return "OsvLoading"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void onPress(rt::Event& e);
    void onTick(rt::Event& e);
    void leaveStates();
    void startLevel();

    std::int32_t _toLevel = -1;
    std::int32_t _timer = 0;
    std::int32_t _timerMax = 150;
    bool _updateBar = true;
    bool _initedLoading = false;
    bool _initedChooseLevel = false;
    std::vector<std::shared_ptr<rt::MovieClip>> _arrBtn;
};
