#include "game/Game.h"

#include "app/Main.h"
#include "art/Draw.h"

Game::Game() {
    setScale(Main::SCALE);
    // The nursery room arrives with the game controller; until then a calm, empty room.
    auto& g = graphics();
    g.beginFill(art::color::cream);
    g.drawRect(0, 0, 800, 480);
    g.endFill();
    g.beginFill(art::color::peach);
    g.drawRect(0, 370, 800, 110);
    g.endFill();
    art::paw(g, 400, 220, 40, art::color::pink);
}
