#pragma once
// The fail screen: idles on frame 1; once started it plays through and replays the level.
#include <cstdint>

#include "runtime/MovieClip.h"

class OsvFaild : public rt::MovieClip {
public:
    // Levels lost in this run of the app, over every instance.
    static inline std::int32_t loseNumber = 0;

    OsvFaild();
    [[nodiscard]] std::string typeName() const override { return "OsvFaild"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void end();
};
