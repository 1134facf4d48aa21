#pragma once
// What the level screens (loading, win, fail, the win room) ask of the game that shows them.
// The game implements it; the screens never see the game itself.
#include <cstdint>

namespace rt {
class Event;
}
class OsvLoading;

class LevelHost {
public:
    // The game showing the screens; none before it is built or after it is gone.
    [[nodiscard]] static LevelHost* current();

    virtual void newLevel(std::int32_t nm, bool reset) = 0;
    virtual void levelPlus() = 0;
    virtual void replayLevel() = 0;
    virtual void chooseLevel() = 0;
    virtual void setPause(bool v) = 0;
    virtual void moreGamesLink(rt::Event* e) = 0;
    [[nodiscard]] virtual std::int32_t levelMax() const = 0;
    // The family the results show: a grooming step's groomed pet's, else the level's.
    [[nodiscard]] virtual std::int32_t family() const = 0;
    [[nodiscard]] virtual OsvLoading& osvLoading() const = 0;

protected:
    ~LevelHost() = default;
};
