#pragma once
// The settings button: carries the privacy and consent buttons into a corner of the screen.
#include <memory>

#include "runtime/Event.h"
#include "runtime/MovieClip.h"

class BtnConfig : public rt::MovieClip {
public:
    BtnConfig();
    ~BtnConfig() override;

    [[nodiscard]] int orientation() const { return _orientation; }
    [[nodiscard]] std::shared_ptr<rt::MovieClip> menu() const;
    void alignBtnConfig();
    // Quadrant of a stage point: 1 upper left, 2 upper right, 3 lower right, 4 lower left;
    // a point on a centre line counts as 1.
    [[nodiscard]] static int quadrantOf(double x, double y);

    [[nodiscard]] std::string typeName() const override { return "BtnConfig"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void onAdded(rt::Event& e);
    void check(rt::Event& e);
    void finish();

    rt::MovieClip* _stg = nullptr;
    std::weak_ptr<rt::DisplayObject> _stgRef;
    int _stgFrm = 1;
    int _orientation = 1;
    bool _started = false;
};
