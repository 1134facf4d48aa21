#pragma once
// Catching mice: tap the running mice until each one is caught.
#include "game/grooming/MiniGame.h"
#include "runtime/Event.h"

class MgMice : public MiniGame {
public:
    static constexpr int TAP_DAMAGE = 35;
    static constexpr double MICE_SPEEDMIN = 3;
    static constexpr double MICE_SPEEDMAX = 9;
    static constexpr int CHASE_RADIUS = 250;
    static constexpr double SPEED_GAIN = 0.3;
    static constexpr double SPEED_LOSS = 1;
    static constexpr int ARRIVE_RADIUS = 50;
    static constexpr double SCALE_STEP = 0.025;
    static constexpr int CAUGHT_FRAME = 100;
    // Kinder rules: the daze wears off by one frame every this many ticks, so that one tap a
    // second catches a mouse; a touch this many stage pixels beside a mouse still reaches it.
    static constexpr int STUN_WEAR_TICKS = 15;
    static constexpr double TOUCH_REACH = 45;

    // A running mouse and what it keeps: its target point, heading in degrees and speed.
    struct Mouse {
        groom::ClipPtr clip;
        double xx = 0, yy = 0;
        std::int32_t dir = 0;
        double spd = MICE_SPEEDMIN;
    };

    ~MgMice() override;
    void start(Groming& mc, std::int32_t ch) override;
    void upd() override;
    void dispose() override;

    [[nodiscard]] std::vector<Mouse>& mice() { return _mice; }
    [[nodiscard]] const std::vector<rt::Point>& targets() const { return _targets; }
    // One tick's turn of a heading towards nd at speed spd.
    [[nodiscard]] static std::int32_t turn(std::int32_t dir, std::int32_t nd, double spd);

private:
    void onDown(rt::MouseEvent& e);
    void newTarget(Mouse& m);
    void unsubscribe();

    Groming* _mc = nullptr;
    double _proStep = 0;
    std::vector<Mouse> _mice;
    std::vector<rt::Point> _targets;
    rt::EventDispatcher* _stage = nullptr;
    int _tick = 0;
};
