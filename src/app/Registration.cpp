#include "app/Registration.h"

#include <any>

#include "app/DemoScene.h"
#include "art/Art.h"
#include "localization/ClassRegistry.h"
#include "localization/LocPWK.h"
#include "localization/LocTAVIMO.h"
#include "localization/LocalizationGAMETITLE.h"
#include "platform/Services.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Context.h"

namespace app {

// Explicit calls only: a static initialiser in a static library's object file is dropped by the
// linker when nothing else in that file is referenced.
void registerAll() {
    // Each run's services live in its context, like the rest of its state.
    platform::setServicesHome({[] { return rt::ContextPointer<platform::Services>().get(); },
                               [](platform::Services* s) { rt::ContextPointer<platform::Services>() = s; }});
    rt::ArtLibrary& library = rt::ArtLibrary::instance();
    art::registerShellArt(library);
    art::registerNurseryArt(library);
    art::registerPetsArt(library);
    art::registerGroomingArt(library);
    art::registerScreensArt(library);
    art::registerConsentArt(library);
    art::registerPromoArt(library);
    art::registerOverlaysArt(library);
    art::registerAdsArt(library);
    DemoScene::registerArt(library);

    // Callers look LocalizationGAMETITLE up by name before an instance exists; it answers null
    // until then. The other two are created on first access.
    ClassRegistry::add("LocalizationGAMETITLE", [] { return std::any(LocalizationGAMETITLE::instance()); });
    ClassRegistry::add("LocPWK", [] { return std::any(&LocPWK::INS()); });
    ClassRegistry::add("LocTAVIMO", [] { return std::any(&LocTAVIMO::INS()); });
}

}  // namespace app
