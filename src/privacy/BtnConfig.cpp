/*
 * Puts the settings button in a screen corner, fills its menu with the privacy and consent buttons
 * held by PrivacyPolicy, and removes itself once the clip above its holder changes frame or goes
 * away. onAdded() does the setup once, check() then watches on each frame, and finish() takes the
 * holder off. The quadrant found at setup picks both the menu frame and the corner.
 */
#include "privacy/BtnConfig.h"

#include <algorithm>
#include <cmath>

#include "privacy/PrivacyPolicy.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Stage.h"

BtnConfig::BtnConfig() {
    rt::ArtLibrary::instance().apply(*this, "BtnConfigMc");
    stop();
    if (auto gear = getChildByName("btnConfig")) gear->setVisible(false);
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &BtnConfig::onAdded);
}

BtnConfig::~BtnConfig() { removeListenersOf(this); }

std::shared_ptr<rt::MovieClip> BtnConfig::menu() const { return getChild<rt::MovieClip>("menu"); }

int BtnConfig::quadrantOf(double x, double y) {
    const double cx = rt::Stage::WIDTH / 2.0, cy = rt::Stage::HEIGHT / 2.0;
    if (x == cx || y == cy) return 1;
    if (y < cy) return x < cx ? 1 : 2;
    return x > cx ? 3 : 4;
}

void BtnConfig::onAdded(rt::Event&) {
    if (_started) return;
    _started = true;
    const rt::Point origin = localToGlobal({0, 0});
    _orientation = quadrantOf(origin.x, origin.y);
    auto m = menu();
    // Each quadrant owns two menu frames, so 1 to 4 start at frames 1, 3, 5 and 7. The nextFrame()
    // at the end of setup picks the second of the pair when the consent button has a positive
    // width.
    if (m) m->gotoAndStop(1 + 2 * (_orientation - 1));
    alignBtnConfig();
    auto& policy = PrivacyPolicy::INS();
    if (m) {
        auto fill = [&](const char* slotName, const std::shared_ptr<rt::MovieClip>& button) {
            auto slot = m->getChild<rt::DisplayObjectContainer>(slotName);
            if (!slot || !button) return;
            if (slot->numChildren() > 0) slot->removeChildAt(0);
            button->setPosition(0, 0);
            slot->addChild(button);
        };
        fill("btnPrv", policy.btnMainPrivacy());
        fill("btnCns", policy.btnMainConsent());
    }
    auto* holder = parent();
    if (holder) {
        if (auto* up = dynamic_cast<rt::MovieClip*>(holder->parent())) {
            _stg = up;
            // The weak reference guards the raw _stg pointer. If there is no such clip it stays
            // empty, which also counts as expired in check().
            _stgRef = up->shared_from_this();
            up->setChildIndex(holder, up->numChildren() - 1);
            _stgFrm = up->currentFrame();
        }
    }
    addEventListener(rt::Event::ENTER_FRAME, this, &BtnConfig::check);
    if (auto consent = policy.btnMainConsent(); m && consent && consent->scaleX() > 0) m->nextFrame();
}

void BtnConfig::check(rt::Event&) {
    const bool gone = _stgRef.expired();
    // The expiry test must precede the use of _stg, which dangles once the clip is destroyed.
    if (!stage() || gone || (_stg && _stg->currentFrame() != _stgFrm)) finish();
}

void BtnConfig::finish() {
    removeEventListener(rt::Event::ENTER_FRAME, this, &BtnConfig::check);
    // Removing the holder may drop the last other reference to this object, so one is held until
    // the function ends.
    auto self = shared_from_this();
    if (auto* holder = parent())
        if (auto* up = holder->parent()) up->removeChild(holder);
}

void BtnConfig::alignBtnConfig() {
    auto& policy = PrivacyPolicy::INS();
    auto* holder = parent();
    if (!holder) return;
    if (policy.btnConfigMagnetCorner) {
        // Far outside the stage on purpose, in quadrant order: the clamp below pulls the button
        // back to the matching edges.
        static const double corners[4][2] = {{-5000, -5000}, {5000, -5000}, {5000, 5000}, {-5000, 5000}};
        holder->setPosition(corners[_orientation - 1][0], corners[_orientation - 1][1]);
    }
    holder->setScale(policy.btnConfigSize);
    const double margin = policy.btnConfigBorder - 10;
    auto gear = getChildByName("btnConfig");
    double hw = 0, hh = 0;
    if (gear && stage()) {
        // Measured after setScale(), so the half sizes match what shows on the stage.
        const rt::Rect b = gear->getBounds(stage());
        hw = std::floor(b.width / 2);
        hh = std::floor(b.height / 2);
    }
    const rt::Point origin = localToGlobal({0, 0});
    // With a half width of 30 and a margin of 10, an origin at -5000 ends at x = 40.
    const double x = std::clamp(origin.x, hw + margin, rt::Stage::WIDTH - (hw + margin));
    const double y = std::clamp(origin.y, hh + margin, rt::Stage::HEIGHT - (hh + margin));
    // The clamped point is in stage coordinates, while setPosition() works in those of the holder.
    const rt::Point local = holder->globalToLocal({x, y});
    setPosition(local.x, local.y);
}
