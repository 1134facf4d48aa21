/*
 * Keeps one pet's state between ticks: carried while _act is set, flying home while _fly is,
 * walking otherwise. The room drives it through ef, and actBk ends a carry by clearing _act and
 * setting _fly.
 */
#pragma once
// A wandering baby pet: crawls between free floor spots, grows hungry and fills towards a puddle.
#include <cstdint>
#include <memory>

#include "game/Iefbl.h"
#include "game/RoomHost.h"
#include "runtime/Event.h"
#include "runtime/MovieClip.h"
#include "runtime/Sprite.h"

class Kitn : public rt::Sprite, public Iefbl, public Imilked {
public:
    static constexpr double SCALE = 1.2;
    Kitn(RoomHost& host, std::shared_ptr<rt::DisplayObject> shadow, bool noPiss, std::int32_t type, double startMilkLvl);
    ~Kitn() override;

    void ef() override;
    void actBk(std::int32_t x, std::int32_t y, bool flag = false) override;
    [[nodiscard]] std::int32_t milk() const override { return _milk; }
    // Leaves the bar as it is until the next barFrames call; values from 0 to 10000 keep it on
    // frames 1 to 100.
    void setMilk(std::int32_t v) { _milk = v; }
    [[nodiscard]] std::shared_ptr<rt::MovieClip> ps() const;

    // True when a press at the stage point would take this pet now.
    [[nodiscard]] bool canTake(double stageX, double stageY) const;
    // Stops listening to the stage: the pet's level is over.
    void release();

    [[nodiscard]] bool act() const { return _act; }
    [[nodiscard]] bool fly() const { return _fly; }
    [[nodiscard]] std::int32_t piss() const { return _piss; }
    void setPiss(std::int32_t v) { _piss = v; }
    [[nodiscard]] std::int32_t errTime() const { return _errTime; }
    [[nodiscard]] rt::MovieClip& anim() const { return *_anim; }
    // Call only on a pet built with a shadow, which the constructor does not require.
    [[nodiscard]] const rt::DisplayObject& shadow() const { return *_shadow; }

    [[nodiscard]] std::string typeName() const override { return "Kitn"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void onStageDown(rt::Event& e);
    void newTarget();
    void updBars();
    void barFrames();

    RoomHost& _room;
    bool _act = false;
    bool _fly = false;
    std::shared_ptr<rt::MovieClip> _anim;
    std::int32_t _milk = 10000;
    std::int32_t _milkMax = 10000;
    std::int32_t _milkStep = 9;
    std::int32_t _piss = 0;
    double _speed = 0.5;
    // Heading in whole degrees, 0 to the right and 90 up.
    std::int32_t _direction = 0;
    std::int32_t _nx = 0, _ny = 0;
    // Where a flight ends: the pick-up point, or the drop point after a flagged actBk.
    std::int32_t _xs = 0, _ys = 0;
    // Ticks in a row at zero milk since the last mistake shown.
    std::int32_t _errTime = 0;
    bool _noPiss = true;
    double _startMilkLvl = 1;
    std::shared_ptr<rt::DisplayObject> _shadow;
};
