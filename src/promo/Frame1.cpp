/*
 * Shows one game's icon and reports taps on it with the ids and store link it was built with.
 * make() is the way in, since it also starts the picture load. The clip _thumb carries both an
 * invisible tap square and the loaded bitmap, and _size governs both of them, whichever comes
 * first.
 */
#include "promo/Frame1.h"

#include "promo/LoadThumb.h"
#include "promo/Path.h"
#include "runtime/Bitmap.h"

std::shared_ptr<Frame1> Frame1::make(std::string game_id, const std::string& icon, std::string udid,
                                     std::string campaign_id, std::string market, std::int32_t master_id, double size,
                                     ClickReport report) {
    // The loader is given the shared pointer to the icon, which does not exist while the
    // constructor runs; hence the load starts here.
    auto f = std::make_shared<Frame1>(std::move(game_id), std::move(udid), std::move(campaign_id), std::move(market),
                                      master_id, size, report);
    f->_loader = std::make_unique<LoadThumb>();
    f->_loader->load(Path::icon(icon), f->_thumb, false, false, size, f);
    return f;
}

Frame1::Frame1(std::string game_id, std::string udid, std::string campaign_id, std::string market,
               std::int32_t master_id, double size, ClickReport report)
    : _game_id(std::move(game_id)),
      _campaign_id(std::move(campaign_id)),
      _udid(std::move(udid)),
      _market(std::move(market)),
      _master_id(master_id),
      _size(size),
      _report(report),
      _thumb(std::make_shared<rt::MovieClip>()) {
    stop();
    setName("Frame1_" + _game_id);
    _thumb->stop();
    _thumb->setName("thumb");
    _thumb->setButtonMode(true);
    _thumb->setUseHandCursor(true);
    addChild(_thumb);
    drawHitArea();
    addEventListener(rt::MouseEvent::MOUSE_UP, this, &Frame1::onPointerUp);
    _thumb->addEventListener(rt::Event::ADDED, this, &Frame1::onPictureAdded);
}

// thumb() hands the clip out, so it can outlive the icon and must not keep its handler.
Frame1::~Frame1() { _thumb->removeListenersOf(this); }

// The icon takes taps over its whole square, also before (or without) its picture.
void Frame1::drawHitArea() {
    auto& g = _thumb->graphics();
    // Without clearing, an earlier, larger square would go on taking taps.
    g.clear();
    if (_size <= 0) return;
    g.beginFill(0xFFFFFF, 0);
    g.drawRect(0, 0, _size, _size);
    g.endFill();
}

void Frame1::setSize(double size) {
    _size = size;
    drawHitArea();
    for (const auto& child : _thumb->children()) {
        // Resizes pictures already there; one still loading is handled by onPictureAdded().
        if (!dynamic_cast<rt::Bitmap*>(child.get())) continue;
        child->setWidth(size);
        child->setHeight(size);
    }
}

// A picture that arrives after the icon was resized takes the icon's size, not the one asked
// for when the load started.
void Frame1::onPictureAdded(rt::Event& e) {
    auto* bmp = dynamic_cast<rt::Bitmap*>(e.target());
    // ADDED bubbles, so additions deeper inside _thumb arrive here too; just its direct bitmaps
    // are sized.
    if (!bmp || bmp->parent() != _thumb.get() || _size <= 0) return;
    bmp->setWidth(_size);
    bmp->setHeight(_size);
}

void Frame1::onPointerUp(rt::Event&) {
    if (_report) _report(_game_id, _udid, _campaign_id, std::to_string(_master_id), _market);
}
