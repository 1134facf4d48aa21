#pragma once

namespace rt {
class Event;
}

// What the toolbar asks of the game it sits in: to stand still or go on, to go back to level
// selection, to show more games.
class GuiHost {
public:
    virtual void pauseGui(bool v) = 0;
    virtual void chooseLevel() = 0;
    virtual void moreGamesLink(rt::Event* e) = 0;

protected:
    ~GuiHost() = default;
};
