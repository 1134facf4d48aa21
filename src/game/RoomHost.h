#pragma once
// What the pets, the things and the marks in the room ask of the controller that holds them:
// whether play stands still, whether a press is theirs, where to crawl next; and to be taken,
// to leave a puddle, to show a mistake, to leave the update list. The controller implements it
// and hands it to each piece it builds.
#include <cstdint>

#include "game/Iefbl.h"

namespace rt {
class DisplayObject;
}
class Kitn;
class KitnSuck;
class Item;
class Bump;

class RoomHost {
public:
    [[nodiscard]] virtual bool pause() const = 0;
    [[nodiscard]] virtual bool kitnAlreadyTaken() const = 0;
    // True when obj may take the press now being handled: one press takes the topmost thing.
    [[nodiscard]] virtual bool pressPicks(const rt::DisplayObject* obj) const = 0;
    // The level's family (1 kittens, 2 puppies, 3 foxes).
    [[nodiscard]] virtual std::int32_t type() const = 0;
    [[nodiscard]] virtual double milkRecoverSpeed() const = 0;
    // A free floor spot, read with pointNewPos.
    virtual void updPointNewPos() = 0;
    [[nodiscard]] virtual const LPoint& pointNewPos() const = 0;

    virtual void takeKitn(Kitn& k) = 0;
    virtual void takeKitnFromMom(KitnSuck& k) = 0;
    virtual void takeBump(Bump& b) = 0;
    virtual void takeItem(Item& it) = 0;
    // The carried thing is let go.
    virtual void checkCurRls() = 0;
    virtual void addPiss(std::int32_t x, std::int32_t y) = 0;
    virtual void errorShow(std::int32_t x, std::int32_t y) = 0;
    virtual void delFromUpdList(const Iefbl* obj) = 0;

protected:
    ~RoomHost() = default;
};
