/*
 * Hands the session two callbacks: one prepares text measuring and stage drawing, the other builds
 * the services from a given configuration.
 */
#include "backend/DesktopPlatform.h"

#include "render/PangoTextEngine.h"
#include "render/StageSnapshot.h"

namespace backend {

SessionPlatform desktopPlatform() {
    return {
        [] {
            (void)render::PangoTextEngine::measureWith();
            render::installStageDrawer();
        },
        [](const platform::PlatformConfig& config) { return platform::makeDesktopServices(config); },
    };
}

}  // namespace backend
