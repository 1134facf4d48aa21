#pragma once
// The banner strip's part of the promotion client's state, and where the strip stands.
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "runtime/DisplayObjectContainer.h"
#include "runtime/ListenerOwner.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"

class Background;
class Frame1;
class TavimoBannerHost;

// Owns listeners and timed calls of one state of the client.
struct TavimoOwner : rt::ListenerOwner {};

// Where the banner strip stands, as given to show.
struct TavimoBannerParams {
    std::string type;
    double x = 0, y = 0, width = 0, height = 0;
    double cont_x = 0, cont_y = 0, cont_width = 0, cont_height = 0;
    double thumb_size = 0;
};

struct TavimoBannerState {
    TavimoBannerParams params;
    std::weak_ptr<rt::DisplayObjectContainer> root;
    std::shared_ptr<rt::MovieClip> back;
    std::shared_ptr<rt::MovieClip> _thumbsContainer;
    double _thumbSeparation = 0;
    std::optional<nlohmann::json> dataLoaded;
    std::vector<std::shared_ptr<Frame1>> icons;
    std::vector<std::shared_ptr<Frame1>> iconsNext;
    std::shared_ptr<Background> bgH;
    std::shared_ptr<Background> bgV;
    std::shared_ptr<rt::MovieClip> bannerMc;
    std::int32_t iconInxNow = 0;
    double bannerPause = 0;  // seconds before the automatic advance resumes
    double bannerClock = 0;  // seconds since the last automatic advance
    // Owns the strip's listeners and its pending build: a fresh state drops them.
    std::unique_ptr<TavimoOwner> owner = std::make_unique<TavimoOwner>();
    rt::TimerId pendingBuild = 0;
    // The banner slots on the stage, by the name of the screen that holds each.
    std::map<std::string, std::weak_ptr<TavimoBannerHost>> hosts;

    // Undoes what the strip put on the stage and in the runtime as its state ends.
    void release();
};
