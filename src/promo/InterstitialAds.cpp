/*
 * Shows a full-screen promo panel over the host's stage. A game set, from the server or the cached
 * file, lands in DATA, and View::redraw() lays out its first game by the set's template. show()
 * waits out a delay, then hideStage() takes a still of the stage, hides the host's children and
 * attaches the panel. From there ef() animates it frame by frame. Every close ends in
 * setVisible(false), which brings the host back and, if the panel was up, fires
 * INTERSTITIAL_DISMISSED last.
 */
#include "promo/InterstitialAds.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "privacy/BootUp.h"
#include "localization/LocTAVIMO.h"
#include "platform/Json.h"
#include "platform/Services.h"
#include "promo/PromoFiles.h"
#include "promo/Tavimo.h"
#include "runtime/Log.h"
#include "runtime/NumberText.h"
#include "runtime/NumericCast.h"
#include "runtime/Runtime.h"
#include "runtime/StageDrawer.h"
#include "runtime/TextField.h"
#include "runtime/Timer.h"

namespace {

using nlohmann::json;

// Treats a missing field, a null field and a parent that is no object alike, so callers need one
// null test.
const json* field(const json& o, const char* name) {
    if (!o.is_object()) return nullptr;
    auto it = o.find(name);
    return it == o.end() || it->is_null() ? nullptr : &*it;
}

// A number as the template gives it (a number or a numeric text); def when missing, null or
// not a finite number.
double num(const json* v, double def) {
    // Booleans count as 1 or 0, and "12" reads as 12. def itself is not checked, so a caller can
    // pass NAN to recognise a missing number.
    if (!v) return def;
    double d = def;
    if (v->is_number()) {
        d = v->get<double>();
    } else if (v->is_boolean()) {
        d = v->get<bool>() ? 1 : 0;
    } else if (v->is_string()) {
        const auto& s = v->get_ref<const std::string&>();
        const std::optional<double> parsed = rt::parseNumber(s);
        if (!parsed) return def;
        d = *parsed;
    } else {
        return def;
    }
    return std::isfinite(d) ? d : def;
}
double num(const json& o, const char* name, double def) { return num(field(o, name), def); }

// Reads booleans and numbers; a text such as "true" gives def.
bool flag(const json& o, const char* name, bool def) {
    const json* v = field(o, name);
    if (!v) return def;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0;
    return def;
}

std::string text(const json& o, const char* name) {
    const json* v = field(o, name);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

// A colour as a number or as "0xRRGGBB" / "#RRGGBB" text; def otherwise.
std::uint32_t colour(const json& o, const char* name, std::uint32_t def) {
    const json* v = field(o, name);
    if (!v) return def;
    if (v->is_number()) {
        const double d = v->get<double>();
        // The range is tested before the cast, and the mask drops anything above 24 bits:
        // 0x1FF0000 becomes 0xFF0000.
        return std::isfinite(d) && d >= 0 && d < 4294967296.0 ? rt::saturatingCast<std::uint32_t>(d) & 0xFFFFFF : def;
    }
    if (v->is_string()) {
        std::string s = v->get<std::string>();
        if (s.rfind("0x", 0) == 0 || s.rfind("0X", 0) == 0)
            s = s.substr(2);
        else if (s.rfind('#', 0) == 0)
            s = s.substr(1);
        std::uint32_t out = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
        // The whole text has to be hex digits: "#FF8800" gives 0xFF8800, while "12GG" stops early
        // and gives def. Too many digits overflow and give def as well.
        if (ec == std::errc() && p == s.data() + s.size() && !s.empty()) return out & 0xFFFFFF;
    }
    return def;
}

int toInt(double d) { return rt::saturatingCast<int>(d); }

void fire(const char* type) {
    rt::Event e(type);
    Tavimo::DISPACHER().dispatchEvent(e);
}

// The properties an extra element may take from its description: where it is, how big, how
// see-through, how turned and, for a text, what it says. Anything else a template names (links,
// names, pointer settings, rich text...) is ignored.
void setProperty(rt::DisplayObject& el, rt::TextField* tf, const std::string& key, const json& value) {
    if (key == "text") {
        if (!tf) return;
        if (value.is_string())
            tf->setText(value.get<std::string>());
        else if (value.is_number())
            tf->setText(value.dump());
        return;
    }
    if (key == "visible") {
        if (value.is_boolean()) el.setVisible(value.get<bool>());
        return;
    }
    if (!value.is_number()) return;
    const double d = value.get<double>();
    if (!std::isfinite(d)) return;
    if (key == "x")
        el.setX(d);
    else if (key == "y")
        el.setY(d);
    else if (key == "alpha")
        el.setAlpha(d);
    else if (key == "scaleX")
        el.setScaleX(d);
    else if (key == "scaleY")
        el.setScaleY(d);
    else if (key == "rotation")
        el.setRotation(d);
    // A picture is sized when it arrives; a text's box takes its size now.
    else if (key == "width" && tf)
        el.setWidth(d);
    else if (key == "height" && tf)
        el.setHeight(d);
}

// Maps the generic font names to concrete ones; other names pass through.
std::string fontOf(const std::string& name) {
    if (name.empty() || name == "_sans") return "Noto Sans";
    if (name == "_serif") return "Noto Serif";
    if (name == "_typewriter") return "Noto Sans Mono";
    return name;
}

// Sets just what the description names; the rest stays as TextFormat starts out. The size is held
// to 1..400.
rt::TextFormat textFormat(const json& d) {
    rt::TextFormat f;
    if (field(d, "font")) f.font = fontOf(text(d, "font"));
    if (field(d, "size")) f.size = std::clamp(num(d, "size", 12), 1.0, 400.0);
    if (field(d, "color")) f.color = colour(d, "color", 0);
    if (field(d, "bold")) f.bold = flag(d, "bold", false);
    if (field(d, "italic")) f.italic = flag(d, "italic", false);
    if (field(d, "underline")) f.underline = flag(d, "underline", false);
    const std::string align = text(d, "align");
    if (align == "left")
        f.align = rt::TextAlign::Left;
    else if (align == "center")
        f.align = rt::TextAlign::Center;
    else if (align == "right")
        f.align = rt::TextAlign::Right;
    else if (align == "justify")
        f.align = rt::TextAlign::Justify;
    return f;
}

// Blur and strength within the range a filter can draw.
double blur(const json& f, const char* name, double def) { return std::clamp(num(f, name, def), 0.0, 255.0); }

void addFilters(rt::DisplayObject& el, const json* arr) {
    if (!arr || !arr->is_array()) return;
    // New filters go after those the element already has, in template order; entries of unknown
    // type are skipped.
    rt::FilterList list = el.filters();
    for (const auto& f : *arr) {
        const std::string type = text(f, "type");
        if (type == "glow") {
            rt::GlowFilter g;
            g.color = colour(f, "color", 0xFF0000);
            g.alpha = std::clamp(num(f, "alpha", 1), 0.0, 1.0);
            g.blurX = blur(f, "blurX", 6);
            g.blurY = blur(f, "blurY", 6);
            g.strength = blur(f, "strength", 2);
            g.inner = flag(f, "inner", false);
            g.knockout = flag(f, "knockout", false);
            list.emplace_back(g);
        } else if (type == "shadow") {
            rt::DropShadowFilter s;
            s.distance = std::clamp(num(f, "distance", 4), -1000.0, 1000.0);
            s.angle = num(f, "angle", 45);
            s.color = colour(f, "color", 0x000000);
            s.alpha = std::clamp(num(f, "alpha", 1), 0.0, 1.0);
            s.blurX = blur(f, "blurX", 4);
            s.blurY = blur(f, "blurY", 4);
            s.strength = blur(f, "strength", 1);
            s.inner = flag(f, "inner", false);
            list.emplace_back(s);
        }
    }
    el.setFilters(std::move(list));
}

// The picture a template names for the frame or the close button: a built-in for "default"
// (and for anything that names no picture), else the entry nearest the screen's ratio.
std::string pictureOf(const json& tmpl, const char* name, const std::string& builtIn, int ratio) {
    const json* v = field(tmpl, name);
    if (!v || !v->is_array() || v->empty()) return builtIn;
    std::vector<std::string> urls;
    // An entry that is no text becomes an empty one. It can't match a ratio, and if it is picked
    // as the fallback at index 0, the built-in picture is used.
    for (const auto& e : *v) urls.push_back(e.is_string() ? e.get<std::string>() : std::string());
    const std::string& pick = urls[InterstitialAds::findNearestRatioJpg(urls, ratio)];
    return pick.empty() ? builtIn : pick;
}

}  // namespace

// ---------------------------------------------------------------- InterstitialAds

InterstitialAds::InterstitialAds(std::string tavimoID, SendClick sendClickFun)
    : _tavimoID(std::move(tavimoID)), _sendClickFun(std::move(sendClickFun)) {
    auto* s = platform::services();
    // Decided first, because both the picture loader and root() depend on where files can be
    // written.
    if (s && s->files) _externalWrite = promo::probeExternalStorage(*s->files, DIRECTORY);
    PIC = std::make_unique<PicLoader>(_externalWrite);

    // These sizes stand when no host is on a stage yet.
    double stageW = BootUp::STAGE_WIDTH, stageH = BootUp::STAGE_HEIGHT;
    if (auto host = Tavimo::state().client.STAGE.lock(); host && host->stage()) {
        stageW = host->stage()->stageWidth();
        stageH = host->stage()->stageHeight();
    }
    platform::ScreenInfo screen;
    if (s && s->device) screen = s->device->screen();
    screenRatio = calcRatio(stageW, stageH, screen.widthPixels, screen.heightPixels);

    _view = std::make_unique<View>(*this);
    if (s && s->files) {
        const std::string cached = promo::readTextFile(*s->files, root(), std::string(DIRECTORY) + "/" + DATA_FILE);
        auto parsed = platform::parseJson(cached);
        // An unreadable or missing cache leaves DATA empty, and redraw() then does nothing.
        if (parsed && parsed->is_object()) DATA = std::move(*parsed);
    }
    _view->redraw();
}

InterstitialAds::~InterstitialAds() = default;

platform::FileRoot InterstitialAds::root() const {
    return _externalWrite ? platform::FileRoot::Documents : platform::FileRoot::Private;
}

// Gives the screen's shape as a percentage of the panel's default shape; the stage's ratio cancels
// out of the formula. With 4:3 as 100, a 16:9 screen gives floor(133.33) = 133. A size that is not
// positive gives a neutral 100.
int InterstitialAds::calcRatio(double stageWidth, double stageHeight, double screenWidth, double screenHeight) {
    if (!(stageWidth > 0 && stageHeight > 0 && screenWidth > 0 && screenHeight > 0)) return 100;
    const double rs = stageWidth / stageHeight, rf = screenWidth / screenHeight;
    const double r = 1 / ((static_cast<double>(DEFAULT_MC_WIDTH) / DEFAULT_MC_HEIGHT / rs) * (rs / rf));
    // The small margin keeps a ratio that is whole on paper (4:3 -> 100) from losing one to
    // rounding.
    return toInt(std::floor(100 * r + 1e-9));
}

// Returns the index of the closest ratio, or 0 when none is usable, so callers check for an empty
// set before indexing. The loop runs backwards with a strict comparison, so on a tie the later
// entry wins: for 125, ratios 100 and 150 give index 1.
std::size_t InterstitialAds::nearestCreative(const json& creativeSet, int ratio) {
    std::size_t best = 0;
    double distance = 1000;
    if (!creativeSet.is_array()) return 0;
    for (std::size_t i = creativeSet.size(); i-- > 0;) {
        const json* r = field(creativeSet[i], "ratio");
        if (!r) continue;
        // A ratio that is no number turns into NAN, which fails the comparison and is passed over.
        const double d = std::fabs(num(r, NAN) - ratio);
        if (d < distance) {
            distance = d;
            best = i;
        }
    }
    return best;
}

// Takes the ratio from the three digits before a four-character ending: "frame_133.jpg" ends in
// "133.jpg" and reads as 133. Ties and the fallback to 0 work as in nearestCreative().
std::size_t InterstitialAds::findNearestRatioJpg(const std::vector<std::string>& urls, int ratio) {
    std::size_t best = 0;
    int distance = 1000;
    for (std::size_t i = urls.size(); i-- > 0;) {
        const std::string& u = urls[i];
        if (u.size() < 7) continue;
        int value = 0;
        const char* first = u.data() + u.size() - 7;
        auto [p, ec] = std::from_chars(first, first + 3, value);
        // All three characters must be digits of the number; "33." from a ".jpeg" name stops early
        // and is skipped.
        if (ec != std::errc() || p != first + 3) continue;
        const int d = std::abs(value - ratio);
        if (d < distance) {
            distance = d;
            best = i;
        }
    }
    return best;
}

void InterstitialAds::newGamesListFromServer(const json* listObj, bool redrawV) {
    // A null or empty set leaves the current DATA and the cached file as they are.
    if (!listObj || listObj->is_null()) {
        rt::log("\t!!!ERRROR!!!\t[InterstitialAds]::newGamesListFromServer(): got NULL data!");
        return;
    }
    const json* games = field(*listObj, "games");
    if (!games || !games->is_array() || games->empty()) {
        rt::log(
            "\t!!!ERRROR!!!\t[InterstitialAds]::newGamesListFromServer(): got corrupted data (!games or games "
            "total=0)!");
        return;
    }
    // Marks the layout as outdated. If redrawV is false, the new set is laid out when the panel
    // next closes, not under the user's eyes.
    _view->redrawed = false;
    DATA = *listObj;
    // The result of the write is ignored on purpose of use: the set works from memory, and the
    // file only serves a later start.
    if (auto* s = platform::services(); s && s->files)
        (void)promo::writeTextFile(*s->files, root(), std::string(DIRECTORY) + "/" + DATA_FILE,
                                   DATA->dump(-1, ' ', false, json::error_handler_t::replace));
    if (redrawV) _view->redraw();
}

void InterstitialAds::show(const std::shared_ptr<rt::DisplayObject>& dsp, int delayMilSec) {
    _view->show(dsp, delayMilSec);
}

bool InterstitialAds::hide() {
    // Read before closing, since closing clears it; a show still waiting for its delay counts as
    // open.
    const bool was = _view->open();
    _view->setVisible(false);
    return was;
}

void InterstitialAds::pictureClicked() {
    // A copy: the click function may bring a new set.
    std::optional<json> game = _view->_currentGame;
    if (_sendClickFun) _sendClickFun(game ? &*game : nullptr);
    // Closes at once, without the slide that the close button starts.
    _view->setVisible(false);
}

// ---------------------------------------------------------------- View

InterstitialAds::View::View(InterstitialAds& owner) : _owner(owner) {
    auto named = [](auto obj, const char* name) {
        obj->setName(name);
        return obj;
    };
    _mc = named(std::make_shared<rt::Sprite>(), "_mc");
    _creativeMc = named(std::make_shared<rt::Sprite>(), "_creativeMc");
    _creativeBmp = named(std::make_shared<rt::Bitmap>(nullptr, true), "_creativeBmp");
    _frameBmp = named(std::make_shared<rt::Bitmap>(nullptr, true), "_frameBmp");
    _closeMc = named(std::make_shared<rt::Sprite>(), "_closeMc");
    _closeBmp = named(std::make_shared<rt::Bitmap>(nullptr, true), "_closeBmp");
    _mcBG = named(std::make_shared<rt::Sprite>(), "_mcBG");
    _screenShot = named(std::make_shared<rt::Bitmap>(nullptr, false), "_screenShot");
    // Bitmaps receive no pointer events themselves, so the sprites around them carry the button
    // mode and the handlers.
    _creativeMc->addChild(_creativeBmp);
    _closeMc->addChild(_closeBmp);
    // The frame and pictures above the creative let presses through to it.
    _mc->setMouseEnabled(false);
    _creativeMc->setButtonMode(true);
    _closeMc->setButtonMode(true);
    // The order is the stacking: creative, frame, then the close button above both.
    _mc->addChild(_creativeMc);
    _mc->addChild(_frameBmp);
    _mc->addChild(_closeMc);
    for (const auto& o : {_mc, _mcBG}) {
        o->setVisible(false);
        o->setX(5000);
    }
    // Runs for the whole life of the view; ef() returns early while the panel is hidden or off the
    // stage.
    _mc->addEventListener(rt::Event::ENTER_FRAME, this, &View::ef);
}

InterstitialAds::View::~View() {
    // The timer's function captures this and must not fire after the view has ended.
    if (_pendingTimer) rt::clearTimeout(_pendingTimer);
    // Leaves no host hidden behind a panel that is gone.
    if (_mc->parent() && _stage.lock()) showStage();
    for (const auto& o : {_mcBG, _mc})
        if (auto* p = o->parent()) p->removeChild(o.get());
}

bool InterstitialAds::View::open() const { return _expectVisibleTrue || _mc->parent() != nullptr; }

void InterstitialAds::View::redraw() {
    const auto& data = _owner.DATA;
    if (!data) return;
    const json* games = field(*data, "games");
    const json* tmpl = field(*data, "frame_template");
    // Data that can't be laid out leaves the previous layout in place and redrawed false.
    if (!games || !games->is_array() || games->empty() || !tmpl || !tmpl->is_object()) return;
    if (!games->front().is_object()) return;
    _currentNum = 0;
    _currentGame = games->front();
    redrawed = true;
    applyTemplate(*tmpl);
}

void InterstitialAds::View::applyTemplate(const json& t) {
    PicLoader& pic = *_owner.PIC;
    const int ratio = _owner.screenRatio;
    // Percentages held to what a panel can sensibly hold, so no size overflows.
    const double fw = std::clamp(num(t, "fill_width", 0), 0.0, 1000.0) / 100;
    const double fh = std::clamp(num(t, "fill_height", 0), 0.0, 1000.0) / 100;
    // A fill of 100 gives the default panel size, and 50 gives half; a missing value gives 0.
    const int W = toInt(DEFAULT_MC_WIDTH * fw), H = toInt(DEFAULT_MC_HEIGHT * fh);
    _bgColor = colour(t, "bg_color", 0);
    _bgAlphaNeed = std::clamp(num(t, "bg_alpha", 0) / 100, 0.0, 1.0);

    // The creative nearest the screen's shape.
    std::string creativeUrl;
    if (const json* set = field(*_currentGame, "creative_set"); set && set->is_array() && !set->empty())
        creativeUrl = text((*set)[nearestCreative(*set, ratio)], "creative_url");
    // The creative sits 2 units inside the frame on each side, hence this offset, the -4 on its
    // size below, and the -2 that leads back to the frame's corner.
    double x = num(t, "x_offset", 0) + 2, y = num(t, "y_offset", 0) + 2;
    const std::string xAlign = text(t, "x_align"), yAlign = text(t, "y_align");
    if (xAlign == "center")
        x += DEFAULT_MC_WIDTH * (1 - fw) / 2;
    else if (xAlign == "right")
        x += DEFAULT_MC_WIDTH * (1 - fw);
    if (yAlign == "center")
        y += DEFAULT_MC_HEIGHT * (1 - fh) / 2;
    else if (yAlign == "bottom")
        y += DEFAULT_MC_HEIGHT * (1 - fh);
    _creativeMc->setPosition(x, y);
    // An earlier game's picture must not stand for this one while this one loads.
    _creativeBmp->setBitmapData(nullptr);
    _creativeBmp->setScale(1);
    // A panel narrower than 4 units would otherwise ask for a negative size.
    pic.replaceBmd(_creativeBmp, std::max(0, W - 4), std::max(0, H - 4), creativeUrl);

    const std::string builtIn = std::to_string(builtInRatio(ratio));
    const double frameX = x - 2, frameY = y - 2;
    _frameBmp->setBitmapData(nullptr);
    _frameBmp->setScale(1);
    _frameBmp->setPosition(frameX, frameY);
    pic.replaceBmd(_frameBmp, W, H, pictureOf(t, "pic_frame", "frame_default_" + builtIn, ratio));

    // The built-in close button stands in until a downloaded one arrives, so there is always
    // a way out that is not the advert.
    const std::string closeBuiltIn = "close_default_" + builtIn;
    const std::string close = pictureOf(t, "pic_btn_close", closeBuiltIn, ratio);
    const double scale = num(t, "btn_close_scale", 0);
    // A missing or zero scale means full size, so the button can't shrink to nothing.
    _closeBmp->setScale(scale != 0 ? scale / 100 : 1);
    _closeBmp->setSmoothing(true);
    pic.replaceBmd(_closeBmp, -1, -1, closeBuiltIn);
    if (close != closeBuiltIn) pic.replaceBmd(_closeBmp, -1, -1, close);
    // The template gives the button's centre as a percentage of the frame: 100 puts it on the
    // right edge. placeClose() turns that into a corner position.
    _closeCenterX = frameX + W * num(t, "btn_close_x", 0) / 100;
    _closeCenterY = frameY + H * num(t, "btn_close_y", 0) / 100;
    placeClose();

    // Extras belong to one template; without this, those of the previous layout would pile up on
    // the panel.
    for (const auto& e : _arrAdditionalElements)
        if (auto* p = e->parent()) p->removeChild(e.get());
    _arrAdditionalElements.clear();
    if (const json* extras = field(t, "additional_elements"); extras && extras->is_array())
        for (const auto& d : *extras) addElement(d, frameX, frameY, W, H);
}

void InterstitialAds::View::addElement(const json& d, double frameX, double frameY, int w, int h) {
    const std::string type = text(d, "type");
    std::shared_ptr<rt::DisplayObject> el;
    std::shared_ptr<rt::Bitmap> bmp;
    std::shared_ptr<rt::TextField> tf;
    if (type == "bmp")
        el = bmp = std::make_shared<rt::Bitmap>(nullptr, true);
    else if (type == "txt")
        el = tf = std::make_shared<rt::TextField>();
    else
        return;
    _mc->addChild(el);
    _arrAdditionalElements.push_back(el);
    // Runs before the position and format steps below, which build on the x, y and text set here.
    for (const auto& [key, value] : d.items()) setProperty(*el, tf.get(), key, value);
    if (bmp)
        if (const json* name = field(d, "bmd"); name && name->is_string())
            _owner.PIC->replaceBmd(bmp, toInt(num(d, "width", -1)), toInt(num(d, "height", -1)),
                                   name->get<std::string>());
    if (tf) {
        tf->setSelectable(false);
        // Extras lie above the creative and the close button, so a text must let presses through.
        tf->setMouseEnabled(false);
        const rt::TextFormat f = textFormat(d);
        // The default format covers text set later, and the next call covers the text already
        // there.
        tf->setDefaultTextFormat(f);
        tf->setTextFormat(f);
    }
    // The place is the element's own x plus the frame's corner plus a percentage of its width: x =
    // 10 and xi = 50 on a frame at 0 that is 800 wide give 410.
    el->setX(el->x() + frameX + w * num(d, "xi", 0) / 100);
    el->setY(el->y() + frameY + h * num(d, "yi", 0) / 100);
    addFilters(*el, field(d, "filtersArr"));
}

void InterstitialAds::View::placeClose() {
    // Depends on the current picture's size, so it has to run again whenever that may have
    // changed.
    _closeMc->setPosition(_closeCenterX - _closeBmp->width() / 2, _closeCenterY - _closeBmp->height() / 2);
}

void InterstitialAds::View::show(const std::shared_ptr<rt::DisplayObject>& dsp, int delayMilSec) {
    _delayMilSec = delayMilSec;
    _creativeMc->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &View::hndCreativeDown);
    _closeMc->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &View::hndCloseDown);
    // A dsp that is not on a stage leaves the stage of an earlier call in use.
    if (dsp && dsp->stage()) _stage = std::static_pointer_cast<rt::Stage>(dsp->stage()->shared_from_this());
    if (!_owner.DATA) return;
    // A show during the slide-out also turns the panel round: ef() goes back to fromBottom().
    _hideAnimation = false;
    // Up already: it stays up; a second still would hide the host for good.
    if (_mc->parent()) return;
    // A second call while one is waiting does not restart the delay.
    if (!_expectVisibleTrue && rt::Runtime::currentOrNull()) {
        _expectVisibleTrue = true;
        _pendingTimer = rt::setTimeout(
            *this,
            [this] {
                // Cleared first, as the timer has fired and nothing is left to cancel.
                _pendingTimer = 0;
                hideStage();
            },
            std::max(0, delayMilSec));
    }
}

void InterstitialAds::View::hideStage() {
    // The show may have been called off during the delay.
    if (!_expectVisibleTrue) return;
    _expectVisibleTrue = false;
    auto stage = _stage.lock();
    if (!stage || !_currentGame) {
        // Nothing laid out or nowhere to show it: the host heard of a show, so it hears that
        // the show is over.
        fire(Tavimo::INTERSTITIAL_DISMISSED);
        return;
    }
    if (!_screenShotBmd) {
        _screenShotBmd = std::make_shared<rt::BitmapData>(BootUp::STAGE_WIDTH, BootUp::STAGE_HEIGHT, 0xFF6B4A3Au);
        _screenShot->setBitmapData(_screenShotBmd);
    }
    // The still has to be taken before the children are hidden and the panel is added, or it would
    // show neither the host nor the scene the user left.
    rt::drawStage(*stage, *_screenShotBmd);
    _arrUnvisibleDsp.clear();
    for (const auto& child : stage->children()) {
        // Remembers children that were hidden already, so showStage() doesn't reveal them.
        if (!child->visible())
            _arrUnvisibleDsp.push_back(child);
        else
            child->setVisible(false);
    }
    // Stacks the still at the back, the shade over it and the panel on top.
    stage->addChild(_screenShot);
    stage->addChild(_mcBG);
    stage->addChild(_mc);
    // Starts far below the stage; fromBottom() brings the panel up once the shade is nearly dark
    // enough.
    _mc->setY(5000);
    _bgAlpha = 0;
    LocTAVIMO::INS().loadCookiesOrUseOSlangOrSetDefault();
    // Stretches the panel's fixed layout to the stage, separately in each direction.
    _mc->setScaleX(static_cast<double>(stage->stageWidth()) / DEFAULT_MC_WIDTH);
    _mc->setScaleY(static_cast<double>(stage->stageHeight()) / DEFAULT_MC_HEIGHT);
    for (const auto& o : {_mcBG, _mc}) {
        o->setVisible(true);
        o->setX(0);
    }
    drawBG();
    placeClose();
    _shown = true;
}

// Undoes the hiding and removes the still; the callers detach the shade and the panel themselves.
void InterstitialAds::View::showStage() {
    auto stage = _stage.lock();
    if (!stage) return;
    for (const auto& child : stage->children()) {
        if (child == _screenShot || child == _mcBG || child == _mc) continue;
        // The list is weak: a child that has ended locks to null and matches nothing on the stage.
        const bool wasHidden = std::any_of(_arrUnvisibleDsp.begin(), _arrUnvisibleDsp.end(),
                                           [&](const auto& w) { return w.lock() == child; });
        if (!wasHidden) child->setVisible(true);
    }
    _arrUnvisibleDsp.clear();
    stage->removeChild(_screenShot.get());
}

void InterstitialAds::View::setVisible(bool v) {
    // Only closing is done here; a call with true has no effect, as opening goes through show().
    if (v || (!_shown && !_expectVisibleTrue)) return;
    _expectVisibleTrue = false;
    // A show still waiting is cancelled with its timer, and no dismissal is fired for it, since
    // wasUp stays false.
    if (_pendingTimer) {
        rt::clearTimeout(_pendingTimer);
        _pendingTimer = 0;
    }
    for (const auto& o : {_mcBG, _mc}) {
        o->setVisible(false);
        o->setX(5000);
    }
    const bool wasUp = _mc->parent() != nullptr;
    if (wasUp) {
        showStage();
        if (auto* p = _mcBG->parent()) p->removeChild(_mcBG.get());
        if (auto* p = _mc->parent()) p->removeChild(_mc.get());
    }
    // Catches up on a set that arrived without being laid out.
    if (!redrawed) redraw();
    // Last, so that a listener that shows again finds the view closed.
    if (wasUp) fire(Tavimo::INTERSTITIAL_DISMISSED);
}

void InterstitialAds::View::drawBG() {
    auto& g = _mcBG->graphics();
    g.clear();
    // The alpha is part of the fill, so each step of the fade needs a redraw. The clamp also
    // absorbs the small overshoot below 0 at the end of toBottom().
    g.beginFill(_bgColor, std::clamp(_bgAlpha, 0.0, 1.0));
    g.drawRect(0, 0, BootUp::STAGE_WIDTH, BootUp::STAGE_HEIGHT);
    g.endFill();
}

void InterstitialAds::View::ef(rt::Event&) {
    if (!_mc->visible() || !_mc->stage()) return;
    // A close picture that arrives late has another size, so it is centred anew each frame.
    placeClose();
    if (_hideAnimation)
        toBottom();
    else
        fromBottom();
}

void InterstitialAds::View::fromBottom() {
    // The shade comes first: from 0 towards 0.5 the first step is 0.02 + 0.05 = 0.07. The panel
    // moves once the shade is within 0.1 of its goal.
    if (_bgAlphaNeed - _bgAlpha > 0.1) {
        _bgAlpha += 0.02 + (_bgAlphaNeed - _bgAlpha) / 10;
        drawBG();
        return;
    }
    const double y = _mc->y();
    // Two thirds of the way is covered per frame: 5000, 1667, 556 and so on, coming to rest below
    // 3 after seven frames.
    if (std::fabs(y) >= 3) _mc->setY(y + (0 - y) / 1.5);
}

void InterstitialAds::View::toBottom() {
    const double y = _mc->y();
    // The panel leaves upwards, to -800, by a quarter of the remaining way per frame: 0, -200,
    // -350. Within 30 of the goal the shade starts to fade.
    if (std::fabs(-800 - y) > 30) {
        _mc->setY(y + (-800 - y) / 4);
        return;
    }
    if (_bgAlpha > 0) {
        _bgAlpha += -0.02 + (0 - _bgAlpha) / 10;
        drawBG();
        return;
    }
    // Reached when both the slide and the fade are over, so the host returns after the animation.
    setVisible(false);
}

void InterstitialAds::View::hndCreativeDown(rt::Event&) { _owner.pictureClicked(); }

// Just sets the direction; ef() plays the slide and closes the panel at its end.
void InterstitialAds::View::hndCloseDown(rt::Event&) { _hideAnimation = true; }
