#pragma once
// The toolbar of the grooming levels: the nursery toolbar on its grooming frame.
#include "game/Gui.h"

class GuiGroom : public Gui {
public:
    explicit GuiGroom(GuiHost* game = nullptr) : Gui(game, 2) {}
    [[nodiscard]] std::string typeName() const override { return "GuiGroom"; }
};
