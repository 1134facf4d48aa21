/*
 * Turns a scene name into a new root object; names are compared exactly, and any other name,
 * including "game" and an empty one, gives AppRoot.
 */
#include "app/Root.h"

#include "app/AppRoot.h"
#include "app/BunnyMarkScene.h"
#include "app/DemoScene.h"
#include "app/StringsScene.h"

namespace app {

std::shared_ptr<rt::DisplayObject> createRoot(const std::string& scene) {
    if (scene == "demo") return std::make_shared<DemoScene>();
    if (scene == "bunnymark") return std::make_shared<BunnyMarkScene>();
    if (scene == "strings") return std::make_shared<StringsScene>();
    return std::make_shared<AppRoot>();
}

}  // namespace app
