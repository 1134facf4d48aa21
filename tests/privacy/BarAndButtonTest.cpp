/*
 * Checks where the privacy settings button and the bottom bar end up on a stage of 1280 by 768,
 * and what they show. The button tests build a small screen around a button and read its corner,
 * menu frame and position; the bar test shows the bar and follows its link to the policy.
 */
#include "PrivacyFixture.h"
#include "privacy/BtnConfig.h"
#include "privacy/PrivacyBottomBar.h"

namespace {

using Corner = PrivacyFixture;

class Holder {
public:
    // A screen clip with a holder at (x, y), the settings button added to the holder.
    Holder(rt::Stage& stage, double x, double y) {
        // Two frames, stopped on the first, so that a test can move the screen on by itself.
        screen = std::make_shared<rt::MovieClip>(std::make_shared<rt::Timeline>(2));
        screen->stop();
        holder = std::make_shared<rt::MovieClip>();
        holder->setPosition(x, y);
        screen->addChild(holder);
        stage.addChild(screen);
        button = std::make_shared<BtnConfig>();
        // Added last, when the holder already has its position and is on the stage.
        holder->addChild(button);
    }
    std::shared_ptr<rt::MovieClip> screen, holder;
    std::shared_ptr<BtnConfig> button;
};

TEST_F(Corner, SettingsButtonSnapsToItsCorner) {
    auto ctrl = interpreter();
    (void)ctrl;
    auto& policy = PrivacyPolicy::INS();
    policy.init(nullptr, 1280, 768);
    policy.btnConfigMagnetCorner = true;
    policy.btnConfigSize = 0.6;
    policy.btnConfigBorder = 8;
    // The centre lines are x = 640 and y = 384, so x = 640 lies exactly on one.
    EXPECT_EQ(BtnConfig::quadrantOf(640, 700), 1) << "a centre line counts as 1";
    EXPECT_EQ(BtnConfig::quadrantOf(100, 700), 4);

    Holder lowerRight(runtime.stage(), 1000, 600);
    // x = 1000 is right of 640 and y = 600 is below 384, which makes the lower right corner,
    // number 3.
    EXPECT_EQ(lowerRight.button->orientation(), 3);
    EXPECT_EQ(lowerRight.button->menu()->currentFrame(), 5) << "consent button hidden";
    auto origin = lowerRight.button->localToGlobal({0, 0});
    EXPECT_GT(origin.x, 1280 - 60);
    EXPECT_GT(origin.y, 768 - 60);
    EXPECT_LT(origin.x, 1280);
    auto slot = lowerRight.button->menu()->getChild<rt::DisplayObjectContainer>("btnPrv");
    EXPECT_EQ(slot->getChildAt(0), policy.btnMainPrivacy());

    // A horizontal scale of 1 makes the consent button count as shown, so the next menu stands on
    // frame 6 instead of 5.
    policy.btnMainConsent()->setScaleX(1);
    Holder withConsent(runtime.stage(), 1000, 600);
    EXPECT_EQ(withConsent.button->menu()->currentFrame(), 6);

    // The screen moving on takes the button away on the next frame.
    withConsent.screen->gotoAndStop(2);
    ticks(1);
    EXPECT_FALSE(withConsent.holder->parent());
}

using Bar = PrivacyFixture;

TEST_F(Bar, DefaultTextsAndLayout) {
    auto bar = std::make_shared<PrivacyBottomBar>();
    auto host = std::make_shared<rt::Sprite>();
    runtime.stage().addChild(host);
    bar->show(host.get());
    EXPECT_EQ(bar->parent(), &runtime.stage());
    auto msg = bar->getChild<rt::TextField>("txt");
    EXPECT_EQ(msg->text(), "Privacy Policy and Terms of Service. Click on Learn More to know your options. Learn More");
    EXPECT_NE(msg->htmlText().find("event:hndShowPrivacy"), std::string::npos);
    auto ok = bar->getChild<rt::DisplayObjectContainer>("btnOk")->getChild<rt::DisplayObjectContainer>("txt");
    EXPECT_EQ(ok->getChild<rt::TextField>("txt")->text(), "Okay");
    // The bar is 150 high here, so its top belongs at about 618.
    EXPECT_NEAR(bar->y() + 150, 768, 0.5) << "bottom at the stage's bottom";
    auto bounds = bar->getChildByName("btnOk")->getBounds(&runtime.stage());
    EXPECT_LE(bounds.y + bounds.height, 768.5);
    // Sent by hand in place of a click. The event carries only the part after "event:" in the
    // link.
    rt::TextEvent link(rt::TextEvent::LINK, "hndShowPrivacy");
    msg->dispatchEvent(link);
    EXPECT_EQ(PrivacyPolicy::INS().parent(), &runtime.stage());
}

}  // namespace
