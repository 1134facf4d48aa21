#pragma once
// Washing off: the jug slides by itself; holding the press tips it until it pours.
#include "game/grooming/MiniGame.h"
#include "runtime/Event.h"

class MgWashOff : public MiniGame {
public:
    static constexpr int TIP_FRAME = 20;     // fully tipped: the pour starts
    static constexpr int POUR_FRAMES = 30;   // jug frames 20 to 49 pour
    static constexpr double SPEED = 5;       // design units per tick
    static constexpr double LEFT = 133;      // design x
    static constexpr double RIGHT = 650;     // design x
    static constexpr double STREAM_DX = 50;  // the stream falls this far right of the jug

    ~MgWashOff() override;
    void start(Groming& mc, std::int32_t ch) override;
    void upd() override;
    void dispose() override;

    [[nodiscard]] bool pressed() const { return _pressed; }

private:
    void onDown(rt::MouseEvent& e);
    void onUp(rt::MouseEvent& e);
    void move();
    void unsubscribe();

    Groming* _mc = nullptr;
    double _proStep = 0;
    std::vector<groom::ClipPtr> _pieces;
    groom::ClipPtr _pot;
    int _dir = 1;
    // Zero before the first tip, so that a press held from the start shows frame n on tick n.
    int _tilt = 0;
    bool _pressed = false;
    rt::EventDispatcher* _stage = nullptr;
};
