#pragma once
// The toolbar along the bottom of the room: progress, time left, music, effects, pause, levels.
#include <memory>

#include "game/GuiHost.h"
#include "runtime/Event.h"
#include "runtime/MovieClip.h"

namespace rt {
class Shape;
}

class Gui : public rt::MovieClip {
public:
    explicit Gui(GuiHost& game);
    ~Gui() override;

    // Operates the pause toggle once.
    void pasTrig(rt::Event* e = nullptr);
    // The pause button shows "running" without changing the pause.
    void pauseBtnOff() {
        if (auto b = getChild<rt::MovieClip>("btnPas")) b->gotoAndStop(2);
    }

    [[nodiscard]] std::shared_ptr<rt::MovieClip> vis1() const { return getChild<rt::MovieClip>("vis1"); }
    [[nodiscard]] std::shared_ptr<rt::MovieClip> vis2() const { return getChild<rt::MovieClip>("vis2"); }

    [[nodiscard]] std::string typeName() const override { return "Gui"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

protected:
    // The grooming toolbar shares the art on another frame; it may be shown without a game.
    Gui(GuiHost* game, int frame);

private:
    void wire(int frame);
    void spreadForFingers(int frame);
    void onDown(rt::Event& e);
    void onOver(rt::Event& e);
    void onOut(rt::Event& e);
    [[nodiscard]] rt::MovieClip* toggleOf(rt::Event& e) const;
    // The hold on the level button: a ring fills around it, and leaves when full.
    void startHold();
    void holdTick(rt::Event& e);
    void holdUp(rt::Event& e);
    void endHold();
    void drawRing();
    [[nodiscard]] int holdTicksNeeded() const;

    GuiHost* _game;
    int _holdTicks = -1;  // -1: no hold
    double _ringRadius = 0;
    std::shared_ptr<rt::Shape> _ring;
    rt::EventDispatcher* _holdStage = nullptr;
};
