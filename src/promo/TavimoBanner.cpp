// The banner strip of the promotion client: the three-icon strip and the carousel, shown from
// the waiting banner set and refilled by a campaign fetch after every show.
#include <algorithm>
#include <cmath>
#include <utility>

#include "localization/LocTAVIMO.h"
#include "promo/Background.h"
#include "promo/BannerSet.h"
#include "promo/Frame1.h"
#include "promo/LoadThumb.h"
#include "promo/MoreGamesApp.h"
#include "promo/Tavimo.h"
#include "promo/TavimoBanner.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/Timer.h"

namespace {

// The state is looked up again on each call, because it belongs to the current run; a reference
// kept from one run would not follow into the next.
TavimoBannerState& banner() { return Tavimo::state().banner; }
TavimoClientState& client() { return Tavimo::state().client; }

using bannerset::gamesOf;
using bannerset::idText;

// The rectangle is filled with alpha 0, so it stays invisible yet gives the clip an area of w by h
// before it has children. With a zero side nothing is drawn and the clip takes its extent from its
// children alone.
std::shared_ptr<rt::MovieClip> boxClip(double w, double h) {
    auto clip = std::make_shared<rt::MovieClip>();
    clip->stop();
    if (w > 0 && h > 0) {
        clip->graphics().beginFill(0xFFFFFF, 0);
        clip->graphics().drawRect(0, 0, w, h);
        clip->graphics().endFill();
    }
    return clip;
}

// Accepts null and objects without a parent, so callers need not check whether an icon or strip is
// currently shown.
void detach(const std::shared_ptr<rt::DisplayObject>& obj) {
    if (obj)
        if (auto* p = obj->parent()) p->removeChild(obj.get());
}

void restart(const std::shared_ptr<rt::MovieClip>& clip) {
    if (clip) clip->gotoAndPlay(1);
}

}  // namespace

void Tavimo::show(const std::string& type, double x, double y, double width, double height,
                  const std::shared_ptr<rt::DisplayObjectContainer>& _this, double container_x, double container_y,
                  double container_width, double container_height, double thumb_size) {
    // A strip already built is torn down at once, so the place stays empty until the delayed build
    // runs. As this goes through hide, it also closes an open more-games list.
    if (banner().back) hide();
    // The carousel, which only a show builds, is refreshed as each icon's picture arrives.
    LoadThumb::iconLoadedUpdBanner() = [](const std::shared_ptr<rt::DisplayObject>& icon) {
        if (auto frame = std::dynamic_pointer_cast<Frame1>(icon)) iconLoadedUpdBanner(frame);
    };
    banner().root = _this;
    // The build reads these values only when the delay is over, so they must be stored before it
    // is scheduled.
    banner().params = BannerParams{
        type, x, y, width, height, container_x, container_y, container_width, container_height, thumb_size};
    auto* r = rt::Runtime::currentOrNull();
    if (!r) return;
    // A later show or a hide replaces the build still waiting.
    if (banner().pendingBuild) r->cancel(banner().pendingBuild);
    banner().pendingBuild = r->schedule(
        BANNER_SHOW_DELAY_MS, false,
        [] {
            // The id is spent once the call fires; clearing it first keeps a later show or hide
            // from cancelling a call that has already run.
            banner().pendingBuild = 0;
            const auto* games = gamesOf(client().dataNextLoaded);
            if (games && !games->empty()) {
                // Moving out of an optional leaves it holding a moved-from value, so the reset
                // below is what marks the waiting set as taken. The icons change over together
                // with the data, since the carousel matches them to games by id.
                banner().dataLoaded = std::move(client().dataNextLoaded);
                std::swap(banner().icons, banner().iconsNext);
                banner().iconsNext.clear();
                client().dataNextLoaded.reset();
                TavimoBanner::buildBanner();
            }
            // Runs even when no set was waiting. A first show may therefore build nothing and only
            // fetch the set that a later show will use.
            getCampaign();
        },
        banner().owner.get());
}

void TavimoBanner::buildBanner() {
    // Version 1 selects the three-icon strip; any other value gets the carousel.
    if (client().bannerVersion == 1)
        constructV1();
    else
        constructV2();
}

// Drops the shown set but leaves the waiting set and its icons alone, so the next show can still
// use them. The carousel clip is kept too, and constructV2 reuses it.
bool Tavimo::hide() {
    if (banner().pendingBuild) {
        if (auto* r = rt::Runtime::currentOrNull()) r->cancel(banner().pendingBuild);
        banner().pendingBuild = 0;
    }
    if (client().moreGamesApp) client().moreGamesApp->hide();
    banner().dataLoaded.reset();
    TavimoBanner::cleanIcons();
    TavimoBanner::clean();
    return false;
}

void TavimoBanner::cleanIcons() {
    // The icons leave their parents before the list is cleared, because afterwards the strip has
    // no other way to find them.
    for (const auto& icon : banner().icons) detach(icon);
    banner().icons.clear();
    if (banner().bannerMc)
        if (auto bee = banner().bannerMc->getChild<rt::MovieClip>("bee")) {
            bee->stop();
            if (auto fx = banner().bannerMc->getChild<rt::MovieClip>("fx")) fx->stop();
        }
}

void TavimoBanner::clean() {
    // A non-null back is the mark of a built strip, so repeated calls do nothing. bannerMc is not
    // released here; it keeps its listeners for the next carousel.
    if (!banner().back) return;
    if (banner()._thumbsContainer) banner().back->removeChild(banner()._thumbsContainer.get());
    detach(banner().back);
    banner().back.reset();
    banner()._thumbsContainer.reset();
}

// ---------------------------------------------------------------- three-icon strip

void TavimoBanner::setThumbDimentions() {
    constexpr double minSpace = 5;
    const bool h = banner().params.type == "horizontal";
    const double along = h ? banner().params.cont_width : banner().params.cont_height;
    const double across = h ? banner().params.cont_height : banner().params.cont_width;
    double& t = banner().params.thumb_size;
    // A size of 0, or one too large for three icons in a row, is replaced by the largest that
    // leaves 5 units free. With 300 along, a request of 120 needs 360, so it becomes 295 / 3,
    // about 98.3.
    if (t == 0 || t * 3 > along) t = (along - minSpace) / 3;
    if (t > across) t = across;
    // What is left over is split into four equal gaps, two between the icons and one at each end.
    // With 300 along and icons limited to 80 by the other side, each gap is (300 - 240) / 4 = 15.
    banner()._thumbSeparation = (along - 3 * t) / 4;
    for (const auto& icon : banner().icons) icon->setSize(t);
}

void TavimoBanner::constructV1() {
    // The old strip goes before the type is checked, so an invalid type leaves no strip at all.
    clean();
    const bool h = banner().params.type == "horizontal";
    if (!h && banner().params.type != "vertical") {
        // Nothing is shown, so nothing is reported.
        rt::log(Tavimo::INVALID_TYPE_ERROR);
        return;
    }
    if (banner().dataLoaded) Tavimo::impressionBannerV1(*banner().dataLoaded);
    setThumbDimentions();

    banner().back = boxClip(0, 0);
    banner().back->setName("tavimoBanner");
    banner().back->setPosition(banner().params.x, banner().params.y);
    if (auto bg = h ? banner().bgH : banner().bgV) banner().back->addChild(bg);

    banner()._thumbsContainer = boxClip(banner().params.cont_width, banner().params.cont_height);
    banner()._thumbsContainer->setName("thumbsContainer");
    banner()._thumbsContainer->setPosition(banner().params.cont_x, banner().params.cont_y);
    banner().back->addChild(banner()._thumbsContainer);

    const double t = banner().params.thumb_size, g = banner()._thumbSeparation, p = t + g;
    // The offset of the first icon, which centres the row. With 300 along, icons of 80 and gaps of
    // 15, p is 95 and o is (300 - 285 + 15) / 2 = 15, so the icons start at 15, 110 and 205 and
    // the last ends at 285.
    const double o = ((h ? banner().params.cont_width : banner().params.cont_height) - 3 * p + g) / 2;
    // Counting down adds icon 0 last, which puts it in front. Icons beyond the third are ignored,
    // and with fewer than three the last places stay empty.
    for (int i = std::min<int>(3, static_cast<int>(banner().icons.size())) - 1; i >= 0; --i) {
        const auto& icon = banner().icons[static_cast<std::size_t>(i)];
        if (h)
            icon->setPosition(p * i + o, (banner().params.cont_height - t) / 2);
        else
            icon->setPosition((banner().params.cont_width - t) / 2, p * i + o);
        icon->setSize(t);
        banner()._thumbsContainer->addChild(icon);
    }
    // The host's container is held weakly; if it is gone, the strip is still built but attached to
    // nothing.
    if (auto r = banner().root.lock()) r->addChild(banner().back);

    for (const auto& bg : {banner().bgH, banner().bgV}) {
        if (!bg) continue;
        bg->setWidth(banner().params.width);
        bg->setHeight(banner().params.height);
    }
}

// ---------------------------------------------------------------- carousel

void TavimoBanner::constructV2() {
    clean();
    banner().back = boxClip(0, 0);
    banner().back->setName("tavimoBanner");
    banner().back->setPosition(banner().params.x, banner().params.y);
    banner()._thumbsContainer = boxClip(banner().params.cont_width, banner().params.cont_height);
    banner()._thumbsContainer->setName("thumbsContainer");
    banner()._thumbsContainer->setPosition(banner().params.cont_x, banner().params.cont_y);
    banner().back->addChild(banner()._thumbsContainer);
    if (auto r = banner().root.lock()) r->addChild(banner().back);

    // The clip is made once and reused by later builds, so its listeners are added only once. If
    // the art is missing, the member stays null and the next build tries again.
    if (!banner().bannerMc) {
        banner().bannerMc = rt::ArtLibrary::instance().create("McTavimoBanner");
        if (!banner().bannerMc) {
            rt::log("[Tavimo] the carousel art McTavimoBanner is missing");
            return;
        }
        banner().bannerMc->setName("McTavimoBanner");
        auto* o = banner().owner.get();
        if (auto right = banner().bannerMc->getChildByName("btnRight"))
            right->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerKey::named(o, "right"), [](rt::Event&) {
                Tavimo::showNextBannerRIGHT();
                // A press holds the automatic change for five seconds, so the player's choice is
                // not replaced at once.
                banner().bannerPause = Tavimo::CAROUSEL_SECONDS;
            });
        if (auto left = banner().bannerMc->getChildByName("btnLeft"))
            left->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerKey::named(o, "left"), [](rt::Event&) {
                Tavimo::showNextBannerLEFT();
                banner().bannerPause = Tavimo::CAROUSEL_SECONDS;
            });
        banner().bannerMc->addEventListener(rt::Event::ENTER_FRAME, rt::ListenerKey::named(o, "tick"),
                                            [](rt::Event&) { Tavimo::bannerMcEnterFrame(); });
        if (auto mg = banner().bannerMc->getChild<rt::TextField>("txtMG"))
            LocTAVIMO::INS().locText(mg, LocTAVIMO::IDS_TR_MORE_GAMES, 1, true, LocTAVIMO::CASE_UP);
    }

    if (banner().params.type == "vertical") {
        // The vertical carousel is fitted by width, and the placement below takes the clip's
        // origin as its top centre. With a container 145 wide the scale is 0.5; in a strip 400
        // high the middle alignment gives y = 200 - 60 = 140 and the bottom one 400 - 120 = 280.
        const double scale = banner().params.cont_width / Tavimo::CAROUSEL_WIDTH;
        banner().bannerMc->setScaleX(scale);
        banner().bannerMc->setScaleY(scale);
        banner().bannerMc->setX(banner().params.width / 2);
        if (client().bannerAlign == -1)
            banner().bannerMc->setY(0);
        else if (client().bannerAlign == 0)
            banner().bannerMc->setY(banner().params.height / 2 - Tavimo::CAROUSEL_HEIGHT / 2 * scale);
        else if (client().bannerAlign == 1)
            banner().bannerMc->setY(banner().params.height - Tavimo::CAROUSEL_HEIGHT * scale);
    } else {
        banner().bannerMc->setScaleX(1);
        banner().bannerMc->setScaleY(1);
        // Setting the height changes only the vertical scale, so the result is read back and
        // copied to the horizontal one to keep the proportions.
        banner().bannerMc->setHeight(1.15 * banner().params.cont_height);
        const double scale = banner().bannerMc->scaleY();
        banner().bannerMc->setScaleX(scale);
        banner().bannerMc->setY(0);
        if (client().bannerAlign == -1)
            banner().bannerMc->setX(Tavimo::CAROUSEL_WIDTH / 2 * scale);
        else if (client().bannerAlign == 0)
            banner().bannerMc->setX(banner().params.width / 2);
        else if (client().bannerAlign == 1)
            banner().bannerMc->setX(banner().params.width - Tavimo::CAROUSEL_WIDTH / 2 * scale);
    }

    banner().back->addChild(banner().bannerMc);
    // Everything counted for the previous set is reset before the first icon is shown; otherwise
    // the new set would start at the old index and with a partly run clock.
    client().bannerAlreadySendedImpressions.clear();
    banner().bannerPause = 0;
    banner().bannerClock = 0;
    banner().iconInxNow = 0;
    Tavimo::showNextBannerIcon(0, true);
}

void Tavimo::showNextBannerIcon(int s, bool effect) {
    const auto* games = gamesOf(banner().dataLoaded);
    // After a hide dataLoaded is empty, so a late picture or a tick that still arrives ends here.
    if (!games || games->empty() || !banner().bannerMc) return;
    auto bee = banner().bannerMc->getChild<rt::MovieClip>("bee");
    if (s == 0 && bee) {
        restart(bee);
        restart(banner().bannerMc->getChild<rt::MovieClip>("fx"));
    }
    const auto count = static_cast<std::int32_t>(games->size());
    // The index wraps at both ends. With three games, a step of 1 from index 2 gives 3 and returns
    // to 0, and a step of -1 from 0 gives -1 and goes to 2. A step of 0 redraws the current game.
    banner().iconInxNow += s;
    if (banner().iconInxNow >= count) banner().iconInxNow = 0;
    if (banner().iconInxNow < 0) banner().iconInxNow = count - 1;
    const auto& game = (*games)[static_cast<std::size_t>(banner().iconInxNow)];

    // Every icon of the shown set is searched, so no game shows its title without its icon.
    std::shared_ptr<Frame1> chosen;
    const std::string campaign = idText(game, "campaign_id"), gameId = idText(game, "game_id");
    for (const auto& icon : banner().icons) {
        // All icons are detached, not just the last one shown, so at most one sits in the
        // carousel. The loop therefore runs on after a match, and the first matching icon wins.
        detach(icon);
        if (!chosen && icon->campaign_id() == campaign && icon->game_id() == gameId) chosen = icon;
    }

    if (auto txt = banner().bannerMc->getChild<rt::TextField>("txt")) {
        auto& loc = LocTAVIMO::INS();
        loc.writeInArea(txt, loc.applyCase(idText(game, "name"), LocTAVIMO::CASE_UP), 1, 15);
    }
    impressionBannerV2(*banner().dataLoaded, banner().iconInxNow);

    auto icoCont = banner().bannerMc->getChild<rt::MovieClip>("icoCont");
    if (chosen && icoCont) {
        chosen->setPosition(0, 0);
        chosen->setSize(CAROUSEL_ICON_SIZE);
        icoCont->addChild(chosen);
    }
    if (icoCont && effect)
        if (auto osv = icoCont->getChild<rt::MovieClip>("osv")) {
            // The icon has just been added on top, so osv is raised above it again before it
            // plays.
            icoCont->setChildIndex(osv.get(), icoCont->numChildren() - 1);
            restart(osv);
        }
}

void Tavimo::showNextBannerRIGHT() { showNextBannerIcon(1); }

void Tavimo::showNextBannerLEFT() { showNextBannerIcon(-1); }

void Tavimo::bannerMcEnterFrame() {
    // Neither the pause nor the clock advances while the app is deactivated or the carousel is
    // hidden or off the stage. The stage check must also come before its frame rate is read.
    if (client().appDeactivatedNow || !banner().bannerMc || !banner().bannerMc->visible() ||
        !banner().bannerMc->parent() || !banner().bannerMc->stage())
        return;
    // Time is counted in frames at the stage's nominal rate, and the small addend avoids dividing
    // by zero. At 60 frames a second, five seconds take about 300 ticks.
    const double dt = 1 / (banner().bannerMc->stage()->frameRate() + 0.001);
    // The clock stands still during a pause and keeps its value. If it had reached 3 seconds when
    // a button was pressed, the next automatic change comes after 5 + 2 = 7 seconds.
    if (banner().bannerPause > 0) {
        banner().bannerPause -= dt;
        return;
    }
    banner().bannerClock += dt;
    if (banner().bannerClock >= CAROUSEL_SECONDS) {
        banner().bannerClock = 0;
        showNextBannerIcon(1, true);
    }
}

void Tavimo::iconLoadedUpdBanner(const std::shared_ptr<Frame1>& /*frame*/) {
    // Step 0 keeps the current game and picks up its icon if that has now arrived. Passing false
    // leaves osv alone, but bee and fx still restart and impressionBannerV2 is called again.
    if (banner().bannerMc && banner().bannerMc->visible() && banner().bannerMc->parent()) showNextBannerIcon(0, false);
}
