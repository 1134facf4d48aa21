#pragma once
// Root of the display list: logical size, frame rate, pointer position, display settings.
#include <cstdint>
#include <string>

#include "runtime/DisplayObjectContainer.h"

namespace rt {

class Runtime;

enum class StageAlign { TopLeft, Top, Center };
enum class StageScaleMode { ExactFit, NoScale, ShowAll, NoBorder };
enum class StageDisplayState { Normal, FullScreen, FullScreenInteractive };

class Stage : public DisplayObjectContainer {
public:
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 768;

    explicit Stage(Runtime& runtime);
    ~Stage() override;

    [[nodiscard]] int stageWidth() const { return WIDTH; }
    [[nodiscard]] int stageHeight() const { return HEIGHT; }
    [[nodiscard]] double frameRate() const { return frameRate_; }
    void setFrameRate(double fps);

    // Pointer position in stage coordinates.
    [[nodiscard]] double mouseX() const { return mouseX_; }
    [[nodiscard]] double mouseY() const { return mouseY_; }

    [[nodiscard]] StageAlign align() const { return align_; }
    void setAlign(StageAlign a) { align_ = a; }
    [[nodiscard]] StageScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(StageScaleMode m) { scaleMode_ = m; }
    [[nodiscard]] StageDisplayState displayState() const { return displayState_; }
    void setDisplayState(StageDisplayState s) { displayState_ = s; }

    [[nodiscard]] Runtime& runtime() const { return runtime_; }

    // Bumped by every change that can alter the picture; a frame equal to the last drawn
    // revision needs no work.
    [[nodiscard]] std::uint64_t revision() const { return revision_; }
    void invalidate() { ++revision_; }

    [[nodiscard]] std::string typeName() const override { return "Stage"; }

private:
    friend class Runtime;
    friend class DisplayObjectContainer;
    // Clips joined, left or changed places: the tick's list of clips is taken again.
    void clipsChanged() { clipsChanged_ = true; }
    bool clipsChanged_ = false;
    Runtime& runtime_;
    double frameRate_ = 30;
    double mouseX_ = 0, mouseY_ = 0;
    StageAlign align_ = StageAlign::TopLeft;
    StageScaleMode scaleMode_ = StageScaleMode::ExactFit;
    StageDisplayState displayState_ = StageDisplayState::Normal;
    std::uint64_t revision_ = 1;
};

}  // namespace rt
