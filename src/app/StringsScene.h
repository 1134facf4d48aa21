#pragma once
// One label from each string set, each set found by its class name, in the chosen language:
// `--scene strings` shows at a glance that every string set is registered and reads its texts.
#include <memory>

#include "runtime/Sprite.h"

class LocalizationGAMETITLE;

namespace app {

class StringsScene : public rt::Sprite {
public:
    StringsScene();
    ~StringsScene() override;

    [[nodiscard]] std::string typeName() const override { return "StringsScene"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    // The app-wide set registers its instance only once one exists; the scene makes it if the
    // run has none yet.
    std::unique_ptr<LocalizationGAMETITLE> _gameTitle;
};

}  // namespace app
