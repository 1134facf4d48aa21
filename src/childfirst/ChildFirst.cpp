/*
 * Holds the comforts added for young players: remembered choices, larger touch areas, less motion,
 * and a soft shake in answer to a press that leads nowhere. Classic mode switches most of them
 * off, and choice() then reports no stored answer. Stored choices go before the platform settings,
 * which go before built-in defaults. A shake runs from a frame listener on the object itself, with
 * its rest position and progress in a list kept per context, so that wobble() and wobbling() agree
 * on what is moving.
 */
#include "childfirst/ChildFirst.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "app/ScreenSizer.h"
#include "app/SoundManager.h"
#include "platform/Services.h"
#include "promo/Tavimo.h"
#include "platform/Store.h"
#include "runtime/Context.h"
#include "runtime/DisplayObject.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/Event.h"

namespace childfirst {

bool classic() {
    auto* s = platform::services();
    return s && s->settings.classic;
}

// No value means "not answered", which differs from a stored false: callers then use their own
// default. A record entry that is not a boolean counts as unanswered.
std::optional<bool> choice(std::string_view key) {
    auto* s = platform::services();
    if (!s || !s->store || s->settings.classic) return std::nullopt;
    auto v = s->store->get(RECORD, key);
    if (!v || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

// Flushes at once, so the choice does not wait for a later save. Classic mode is not checked here;
// chooseMusic and chooseSfx do that themselves.
void setChoice(std::string_view key, bool value) {
    auto* s = platform::services();
    if (!s || !s->store) return;
    s->store->set(RECORD, key, value);
    s->store->flush(RECORD);
}

bool reducedMotion() {
    if (classic()) return false;
    if (auto c = choice("reducedMotion")) return *c;
    auto* s = platform::services();
    return s && s->settings.reducedMotion;
}

bool askBeforeLeaving() {
    // Needed although choice() knows about classic mode: its empty answer would become true
    // through value_or.
    if (classic()) return false;
    return choice("askBeforeLeaving").value_or(true);
}

void applyStoredSound() {
    SoundManager* sm = SoundManager::INS;
    if (!sm) return;
    // Music is touched only when the stored answer differs from the current switch; without a
    // stored answer both sounds stay as they are.
    if (auto m = choice("music"); m && *m != sm->musicSwitch()) sm->setMusEnabled(*m);
    if (auto e = choice("sfx")) sm->setSfxEnabled(*e);
}

// In classic mode the switch still works for the running game but is not remembered.
void chooseMusic(bool on) {
    if (SoundManager::INS) SoundManager::INS->setMusEnabled(on);
    if (!classic()) setChoice("music", on);
}

void chooseSfx(bool on) {
    if (SoundManager::INS) SoundManager::INS->setSfxEnabled(on);
    if (!classic()) setChoice("sfx", on);
}

void dropTouchArea(rt::DisplayObjectContainer& button) {
    if (auto old = button.getChildByName("hitArea")) button.removeChild(old);
}

void growTouchArea(rt::DisplayObjectContainer& button, std::optional<rt::Rect> alsoCover) {
    if (classic()) return;
    // The old area must go before measuring, or getBounds would include it and the area could
    // never shrink.
    dropTouchArea(button);
    rt::Rect art = button.getBounds(&button);
    if (alsoCover) {
        // Takes the rectangle around both: art 0,0 sized 10x10 with an extra -5,2 sized 10x4 gives
        // -5,0 sized 15x10.
        const double l = std::min(art.x, alsoCover->x), t = std::min(art.y, alsoCover->y);
        const double r = std::max(art.x + art.width, alsoCover->x + alsoCover->width);
        const double b = std::max(art.y + art.height, alsoCover->y + alsoCover->height);
        art = {l, t, r - l, b - t};
    }
    const rt::Matrix m = button.concatenatedMatrix();
    // Off the stage it is read as it will show: under the root that fits the design to the stage.
    const double fit = button.stage() ? 1.0 : double(rt::Stage::HEIGHT) / ScreenSizer::DESIGN_HEIGHT;
    // The lengths of the matrix columns are the scales from button units to stage pixels. At a
    // scale of 0.5 the smallest side becomes 2 * MIN_TOUCH_PX in button units.
    const double sx = std::hypot(m.a, m.b) * fit, sy = std::hypot(m.c, m.d) * fit;
    // A button scaled to nothing would divide by zero below; it is left without an area.
    if (sx <= 0 || sy <= 0) return;
    const double w = std::max(art.width, MIN_TOUCH_PX / sx);
    const double h = std::max(art.height, MIN_TOUCH_PX / sy);
    // Kept on the stage, so that all of it can be reached (no rotation in touchables).
    double x = art.x + art.width / 2 - w / 2, y = art.y + art.height / 2 - h / 2;
    const rt::Point tl = m.apply(rt::Point{x, y});
    const double left = tl.x * fit, top = tl.y * fit, right = left + w * sx, bottom = top + h * sy;
    // The overhang is in stage pixels, so it is divided by the scale: 6 pixels past the left edge
    // at scale 0.5 moves x right by 12 units. Overhang on both sides partly or wholly cancels out.
    x += (std::max(0.0, -left) - std::max(0.0, right - rt::Stage::WIDTH)) / sx;
    y += (std::max(0.0, -top) - std::max(0.0, bottom - rt::Stage::HEIGHT)) / sy;
    auto area = std::make_shared<rt::Shape>();
    area->setName("hitArea");
    // Filled but clear: it takes presses and draws nothing.
    area->graphics().beginFill(0xFFFFFF, 0.0);
    area->graphics().drawRect(x, y, w, h);
    area->graphics().endFill();
    // Index 0 puts the area beneath the button's other children.
    button.addChildAt(area, 0);
}

// Grows the bounds around their centre to at least MIN_TOUCH_PX each way, without adding a child;
// points exactly on the edge count as inside.
bool inFingerSquare(const rt::DisplayObject& o, double stageX, double stageY) {
    const rt::Rect b = o.getBounds(nullptr);
    const double w = std::max(b.width, MIN_TOUCH_PX), h = std::max(b.height, MIN_TOUCH_PX);
    const double cx = b.x + b.width / 2, cy = b.y + b.height / 2;
    return std::abs(stageX - cx) <= w / 2 && std::abs(stageY - cy) <= h / 2;
}

void calm(rt::DisplayObjectContainer& screen) {
    if (!reducedMotion()) return;
    for (const char* name : {"rays", "confetti"})
        if (auto d = screen.getChildByName(name)) screen.removeChild(d);
}

namespace {
// The shake's offsets, one a tick, in the object's parent's units.
constexpr std::array<double, 8> SHAKE{5, -5, 4, -4, 2, -2, 1, 0};
// The returned reference is to one shared key that the next call on this thread overwrites, so use
// it at once. Adding and removing the listener both build it from the same object and name, which
// is how they match.
const rt::ListenerKey& wobbleKey(const rt::DisplayObject& d) {
    static thread_local rt::ListenerKey key;
    key = rt::ListenerKey::named(&d, "childfirst.wobble");
    return key;
}
struct Wobble {
    std::weak_ptr<const void> life;  // the object's: a gone object shakes no more
    double x = 0;
    double alpha = 1;
    std::size_t tick = 0;
};
// The objects shaking now in this context, by address (a few at most).
struct Shaking {
    std::vector<std::pair<const rt::DisplayObject*, std::shared_ptr<Wobble>>> list;
};
std::vector<std::pair<const rt::DisplayObject*, std::shared_ptr<Wobble>>>& shaking() {
    return rt::contextual<Shaking>().list;
}
}  // namespace

// Gives the ticks left, 8 just after the start and 0 when still. Entries of gone objects are
// erased first, since a new object at the same address would otherwise seem to be shaking.
int wobbling(const rt::DisplayObject& d) {
    std::erase_if(shaking(), [](const auto& e) { return e.second->life.expired(); });
    for (const auto& [obj, w] : shaking())
        if (obj == &d) return static_cast<int>(SHAKE.size() - w->tick);
    return 0;
}

void wobble(rt::DisplayObject& d) {
    if (SoundManager::INS) SoundManager::INS->sfx(SOFT_SFX, 3);
    // Repeated presses play the sound again but do not restart the shake; restarting would record
    // a shifted x as the place to return to.
    if (wobbling(d) > 0) return;
    auto w = std::make_shared<Wobble>();
    w->life = d.lifetime();
    w->x = d.x();
    w->alpha = d.alpha();
    shaking().emplace_back(&d, w);
    // Read once, so a change of the setting during a shake does not mix the two styles.
    const bool calm = reducedMotion();
    rt::DisplayObject* obj = &d;
    d.addEventListener(rt::Event::ENTER_FRAME, wobbleKey(d), [obj, w, calm](rt::Event&) {
        const std::size_t t = w->tick++;
        // Ticks 0 to 6 shift the object by 5, -5, 4, -4, 2, -2 and 1; tick 7 restores the saved x
        // and alpha exactly and ends the shake.
        if (t + 1 >= SHAKE.size()) {
            obj->setX(w->x);
            obj->setAlpha(w->alpha);
            auto& v = shaking();
            std::erase_if(v, [obj](const auto& e) { return e.first == obj; });
            // Comes last, so nothing captured is used once the listener is given up.
            obj->removeEventListener(rt::Event::ENTER_FRAME, wobbleKey(*obj));
            return;
        }
        // The calm form dims instead of moving: 0.7 of the saved alpha for ticks 0 to 3, then 0.85
        // until the end.
        if (calm)
            obj->setAlpha(w->alpha * (t < SHAKE.size() / 2 ? 0.7 : 0.85));
        else
            obj->setX(w->x + SHAKE[t]);
    });
}

namespace {
constexpr double ASLEEP_ALPHA = 0.55;
constexpr const char* MORE_GAMES_NAMES[] = {"btnMg", "btnLogo", "mgBtn", "mrgBtn"};
bool isMoreGames(const rt::DisplayObject& d) {
    for (const char* n : MORE_GAMES_NAMES)
        if (d.name() == n) return true;
    return false;
}
}  // namespace

void showMoreGamesState(rt::DisplayObject& button) {
    if (classic()) return;
    button.setAlpha(Tavimo::moreGamesOpen() ? 1 : ASLEEP_ALPHA);
}

// True tells the caller to ignore the press. Without an event there is no button to shake, but the
// answer is the same.
bool moreGamesAsleep(rt::Event* press) {
    if (classic() || Tavimo::moreGamesOpen()) return false;
    if (!press) return true;
    // The press may have landed on a child, so the search climbs the parents to the first name in
    // the list.
    for (auto* d = dynamic_cast<rt::DisplayObject*>(press->target()); d; d = d->parent())
        if (isMoreGames(*d)) {
            // Set before wobble(), which saves the current alpha as the one to restore, so the
            // button ends the shake dimmed.
            d->setAlpha(ASLEEP_ALPHA);
            wobble(*d);
            break;
        }
    return true;
}

}  // namespace childfirst
