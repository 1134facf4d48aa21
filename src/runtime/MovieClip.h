#pragma once
// A sprite with numbered frames (from 1), labels, frame scripts and a timeline of child instances.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Sprite.h"

namespace rt {

// Where a timeline instance stands on a frame.
struct Placement {
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
    bool operator==(const Placement&) const = default;
};

// The authored frames of an art class, shared by every clip made from it.
class Timeline {
public:
    using Factory = std::function<DisplayObjectPtr()>;

    explicit Timeline(int totalFrames = 1) : totalFrames_(totalFrames < 1 ? 1 : totalFrames) {}

    // An instance present on frames first..last; later placements stand in front of earlier ones.
    // Returns the instance's index for key().
    int place(std::string name, Factory make, int first, int last, Placement at = {});
    // From `frame` on (until the next key), the instance stands at `at`.
    void key(int instance, int frame, Placement at);
    void label(std::string name, int frame);
    void setTotalFrames(int n);

    struct Instance {
        std::string name;
        Factory make;
        int first = 1, last = 1;
        std::map<int, Placement> keys;  // frame -> placement; the first key is at `first`
    };
    [[nodiscard]] int totalFrames() const { return totalFrames_; }
    [[nodiscard]] const std::vector<Instance>& instances() const { return instances_; }
    [[nodiscard]] const std::vector<std::pair<std::string, int>>& labels() const { return labels_; }
    [[nodiscard]] std::optional<int> frameOfLabel(const std::string& name) const;
    // The label in force on a frame (the nearest at or before it), or "".
    [[nodiscard]] std::string labelAt(int frame) const;
    [[nodiscard]] const Placement* placementAt(int instance, int frame) const;  // null: absent

private:
    int totalFrames_ = 1;
    std::vector<Instance> instances_;
    std::vector<std::pair<std::string, int>> labels_;
};

class MovieClip : public Sprite {
public:
    MovieClip();
    explicit MovieClip(std::shared_ptr<const Timeline> timeline);
    ~MovieClip() override;

    // Replaces the frames and shows frame 1 (its script is pending until the next frame phase).
    void setTimeline(std::shared_ptr<const Timeline> timeline);
    [[nodiscard]] const std::shared_ptr<const Timeline>& timeline() const { return timeline_; }

    [[nodiscard]] int currentFrame() const { return currentFrame_; }
    [[nodiscard]] int totalFrames() const;
    [[nodiscard]] std::string currentLabel() const;
    [[nodiscard]] bool isPlaying() const { return playing_; }

    void play();
    void stop();
    // Frame numbers are clamped to 1..totalFrames; an unknown label is logged and ignored.
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    void nextFrame();
    void prevFrame();

    // Script run each time `frame` is entered; a second script for a frame replaces the first,
    // an empty function removes it.
    void addFrameScript(int frame, std::function<void()> script);

    [[nodiscard]] std::string typeName() const override { return "MovieClip"; }

    // Tick hooks, called by the runtime: advance the playhead of a playing clip, then run the
    // script of a frame entered since the last call.
    void advancePlayhead();
    void runPendingScript();

private:
    // Builds/removes timeline children for `frame`, coming from frame `from` (0: from nothing).
    void showFrame(int frame, int from);
    int depthFor(std::size_t instance) const;
    void gotoFrame(int frame, bool play);
    void gotoLabel(const std::string& label, bool play);
    // Runs the frame's script, then any goto the script made on this clip.
    void runScript(int frame);
    void markEnteredByGoto();
    std::optional<int> resolveLabel(const std::string& label) const;

    std::shared_ptr<const Timeline> timeline_;
    std::map<int, std::function<void()>> scripts_;
    std::vector<DisplayObjectPtr> instanceObjects_;  // per timeline instance, null while absent
    int currentFrame_ = 1;
    bool playing_ = true;
    bool scriptPending_ = true;
    bool inScript_ = false;
    std::optional<std::pair<int, bool>> deferredGoto_;  // frame, play
    // A goto made outside the frame phase shows its frame for a whole tick: the next playhead
    // step is skipped.
    bool holdFrame_ = false;
};

}  // namespace rt
