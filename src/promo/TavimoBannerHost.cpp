/*
 * Shows the banner strip in a slot's rectangle when the slot reaches the stage and hides it when
 * the slot leaves. The added and removed listeners replace each other, so this works however often
 * the slot returns. Both the arrival and show() go through place(), and a registry in the client's
 * state lets getInstance find a slot by its parent's name.
 */
#include "promo/TavimoBannerHost.h"

#include <cmath>
#include <map>

#include "promo/Tavimo.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Log.h"

TavimoBannerHost::TavimoBannerHost() {
    rt::ArtLibrary::instance().apply(*this, "TavimoBannerHost");
    stop();
    _btn = getChildByName("tavimo_btn");
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &TavimoBannerHost::onAdded);
}

TavimoBannerHost::~TavimoBannerHost() = default;

namespace {
std::map<std::string, std::weak_ptr<TavimoBannerHost>>& instances() { return Tavimo::state().banner.hosts; }
}  // namespace

void TavimoBannerHost::onAdded(rt::Event& e) {
    if (e.target() != this) return;
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &TavimoBannerHost::onAdded);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &TavimoBannerHost::onRemoved);
    place(false);
    // The weak entry does not keep the slot alive, and a later slot under a parent of the same
    // name replaces it.
    if (auto* p = parent()) instances()[p->name()] = std::static_pointer_cast<TavimoBannerHost>(shared_from_this());
}

void TavimoBannerHost::onRemoved(rt::Event& e) {
    if (e.target() != this) return;
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &TavimoBannerHost::onRemoved);
    // A screen shown again brings its slot back to the stage: it shows the strip again then.
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &TavimoBannerHost::onAdded);
    Tavimo::hide();
}

void TavimoBannerHost::show() { place(true); }

void TavimoBannerHost::place(bool designBeforeReset) {
    // Taken before the scale reset, which would lose the stretched size; a square slot counts as
    // vertical.
    const double w0 = width(), h0 = height();
    const Design& before = w0 > h0 ? H : V;
    setScaleX(1);
    setScaleY(1);
    if (_btn) {
        _btn->setWidth(w0);
        _btn->setHeight(h0);
        _btn->setVisible(false);
    }
    const bool horizontal = width() > height();
    const std::string type = horizontal ? "horizontal" : "vertical";
    const Design& d = designBeforeReset ? before : (horizontal ? H : V);
    // With V, a 150 by 390 placeholder gives 0.5 both ways: c_x goes from 18 to 9 and t_s from 242
    // to 121.
    const double rw = _btn ? _btn->width() / d.b_w : 1;
    const double rh = _btn ? _btn->height() / d.b_h : 1;
    auto self = std::static_pointer_cast<rt::DisplayObjectContainer>(shared_from_this());
    Tavimo::show(type, 0, 0, width(), height(), self, std::floor(d.c_x * rw), std::floor(d.c_y * rh),
                 std::floor(d.c_w * rw), std::floor(d.c_h * rh), std::floor(d.t_s * rh));
}

void TavimoBannerHost::setVisible(bool v) {
    rt::log(std::string("[tavimo] set visible ") + (v ? "true" : "false"));
    rt::MovieClip::setVisible(v);
}

void TavimoBannerHost::hide() { Tavimo::hide(); }

std::shared_ptr<TavimoBannerHost> TavimoBannerHost::getInstance(const rt::DisplayObject& mc) {
    auto it = instances().find(mc.name());
    // An entry whose slot has been destroyed also gives null.
    return it == instances().end() ? nullptr : it->second.lock();
}
