#pragma once
// Leading the cubs to the eggs: the fox follows the finger, each cub the one ahead of it.
#include "game/grooming/MiniGame.h"
#include "runtime/Event.h"

class MgAvoid : public MiniGame {
public:
    static constexpr double FOX_SPEED = 5;
    static constexpr double SPOOK_SPEED = 1;
    static constexpr double EGG_PROGRESS = 10;
    static constexpr int FOLLOW_DISTANCE = 20;
    static constexpr double AIM_WOBBLE = 20;
    static constexpr double SCATTER = 50;
    static constexpr int SORT_EVERY = 4;
    // Kinder rules: the family keeps this far inside the stage's edges, and above the toolbar.
    static constexpr double EDGE = 4;
    static constexpr double FLOOR_Y = 388;

    // The fox or a cub, and the one it follows.
    struct Unit {
        std::shared_ptr<rt::DisplayObject> mc;
        std::shared_ptr<rt::DisplayObject> target;
    };

    ~MgAvoid() override;
    void start(Groming& mc, std::int32_t ch) override;
    void upd() override;
    void dispose() override;

    // units() and eggSpots() hand out references to the live lists, so they must not be kept
    // beyond this object's life.
    [[nodiscard]] const std::vector<Unit>& units() const { return _units; }
    [[nodiscard]] const std::vector<rt::Point>& eggSpots() const { return _eggSpots; }
    [[nodiscard]] rt::Point startPoint() const { return {double(_startX), double(_startY)}; }
    [[nodiscard]] bool pressed() const { return _pressed; }

private:
    void onDown(rt::MouseEvent& e);
    void onUp(rt::MouseEvent& e);
    void moveUnit(Unit& u);
    void sendAllBack();
    void spookAway();
    void nextEgg();
    void depthSort();
    [[nodiscard]] bool eggReached() const;
    void keepInside(rt::DisplayObject& d) const;
    [[nodiscard]] groom::StagePoint onStage(const rt::DisplayObject& d) const;
    void unsubscribe();

    Groming* _mc = nullptr;
    std::vector<Unit> _units;
    std::vector<rt::Point> _eggSpots;
    groom::ClipPtr _fox, _egg, _spook, _obs;
    std::shared_ptr<rt::DisplayObject> _cur;
    std::shared_ptr<rt::DisplayObjectContainer> _contFox;
    std::int32_t _startX = 0, _startY = 0;
    bool _pressed = false;
    int _sortTick = 0;
    // Plain pointer without ownership, null until a stage is set.
    rt::EventDispatcher* _stage = nullptr;
};
