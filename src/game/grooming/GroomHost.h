#pragma once

#include "game/GuiHost.h"

class Hint;

// What the grooming sequence asks of the game it runs in: whether play stands still, whether
// progress is sped up for testing, and the hint panel; its toolbar asks the rest.
class GroomHost : public GuiHost {
public:
    [[nodiscard]] virtual bool pause() const = 0;
    [[nodiscard]] virtual bool playHeld() const = 0;
    [[nodiscard]] virtual bool fastWin() const = 0;
    [[nodiscard]] virtual Hint& hint() const = 0;

protected:
    ~GroomHost() = default;
};
