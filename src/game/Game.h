#pragma once
// The game controller: owns the room, the screens and the level flow.
#include "runtime/Sprite.h"

class Game : public rt::Sprite {
public:
    Game();
    [[nodiscard]] std::string typeName() const override { return "Game"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }
};
