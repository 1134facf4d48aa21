#include "app/Root.h"

#include "app/DemoScene.h"

namespace app {

std::shared_ptr<rt::DisplayObject> createRoot(const std::string& scene) {
    (void)scene;  // only the demo so far
    return std::make_shared<DemoScene>();
}

}  // namespace app
