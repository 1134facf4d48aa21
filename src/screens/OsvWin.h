#pragma once
// The win screen: idles on frame 1; once started it waits at 16 for Next, and its last frame
// hands on to the next level.
#include "runtime/Event.h"
#include "runtime/MovieClip.h"

class OsvWin : public rt::MovieClip {
public:
    static constexpr int WAIT_FRAME = 16;
    OsvWin();
    ~OsvWin() override;
    [[nodiscard]] std::string typeName() const override { return "OsvWin"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void hndNext(rt::Event& e);
    void hndMoreGames(rt::Event& e);
    void end();

    // A Next pressed while the screen comes in counts: the screen goes on past its wait.
    bool _nextPressed = false;
};
