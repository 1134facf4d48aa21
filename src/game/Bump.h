#pragma once
// A floor pad spot: clean pad, soiled pad, no pad, or a soiled pad flying back.
#include <cstdint>

#include "game/Iefbl.h"
#include "game/RoomHost.h"
#include "runtime/Event.h"
#include "runtime/MovieClip.h"

class Bump : public rt::MovieClip, public Iefbl {
public:
    explicit Bump(RoomHost& host);

    void ef() override;
    void actBk(std::int32_t x, std::int32_t y);
    [[nodiscard]] bool canTake(double stageX, double stageY) const;
    [[nodiscard]] bool fly() const { return _fly; }
    // Lands a flight at once, at home, as an empty spot.
    void endFlight();

    [[nodiscard]] std::string typeName() const override { return "Bump"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    RoomHost& _room;
    void onStageDown(rt::Event& e);

    bool _fly = false;
    std::int32_t _xs = 0, _ys = 0;
    int _landFrame = 2;
};
