#pragma once
// The party after the last level: Replay and More games from frame 10, back to level selection
// at its end.
#include "runtime/Event.h"
#include "runtime/MovieClip.h"

class WinRoom : public rt::MovieClip {
public:
    WinRoom();
    ~WinRoom() override;
    [[nodiscard]] std::string typeName() const override { return "WinRoom"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void hookButtons();
    void hndReplay(rt::Event& e);
    void hndMoreGames(rt::Event& e);
    void end();
    bool _replayed = false;  // Replay was pressed on this showing
};
