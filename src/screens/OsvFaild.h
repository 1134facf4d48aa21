#pragma once
// The fail screen: idles on frame 1; once started it plays through and replays the level.
#include <cstdint>

#include "runtime/Context.h"
#include "runtime/Event.h"
#include "runtime/MovieClip.h"

class OsvFaild : public rt::MovieClip {
public:
    // Levels lost in this run of the app (its context), over every instance.
    struct Lost;
    static inline rt::ContextValue<std::int32_t, Lost> loseNumber;

    // The frame from which the "again" arrow shows; with the kinder rules a press on it replays
    // at once. A press this many stage pixels beside the arrow still reaches it.
    static constexpr int AGAIN_FRAME = 80;
    static constexpr double AGAIN_REACH = 28;

    OsvFaild();
    ~OsvFaild() override;
    [[nodiscard]] std::string typeName() const override { return "OsvFaild"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void end();
    void onDown(rt::MouseEvent& e);
};
