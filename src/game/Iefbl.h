#pragma once
// The small interfaces shared by the nursery's objects.
#include <cstdint>

// Updated once per unpaused tick by the controller's update list.
class Iefbl {
public:
    virtual ~Iefbl() = default;
    virtual void ef() = 0;
};

// What the player can carry and drop.
class Imilked {
public:
    virtual ~Imilked() = default;
    [[nodiscard]] virtual std::int32_t milk() const = 0;
    // Dropped at (x, y): visible again; what follows is the object's own.
    virtual void actBk(std::int32_t x, std::int32_t y, bool flag = false) = 0;
};

struct LPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
