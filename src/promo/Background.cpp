/*
 * Builds a banner background from an invisible box of fixed size and, when the reply names a
 * picture for its orientation, a clip that the loader fills.
 */
#include "promo/Background.h"

#include "promo/LoadThumb.h"
#include "promo/Path.h"
#include "runtime/Shape.h"

Background::Background(const std::string& type, const nlohmann::json& b) : _horizontal(type == "horizontal") {
    stop();
    setName(_horizontal ? "bgH" : "bgV");
    const double w = _horizontal ? LONG_SIDE : SHORT_SIDE;
    const double h = _horizontal ? SHORT_SIDE : LONG_SIDE;
    // Measures its size before the picture arrives.
    auto box = std::make_shared<rt::Shape>();
    box->graphics().beginFill(0xFFFFFF, 0);
    box->graphics().drawRect(0, 0, w, h);
    box->graphics().endFill();
    addChild(box);

    const char* key = _horizontal ? "image_h" : "image_v";
    // A reply that is no object yields end() here, so it takes the same early exit as a missing,
    // non-text or empty picture name, leaving just the box.
    auto it = b.is_object() ? b.find(key) : b.end();
    if (it == b.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return;
    auto picture = std::make_shared<rt::MovieClip>();
    picture->stop();
    picture->setName("picture");
    addChild(picture);
    _loader = std::make_unique<LoadThumb>();
    _loader->load(Path::icon(it->get<std::string>()), picture, true, _horizontal);
}

// Defined here because the header only forward-declares LoadThumb, and the unique_ptr needs the
// full type to delete it.
Background::~Background() = default;
