#pragma once
// The room's things to carry: the bowl, the stack of clean pads, water and food.
#include <cstdint>

#include "game/Iefbl.h"
#include "game/RoomHost.h"
#include "runtime/Event.h"
#include "runtime/MovieClip.h"

class Item : public rt::MovieClip, public Iefbl, public Imilked {
public:
    Item(RoomHost& host, int frame);

    void ef() override;
    void actBk(std::int32_t x, std::int32_t y, bool flag = false) override;
    [[nodiscard]] std::int32_t milk() const override { return 0; }
    // A press there takes it: on its drawn shape, or with `near` anywhere in a finger's square
    // around it.
    [[nodiscard]] bool canTake(double stageX, double stageY, bool near = false) const;
    [[nodiscard]] bool fly() const { return _fly; }
    // Lands a flight at once, at home.
    void endFlight();
    void setHome(std::int32_t x, std::int32_t y);

    [[nodiscard]] std::string typeName() const override { return "Item"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    RoomHost& _room;
    void onStageDown(rt::Event& e);

    // Set by actBk and cleared on arrival; canTake refuses while it is set.
    bool _fly = false;
    std::int32_t _xs = 0, _ys = 0;
};
