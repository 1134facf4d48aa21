#pragma once
// One of the mother's three nursing places: a pet lies there and drinks.
#include <cstdint>

#include "game/Iefbl.h"
#include "game/RoomHost.h"
#include "runtime/Event.h"
#include "runtime/MovieClip.h"

class KitnSuck : public rt::MovieClip, public Iefbl, public Imilked {
public:
    explicit KitnSuck(RoomHost& host);

    void ef() override;
    // (x, y) in the mother's coordinates; the flight always ends at the place.
    void actBk(std::int32_t x, std::int32_t y, bool flag = false) override;
    [[nodiscard]] std::int32_t milk() const override { return _milk; }
    void setMilk(std::int32_t v) { _milk = v; }
    void setPlace(std::int32_t x, std::int32_t y);
    [[nodiscard]] bool canTake(double stageX, double stageY) const;
    [[nodiscard]] bool fly() const { return _fly; }
    // Lands a flight at once, at the place.
    void endFlight();
    // Milk bar to the milk.
    void updBar();

    [[nodiscard]] std::string typeName() const override { return "KitnSuck"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    RoomHost& _room;
    void onStageDown(rt::Event& e);

    std::int32_t _milk = 0;
    bool _fly = false;
    std::int32_t _xs = 0, _ys = 0;
};
