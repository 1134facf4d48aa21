#pragma once
// Shows the ads of an SDK without views of its own (the simulated network) in the app's
// window: a full-screen card with a close button above everything, and a banner strip.
#include <functional>
#include <memory>

#include "platform/extensions/AdSdk.h"
#include "runtime/Event.h"
#include "runtime/ListenerOwner.h"
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"

class StageAdPresenter : public platform::AdPresenter, public rt::ListenerOwner {
public:
    explicit StageAdPresenter(rt::Stage& stage);
    ~StageAdPresenter() override;
    StageAdPresenter(const StageAdPresenter&) = delete;
    StageAdPresenter& operator=(const StageAdPresenter&) = delete;

    void showCard(Card card, std::function<void()> onClose) override;
    void hideCard() override;
    void showBanner(platform::BannerPlacement placement, platform::PixelSize banner, platform::PixelSize screen,
                    std::function<void()> onTap) override;
    void hideBanner() override;

private:
    void keepOnTop(rt::Event& e);
    void closePressed(rt::Event& e);
    void bannerPressed(rt::Event& e);

    std::weak_ptr<rt::DisplayObject> stage_;
    std::shared_ptr<rt::MovieClip> card_;
    std::shared_ptr<rt::MovieClip> banner_;
    std::function<void()> onClose_;
    std::function<void()> onTap_;
};
