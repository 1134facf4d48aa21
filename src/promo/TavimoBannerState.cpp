/*
 * Cancels the strip's pending build, if a runtime is still current, and takes its two clips off
 * their parents.
 */
#include "promo/TavimoBannerState.h"

namespace {

void detach(const std::shared_ptr<rt::DisplayObject>& obj) {
    if (obj)
        if (auto* p = obj->parent()) p->removeChild(obj.get());
}

}  // namespace

void TavimoBannerState::release() {
    if (pendingBuild)
        if (auto* r = rt::Runtime::currentOrNull()) r->cancel(pendingBuild);
    pendingBuild = 0;
    detach(back);
    detach(bannerMc);
}
