#include "ads/StageAdPresenter.h"

#include "runtime/ArtLibrary.h"

namespace {

int cardFrame(platform::AdPresenter::Card card) {
    switch (card) {
    case platform::AdPresenter::Card::Interstitial: return 1;
    case platform::AdPresenter::Card::RewardedVideo: return 2;
    case platform::AdPresenter::Card::BannerLanding: return 3;
    }
    return 1;
}

// Accepts a clip that was never created or is already off the stage, so the hide calls can be
// repeated.
void detach(const std::shared_ptr<rt::MovieClip>& clip) {
    if (clip && clip->parent()) clip->parent()->removeChild(clip.get());
}

}  // namespace

StageAdPresenter::StageAdPresenter(rt::Stage& stage) : stage_(stage.shared_from_this()) {
    // The app may lay things over the window while an ad is open (the wrapper's black
    // transition); the network's own view stays above them.
    stage.addEventListener(rt::Event::ADDED, this, &StageAdPresenter::keepOnTop);
}

StageAdPresenter::~StageAdPresenter() {
    detach(card_);
    detach(banner_);
    if (auto stage = stage_.lock()) stage->removeListenersOf(this);
}

void StageAdPresenter::showCard(Card card, std::function<void()> onClose) {
    auto stage = std::dynamic_pointer_cast<rt::Stage>(stage_.lock());
    if (!stage) return;
    // Stored on every call, since the reused card's click listener reads this member and must
    // reach the latest caller.
    onClose_ = std::move(onClose);
    if (!card_) {
        card_ = rt::ArtLibrary::instance().create("TestAdCardMc");
        if (!card_) return;
        card_->setName("testAdCard");
        if (auto close = card_->getChildByName("closeBtn"))
            close->addEventListener(rt::MouseEvent::CLICK, this, &StageAdPresenter::closePressed);
    }
    card_->gotoAndStop(cardFrame(card));
    stage->addChild(card_);
}

void StageAdPresenter::hideCard() {
    // Hiding from code does not run the close callback; only the close button does.
    onClose_ = nullptr;
    detach(card_);
}

void StageAdPresenter::showBanner(platform::BannerPlacement placement, platform::PixelSize banner,
                                  platform::PixelSize screen, std::function<void()> onTap) {
    auto stage = std::dynamic_pointer_cast<rt::Stage>(stage_.lock());
    // The screen size is a divisor below, so zero or negative values are refused before any state
    // changes.
    if (!stage || screen.width <= 0 || screen.height <= 0) return;
    onTap_ = std::move(onTap);
    if (!banner_) {
        banner_ = rt::ArtLibrary::instance().create("TestAdBannerMc");
        if (!banner_) return;
        banner_->setName("testAdBanner");
        banner_->setButtonMode(true);
        banner_->setMouseChildren(false);
        banner_->addEventListener(rt::MouseEvent::CLICK, this, &StageAdPresenter::bannerPressed);
    }
    // Device pixels to stage units; the art is a full-width strip 80 units high.
    const double w = banner.width * double(stage->stageWidth()) / screen.width;
    // For example, on a 700 by 500 stage and a 1400 by 1000 screen, a 640 by 100 banner becomes
    // 320 by 50 units. The scales are 320/700 and 50/80 = 0.625, x is 190, and the bottom
    // placement gives y = 450.
    const double h = banner.height * double(stage->stageHeight()) / screen.height;
    banner_->setScaleX(w / stage->stageWidth());
    banner_->setScaleY(h / 80.0);
    banner_->setX((stage->stageWidth() - w) / 2);
    banner_->setY(placement == platform::BannerPlacement::TopCenter ? 0.0 : stage->stageHeight() - h);
    stage->addChild(banner_);
}

void StageAdPresenter::hideBanner() {
    onTap_ = nullptr;
    detach(banner_);
}

void StageAdPresenter::keepOnTop(rt::Event& e) {
    auto stage = stage_.lock();
    auto* host = dynamic_cast<rt::DisplayObjectContainer*>(stage.get());
    // The presenter's own views are skipped, so adding one does not trigger a reorder.
    if (!host || e.target() == card_.get() || e.target() == banner_.get()) return;
    // The card is raised last, so it ends above the banner when both are showing.
    for (const auto& view : {banner_, card_}) {
        if (view && view->parent() == host) host->setChildIndex(view.get(), host->numChildren() - 1);
    }
}

void StageAdPresenter::closePressed(rt::Event&) {
    // The callback may hide the card and so clear itself.
    if (auto close = onClose_) close();
}

void StageAdPresenter::bannerPressed(rt::Event&) {
    // Copied for the same reason: the tap handler may call hideBanner.
    if (auto tap = onTap_) tap();
}
