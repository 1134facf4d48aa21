// The banner strip of the promotion client: the three-icon strip and the carousel, shown from
// the waiting banner set and refilled by a campaign fetch after every show.
#include <algorithm>
#include <cmath>

#include "localization/LocTAVIMO.h"
#include "promo/Background.h"
#include "promo/Frame1.h"
#include "promo/LoadThumb.h"
#include "promo/MoreGamesApp.h"
#include "promo/Tavimo.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Log.h"
#include "runtime/NumericCast.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/Timer.h"

namespace {

// Owns the strip's listeners and its pending build; replaced on reset.
struct BannerOwner : rt::ListenerOwner {};
std::unique_ptr<BannerOwner>& bannerOwner() {
    static std::unique_ptr<BannerOwner> o = std::make_unique<BannerOwner>();
    return o;
}
rt::TimerId& pendingBuild() {
    static rt::TimerId id = 0;
    return id;
}

const nlohmann::json* gamesOf(const std::optional<nlohmann::json>& set) {
    if (!set || !set->is_object()) return nullptr;
    auto it = set->find("games");
    return it != set->end() && it->is_array() ? &*it : nullptr;
}

// An id as text: texts as they are, numbers in their JSON form.
std::string idText(const nlohmann::json& game, const char* name) {
    if (!game.is_object()) return "";
    auto it = game.find(name);
    if (it == game.end() || it->is_null()) return "";
    if (it->is_string()) return it->get<std::string>();
    return it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::int32_t totalOf(const nlohmann::json& set) {
    auto it = set.find("total");
    if (it == set.end()) return 0;
    if (it->is_number()) {
        const double d = it->get<double>();
        return d > 0 && d < 1e6 ? rt::saturatingCast<std::int32_t>(d) : 0;
    }
    if (it->is_string()) {
        try {
            return std::max(0, std::stoi(it->get<std::string>()));
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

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
    if (back) hide();
    root = _this;
    params = BannerParams{type,      x, y, width, height, container_x, container_y, container_width, container_height,
                          thumb_size};
    auto* r = rt::Runtime::currentOrNull();
    if (!r) return;
    // A later show or a hide replaces the build still waiting.
    if (pendingBuild()) r->cancel(pendingBuild());
    pendingBuild() = r->schedule(
        BANNER_SHOW_DELAY_MS, false,
        [] {
            pendingBuild() = 0;
            const auto* games = gamesOf(dataNextLoaded);
            if (games && !games->empty()) {
                dataLoaded = std::move(dataNextLoaded);
                std::swap(icons, iconsNext);
                iconsNext.clear();
                dataNextLoaded.reset();
                buildBanner();
            }
            getCampaign();
        },
        bannerOwner().get());
}

void Tavimo::buildBanner() {
    if (bannerVersion == 1)
        constructV1();
    else
        constructV2();
}

bool Tavimo::hide() {
    if (pendingBuild()) {
        if (auto* r = rt::Runtime::currentOrNull()) r->cancel(pendingBuild());
        pendingBuild() = 0;
    }
    if (moreGamesApp) moreGamesApp->hide();
    dataLoaded.reset();
    cleanIcons();
    clean();
    return false;
}

void Tavimo::cleanIcons() {
    for (const auto& icon : icons) detach(icon);
    icons.clear();
    if (bannerMc)
        if (auto bee = bannerMc->getChild<rt::MovieClip>("bee")) {
            bee->stop();
            if (auto fx = bannerMc->getChild<rt::MovieClip>("fx")) fx->stop();
        }
}

void Tavimo::clean() {
    if (!back) return;
    if (_thumbsContainer) back->removeChild(_thumbsContainer.get());
    detach(back);
    back.reset();
    _thumbsContainer.reset();
}

void Tavimo::loadBannerImages() {
    // The waiting set replaces any earlier one, and so do its icons.
    iconsNext.clear();
    LoadThumb::iconLoadedUpdBanner = [](const std::shared_ptr<rt::DisplayObject>& icon) {
        if (auto frame = std::dynamic_pointer_cast<Frame1>(icon)) iconLoadedUpdBanner(frame);
    };
    const auto* games = gamesOf(dataNextLoaded);
    if (!games) return;
    const auto total = static_cast<std::size_t>(totalOf(*dataNextLoaded));
    const double size = bannerVersion == 1 ? params.thumb_size : CAROUSEL_ICON_SIZE;
    for (std::size_t i = 0; i < total && i < games->size(); ++i) {
        const auto& g = (*games)[i];
        iconsNext.push_back(Frame1::make(idText(g, "game_id"), idText(g, "icon"), deviceIdValue(),
                                         idText(g, "campaign_id"), idText(g, "market_url"), master_id, size));
    }
}

void Tavimo::buildBannerBackgrounds(const nlohmann::json& reply) {
    bgH = std::make_shared<Background>("horizontal", reply);
    bgV = std::make_shared<Background>("vertical", reply);
}

// ---------------------------------------------------------------- three-icon strip

void Tavimo::setThumbDimentions() {
    constexpr double minSpace = 5;
    const bool h = params.type == "horizontal";
    const double along = h ? params.cont_width : params.cont_height;
    const double across = h ? params.cont_height : params.cont_width;
    double& t = params.thumb_size;
    if (t == 0 || t * 3 > along) t = (along - minSpace) / 3;
    if (t > across) t = across;
    _thumbSeparation = (along - 3 * t) / 4;
    for (const auto& icon : icons) icon->setSize(t);
}

void Tavimo::constructV1() {
    clean();
    const bool h = params.type == "horizontal";
    if (!h && params.type != "vertical") {
        // Nothing is shown, so nothing is reported.
        rt::log(INVALID_TYPE_ERROR);
        return;
    }
    if (dataLoaded) impressionBannerV1(*dataLoaded);
    setThumbDimentions();

    back = boxClip(0, 0);
    back->setName("tavimoBanner");
    back->setPosition(params.x, params.y);
    if (auto bg = h ? bgH : bgV) back->addChild(bg);

    _thumbsContainer = boxClip(params.cont_width, params.cont_height);
    _thumbsContainer->setName("thumbsContainer");
    _thumbsContainer->setPosition(params.cont_x, params.cont_y);
    back->addChild(_thumbsContainer);

    const double t = params.thumb_size, g = _thumbSeparation, p = t + g;
    const double o = ((h ? params.cont_width : params.cont_height) - 3 * p + g) / 2;
    for (int i = std::min<int>(3, static_cast<int>(icons.size())) - 1; i >= 0; --i) {
        const auto& icon = icons[static_cast<std::size_t>(i)];
        if (h)
            icon->setPosition(p * i + o, (params.cont_height - t) / 2);
        else
            icon->setPosition((params.cont_width - t) / 2, p * i + o);
        icon->setSize(t);
        _thumbsContainer->addChild(icon);
    }
    if (auto r = root.lock()) r->addChild(back);

    for (const auto& bg : {bgH, bgV}) {
        if (!bg) continue;
        bg->setWidth(params.width);
        bg->setHeight(params.height);
    }
}

// ---------------------------------------------------------------- carousel

void Tavimo::constructV2() {
    clean();
    back = boxClip(0, 0);
    back->setName("tavimoBanner");
    back->setPosition(params.x, params.y);
    _thumbsContainer = boxClip(params.cont_width, params.cont_height);
    _thumbsContainer->setName("thumbsContainer");
    _thumbsContainer->setPosition(params.cont_x, params.cont_y);
    back->addChild(_thumbsContainer);
    if (auto r = root.lock()) r->addChild(back);

    if (!bannerMc) {
        bannerMc = rt::ArtLibrary::instance().create("McTavimoBanner");
        if (!bannerMc) {
            rt::log("[Tavimo] the carousel art McTavimoBanner is missing");
            return;
        }
        bannerMc->setName("McTavimoBanner");
        auto* o = bannerOwner().get();
        if (auto right = bannerMc->getChildByName("btnRight"))
            right->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerKey::named(o, "right"), [](rt::Event&) {
                showNextBannerRIGHT();
                bannerPause = CAROUSEL_SECONDS;
            });
        if (auto left = bannerMc->getChildByName("btnLeft"))
            left->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerKey::named(o, "left"), [](rt::Event&) {
                showNextBannerLEFT();
                bannerPause = CAROUSEL_SECONDS;
            });
        bannerMc->addEventListener(rt::Event::ENTER_FRAME, rt::ListenerKey::named(o, "tick"),
                                   [](rt::Event&) { bannerMcEnterFrame(); });
        if (auto mg = bannerMc->getChild<rt::TextField>("txtMG"))
            LocTAVIMO::INS().locText(mg, LocTAVIMO::IDS_TR_MORE_GAMES, 1, true, LocTAVIMO::CASE_UP);
    }

    if (params.type == "vertical") {
        const double scale = params.cont_width / CAROUSEL_WIDTH;
        bannerMc->setScaleX(scale);
        bannerMc->setScaleY(scale);
        bannerMc->setX(params.width / 2);
        if (bannerAlign == -1)
            bannerMc->setY(0);
        else if (bannerAlign == 0)
            bannerMc->setY(params.height / 2 - CAROUSEL_HEIGHT / 2 * scale);
        else if (bannerAlign == 1)
            bannerMc->setY(params.height - CAROUSEL_HEIGHT * scale);
    } else {
        bannerMc->setScaleX(1);
        bannerMc->setScaleY(1);
        bannerMc->setHeight(1.15 * params.cont_height);
        const double scale = bannerMc->scaleY();
        bannerMc->setScaleX(scale);
        bannerMc->setY(0);
        if (bannerAlign == -1)
            bannerMc->setX(CAROUSEL_WIDTH / 2 * scale);
        else if (bannerAlign == 0)
            bannerMc->setX(params.width / 2);
        else if (bannerAlign == 1)
            bannerMc->setX(params.width - CAROUSEL_WIDTH / 2 * scale);
    }

    back->addChild(bannerMc);
    bannerAlreadySendedImpressions.clear();
    bannerPause = 0;
    bannerClock = 0;
    iconInxNow = 0;
    showNextBannerIcon(0, true);
}

void Tavimo::showNextBannerIcon(int s, bool effect) {
    const auto* games = gamesOf(dataLoaded);
    if (!games || games->empty() || !bannerMc) return;
    auto bee = bannerMc->getChild<rt::MovieClip>("bee");
    if (s == 0 && bee) {
        restart(bee);
        restart(bannerMc->getChild<rt::MovieClip>("fx"));
    }
    const auto count = static_cast<std::int32_t>(games->size());
    iconInxNow += s;
    if (iconInxNow >= count) iconInxNow = 0;
    if (iconInxNow < 0) iconInxNow = count - 1;
    const auto& game = (*games)[static_cast<std::size_t>(iconInxNow)];

    // Every icon of the shown set is searched, so no game shows its title without its icon.
    std::shared_ptr<Frame1> chosen;
    const std::string campaign = idText(game, "campaign_id"), gameId = idText(game, "game_id");
    for (const auto& icon : icons) {
        detach(icon);
        if (!chosen && icon->campaign_id() == campaign && icon->game_id() == gameId) chosen = icon;
    }

    if (auto txt = bannerMc->getChild<rt::TextField>("txt")) {
        auto& loc = LocTAVIMO::INS();
        loc.writeInArea(txt, loc.applyCase(idText(game, "name"), LocTAVIMO::CASE_UP), 1, 15);
    }
    impressionBannerV2(*dataLoaded, iconInxNow);

    auto icoCont = bannerMc->getChild<rt::MovieClip>("icoCont");
    if (chosen && icoCont) {
        chosen->setPosition(0, 0);
        chosen->setSize(CAROUSEL_ICON_SIZE);
        icoCont->addChild(chosen);
    }
    if (icoCont && effect)
        if (auto osv = icoCont->getChild<rt::MovieClip>("osv")) {
            icoCont->setChildIndex(osv.get(), icoCont->numChildren() - 1);
            restart(osv);
        }
}

void Tavimo::showNextBannerRIGHT() { showNextBannerIcon(1); }

void Tavimo::showNextBannerLEFT() { showNextBannerIcon(-1); }

void Tavimo::bannerMcEnterFrame() {
    if (appDeactivatedNow || !bannerMc || !bannerMc->visible() || !bannerMc->parent() || !bannerMc->stage()) return;
    const double dt = 1 / (bannerMc->stage()->frameRate() + 0.001);
    if (bannerPause > 0) {
        bannerPause -= dt;
        return;
    }
    bannerClock += dt;
    if (bannerClock >= CAROUSEL_SECONDS) {
        bannerClock = 0;
        showNextBannerIcon(1, true);
    }
}

void Tavimo::iconLoadedUpdBanner(const std::shared_ptr<Frame1>& /*frame*/) {
    if (bannerMc && bannerMc->visible() && bannerMc->parent()) showNextBannerIcon(0, false);
}

void Tavimo::resetBannerForTests() {
    bannerOwner() = std::make_unique<BannerOwner>();
    if (pendingBuild())
        if (auto* r = rt::Runtime::currentOrNull()) r->cancel(pendingBuild());
    pendingBuild() = 0;
    params = {};
    root.reset();
    detach(back);
    back.reset();
    _thumbsContainer.reset();
    _thumbSeparation = 0;
    dataLoaded.reset();
    icons.clear();
    iconsNext.clear();
    bgH.reset();
    bgV.reset();
    detach(bannerMc);
    bannerMc.reset();
    iconInxNow = 0;
    bannerPause = 0;
    bannerClock = 0;
    LoadThumb::iconLoadedUpdBanner = nullptr;
}
