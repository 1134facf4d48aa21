#pragma once
// A small cheerful scene that shows the runtime at work: a bouncing ball clip with a frame
// script, a greeting and a button. Used by `--scene demo` and by the backend's own tests.
#include <memory>

#include "runtime/ArtLibrary.h"
#include "runtime/MovieClip.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"

namespace app {

class DemoScene : public rt::Sprite {
public:
    // Art class of the bouncing ball, registered by registerArt.
    static constexpr const char* BALL_CLASS = "DemoBallMc";
    static constexpr int BALL_FRAMES = 24;

    static void registerArt(rt::ArtLibrary& library);

    DemoScene();
    ~DemoScene() override;

    [[nodiscard]] std::string typeName() const override { return "DemoScene"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

    [[nodiscard]] int clicks() const { return clicks_; }

private:
    void onButtonClick(rt::MouseEvent& e);

    std::shared_ptr<rt::MovieClip> ball_;
    std::shared_ptr<rt::Sprite> button_;
    std::shared_ptr<rt::TextField> counter_;
    int clicks_ = 0;
};

}  // namespace app
