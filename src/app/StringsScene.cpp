/*
 * Draws a plain background and adds three labels, one for each string set, looking each set up in
 * the class registry by name. The sets must be registered before the scene is built.
 */
#include "app/StringsScene.h"

#include "art/Draw.h"
#include "localization/ClassRegistry.h"
#include "localization/LocPWK.h"
#include "localization/LocTAVIMO.h"
#include "localization/LocalizationGAMETITLE.h"
#include "runtime/Log.h"
#include "runtime/TextField.h"

namespace app {

namespace {

TextFieldPtr makeLabel(const std::string& name, double y) {
    auto field = std::make_shared<rt::TextField>();
    field->setName(name);
    rt::TextFormat format;
    format.size = 56;
    format.bold = true;
    format.color = art::color::cocoa;
    format.align = rt::TextAlign::Center;
    field->setDefaultTextFormat(format);
    // With x at 100, a 1080 wide box leaves 100 on each side of the 1280 wide background.
    field->setBoxSize(1080, 120);
    field->setSelectable(false);
    field->setPosition(100, y);
    return field;
}

// The set registered under `name` writes `key` into a label of that name; a set that is not
// found leaves its label empty and says so in the log.
template <class Set>
void addLabel(rt::Sprite& scene, const std::string& name, const char* key, double y) {
    auto field = makeLabel(name, y);
    // Added before the lookup, so the label is in the scene even when its set is not found.
    scene.addChild(field);
    if (Set* set = ClassRegistry::instance<Set>(name))
        set->lcTxt(field, key, 1, LocalizationBase::CASE_NO);
    else
        rt::log("strings: " + name + " not found");
}

}  // namespace

StringsScene::StringsScene() {
    auto& g = graphics();
    g.beginFill(art::color::cream);
    g.drawRect(0, 0, 1280, 768);
    g.endFill();
    for (double x : {160.0, 640.0, 1120.0}) art::paw(g, x, 680, 36, art::color::pink);

    // This has to come before the first addLabel, whose lookup would otherwise find no instance.
    // An existing instance is used as it is, and _gameTitle stays null.
    if (!LocalizationGAMETITLE::instance()) _gameTitle = std::make_unique<LocalizationGAMETITLE>();
    addLabel<LocalizationGAMETITLE>(*this, "LocalizationGAMETITLE", LocalizationGAMETITLE::IDS_TR_LOADING, 120);
    addLabel<LocPWK>(*this, "LocPWK", LocPWK::IDS_TR_PLAY, 300);
    addLabel<LocTAVIMO>(*this, "LocTAVIMO", LocTAVIMO::IDS_TR_INSTALL, 480);
}

// Defined here because the header only declares LocalizationGAMETITLE, and unique_ptr needs the
// complete type to delete it.
StringsScene::~StringsScene() = default;

}  // namespace app
