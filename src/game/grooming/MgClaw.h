#pragma once
// Trimming claws: file four claws on one paw, then four on the next.
#include "game/grooming/MiniGame.h"

class MgClaw : public MiniGame {
public:
    static constexpr int CLAWS = 4;
    static constexpr int PAW_WAIT = 15;      // ticks before the paw leaves
    static constexpr double PAW_OUT = -900;  // out of sight to the left
    static constexpr double PAW_IN = 900;    // comes back in from here
    static constexpr int FILING_STEPS = 29;  // filing steps of one claw

    enum class State { Filing, Leaving, Coming };

    void start(Groming& mc, std::int32_t ch) override;
    void upd() override;
    void dispose() override;

    [[nodiscard]] State state() const { return _state; }
    [[nodiscard]] int clawIndex() const { return _idx; }
    [[nodiscard]] bool shifted() const { return _shifted; }
    [[nodiscard]] const groom::ClipPtr& current() const { return _cur; }

private:
    void filing();
    void leaving();
    void coming();
    // Takes the next claw; true when that finished the game.
    bool nextClaw();

    Groming* _mc = nullptr;
    double _proStep = 0;
    std::vector<groom::ClipPtr> _claws;
    groom::ClipPtr _file, _paw, _cur;
    std::shared_ptr<rt::DisplayObjectContainer> _cont;
    int _idx = -1;
    bool _shifted = false;
    int _wait = 0;
    State _state = State::Filing;
};
