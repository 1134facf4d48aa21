#pragma once
// The grooming sequence: five mini-games in turn on one animal, with their own toolbar.
#include <array>
#include <cstdint>
#include <memory>

#include "game/grooming/GroomHost.h"
#include "game/grooming/MiniGame.h"
#include "runtime/Event.h"
#include "runtime/MovieClip.h"

class OsvWin;
class GuiGroom;

class Groming : public rt::MovieClip {
public:
    // The kinds by index: foam, rub, wash off, wipe, mice, claws, eggs.
    using MakeAct = std::unique_ptr<MiniGame> (*)();
    static const std::array<MakeAct, 7> _arrAllAct;
    // Frames of the scene clip: 1 to 7 the games, the last one the empty rest scene.
    static constexpr int ACT_COUNT = 5;

    // Where the hint picture sits while a grooming step runs (design coordinates).
    static constexpr double HINT_X = 535, HINT_Y = 353;

    // Without a game (a sequence shown on its own) it runs whenever it ticks and shows no hint.
    explicit Groming(std::shared_ptr<OsvWin> osvWin = nullptr, GroomHost* game = nullptr);
    ~Groming() override;

    // Starts the mini-game of step numActNow for the character.
    void startNew(std::int32_t ch);
    // Leaves the level: the next visit starts at foaming again.
    void backToMenu();
    // Adds progress in percent; true when that completed the running mini-game (now disposed).
    bool proPlus(double add);

    [[nodiscard]] std::int32_t numActNow() const { return _numActNow; }
    void setNumActNow(std::int32_t n) { _numActNow = n; }
    [[nodiscard]] double pro() const { return _pro; }
    [[nodiscard]] std::int32_t character() const { return _char; }
    [[nodiscard]] MiniGame* actNow() const { return _actNow.get(); }
    // The grooming toolbar, made on first use.
    [[nodiscard]] GuiGroom& gui();
    // Kind index of step n for character ch.
    [[nodiscard]] static int kindOf(std::int32_t n, std::int32_t ch) { return n == 4 ? 4 + (ch - 1) : n; }
    // Hint frame of step n for character ch.
    [[nodiscard]] static int hintFrameOf(std::int32_t n, std::int32_t ch) { return n == 4 ? 9 + ch : 6 + n; }

    [[nodiscard]] std::string typeName() const override { return "Groming"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void onTick(rt::Event& e);
    void redraw();
    void showHint(int frame);
    void endAct();

    std::unique_ptr<MiniGame> _actNow;
    // A game disposed during its own tick lives until that tick has returned.
    std::unique_ptr<MiniGame> _retired;
    double _pro = 0;
    std::int32_t _numActNow = 0;
    std::int32_t _char = -1;
    std::shared_ptr<OsvWin> _osvWin;
    GroomHost* _game;
    std::shared_ptr<GuiGroom> _gui;
};
