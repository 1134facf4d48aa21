/*
 * Keeps a list of promoted games with their icons, in memory and on disk, and shows it as a
 * scrolling panel of recycled rows. The constructor picks the storage root, restores the saved
 * list and hooks a tick that retries icons still wanted; a server reply is merged into the same
 * records later. _dicList maps a key to its record and _viewList holds the display order, which
 * redraw() hands to the panel. Running icon loads are tracked by serial number, so the answer to a
 * cancelled load finds no entry and is dropped. The panel reaches the records only through
 * callbacks and moves its list once a frame.
 */
#include "promo/MoreGamesApp.h"

#include <algorithm>
#include <cmath>

#include "localization/LocTAVIMO.h"
#include "platform/Images.h"
#include "platform/Json.h"
#include "platform/Services.h"
#include "promo/PromoFiles.h"
#include "promo/Tavimo.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Event.h"
#include "runtime/NumericCast.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace {

// Reads a number leniently from an integer, a floating value or text. An absent field, another
// type or text without a leading number gives 0, while text such as "12px" gives 12, because
// std::stol stops at the first character it cannot use.
std::int32_t intField(const nlohmann::json& o, const char* name) {
    auto it = o.find(name);
    if (it == o.end()) return 0;
    if (it->is_number_integer()) return static_cast<std::int32_t>(it->get<std::int64_t>());
    if (it->is_number()) {
        return rt::saturatingCast<std::int32_t>(it->get<double>());
    }
    if (it->is_string()) {
        try {
            return static_cast<std::int32_t>(std::stol(it->get<std::string>()));
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

// Numbers and booleans come back as their JSON text, so 5 gives "5"; null, arrays and objects
// count as absent and give an empty string.
std::string textField(const nlohmann::json& o, const char* name) {
    auto it = o.find(name);
    if (it == o.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number() || it->is_boolean()) return it->dump();
    return {};
}

std::shared_ptr<rt::BitmapData> toBitmapData(const platform::Image& img) {
    return std::make_shared<rt::BitmapData>(img.width, img.height, img.pixels);
}


void fireDismissed() {
    rt::Event e(Tavimo::MOREAPPS_DISMISSED);
    Tavimo::DISPACHER().dispatchEvent(e);
}

}  // namespace

// ---------------------------------------------------------------- GameInfo

GameInfo GameInfo::fromJson(const nlohmann::json& e) {
    GameInfo g;
    if (!e.is_object()) return g;
    g.campaign_id = intField(e, "campaign_id");
    g.id_game = intField(e, "id_game");
    g.title = textField(e, "title");
    g.icon_url = textField(e, "icon_url");
    g.icon_last_update = textField(e, "icon_last_update");
    g.market_url = textField(e, "market_url");
    g.featured = intField(e, "featured");
    g.priority = intField(e, "priority");
    auto it = e.find("icon_loaded");
    // Only a JSON true counts here; 1 or "true" leaves the icon marked as not loaded.
    g.icon_loaded = it != e.end() && it->is_boolean() && it->get<bool>();
    return g;
}

// icon_loaded is written as true whatever the field holds, since the record is saved only after
// its icon has been decoded. The pixels go to a file of their own, so icon_bmp stays null, and
// fromJson() does not read the try count and timer back.
nlohmann::json GameInfo::toJson() const {
    return {{"campaign_id", campaign_id},
            {"id_game", id_game},
            {"title", title},
            {"icon_url", icon_url},
            {"icon_last_update", icon_last_update},
            {"market_url", market_url},
            {"featured", featured},
            {"priority", priority},
            {"icon_loaded", true},
            {"icon_bmp", nullptr},
            {"icon_load_try", icon_load_try},
            {"icon_load_timer", icon_load_timer}};
}

// Campaign 12 with game 7 gives "12_7". The same form is used in memory, in the stored list and,
// split at the underscore, for the folder on disk.
std::string GameInfo::key() const { return std::to_string(campaign_id) + "_" + std::to_string(id_game); }

// ---------------------------------------------------------------- MoreGamesApp

MoreGamesApp::MoreGamesApp(std::string tavimoID, SendClick sendClickFun)
    : _tavimoID(std::move(tavimoID)), _sendClickFun(std::move(sendClickFun)) {
    // The panel must exist before the list is read, because loadListFromDisk() ends in a redraw.
    _view = std::make_unique<View>(
        [this](const std::string& key) -> GameInfoPtr {
            auto it = _dicList.find(key);
            return it == _dicList.end() ? nullptr : it->second;
        },
        [this](const GameInfo& g) {
            if (_sendClickFun) _sendClickFun(g);
        },
        [this] { hide(); });
    // The probe has to come before any reading: root() answers from its result, and the list would
    // otherwise be looked for under the wrong root.
    supportExternalWrite();
    loadListFromDisk();
    if (auto* r = rt::Runtime::currentOrNull()) {
        std::weak_ptr<bool> alive = _alive;
        _hook = r->addPollHook([this, alive] {
            if (alive.lock()) ef();
        });
    }
}

MoreGamesApp::~MoreGamesApp() {
    // The token goes first, so that callbacks arriving during the cancels below return without
    // using this object.
    _alive.reset();
    if (auto* r = rt::Runtime::currentOrNull(); r && _hook) r->removePollHook(_hook);
    if (auto* s = platform::services())
        for (const auto& [serial, l] : _iconLoaderLoadingNowDic) {
            // An id means something only to the service that issued it, so fromDisk decides
            // whether the image decoder or the HTTP client is asked to cancel.
            if (l.fromDisk && s->images) s->images->cancel(l.id);
            if (!l.fromDisk && s->http) s->http->cancel(l.id);
        }
    if (_view) _view->close();
}

platform::FileRoot MoreGamesApp::root() const {
    return _externalWrite ? platform::FileRoot::Documents : platform::FileRoot::Private;
}

std::string MoreGamesApp::listFile() const { return std::string(DIRECTORY) + "/list_" + _tavimoID + ".jsn"; }

// Turns "12_7" into the folder 12/7 under DIRECTORY. "7", "_7", "7_" and "1_2_3" give nothing, the
// last because its second half "2_3" is not a number.
std::optional<std::string> MoreGamesApp::key2Dir(const std::string& key) {
    // Keys on disk are read back from a file: only two decimal numbers may name a folder.
    const auto cut = key.find('_');
    // Both halves must be non-empty, as the check below looks at their first character.
    if (cut == std::string::npos || cut == 0 || cut + 1 >= key.size()) return std::nullopt;
    auto number = [](std::string_view s) {
        if (s.front() == '-') s.remove_prefix(1);
        // A lone minus is empty by now and refused. Ten digits are enough for any 32-bit id.
        return !s.empty() && s.size() <= 10 &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string campaign = key.substr(0, cut), game = key.substr(cut + 1);
    if (!number(campaign) || !number(game)) return std::nullopt;
    return std::string(DIRECTORY) + "/" + campaign + "/" + game;
}

void MoreGamesApp::supportExternalWrite() {
    auto* s = platform::services();
    _externalWrite = s && s->files && promo::probeExternalStorage(*s->files, DIRECTORY);
}

void MoreGamesApp::loadListFromDisk() {
    auto* s = platform::services();
    if (s && s->files) {
        const std::string list = promo::readTextFile(*s->files, root(), listFile());
        std::size_t at = 0;
        while (!list.empty() && at <= list.size()) {
            // Without a further comma the key runs to the end of the text. For "1_2,3_4" the first
            // pass takes "1_2" and sets at to 4; the second finds no comma, takes "3_4" and sets
            // at to 8, past the length of 7, which ends the loop.
            const auto comma = std::min(list.find(',', at), list.size());
            const std::string key = list.substr(at, comma - at);
            at = comma + 1;
            auto dir = key2Dir(key);
            // A malformed or repeated key is skipped on its own, so one bad entry does not cost
            // the rest of the list.
            if (!dir || _dicList.count(key)) continue;
            const std::string text = promo::readTextFile(*s->files, root(), *dir + "/info.jsn");
            if (text.empty()) continue;
            auto parsed = platform::parseJson(text);
            if (!parsed || !parsed->is_object()) continue;
            auto gl = std::make_shared<GameInfo>(GameInfo::fromJson(*parsed));
            _dicList[key] = gl;
            _viewList.push_back(key);
            // The flag in the file only promises a cached icon; loadIconFromDisk() checks it and
            // queues a download when the picture is absent or unusable.
            if (gl->icon_loaded)
                loadIconFromDisk(gl);
            else
                toIconLoaderNeedArr(gl);
        }
    }
    Tavimo::state().client.moreGamesEnable = !_viewList.empty();
    redraw();
}

void MoreGamesApp::loadIconFromDisk(const GameInfoPtr& gl) {
    // The flag has to be cleared before queueing, because toIconLoaderNeedArr() turns away records
    // marked as loaded.
    auto fallBack = [this, gl] {
        gl->icon_loaded = false;
        toIconLoaderNeedArr(gl);
    };
    auto* s = platform::services();
    auto dir = key2Dir(gl->key());
    if (!s || !s->files || !dir) return fallBack();
    const std::string path = *dir + "/ico.ibm";
    if (!s->files->exists(root(), path)) return fallBack();
    auto bytes = s->files->readFile(root(), path);
    if (!bytes || bytes->empty() || bytes->size() > MAX_ICON_BYTES) return fallBack();
    forgetLoader(gl);
    // A full-size icon cached by an earlier version is written back small once decoded.
    const auto size = platform::imageSize(*bytes);
    const bool shrinkCache = size && (size->width > ICON_SIDE || size->height > ICON_SIDE);
    // Without an image service the picture is decoded on the spot, and no loader entry is needed.
    if (!s->images) {
        iconDecodedFromDisk(gl, platform::decodeImage(*bytes, iconLimits()), shrinkCache);
        return;
    }
    // The callback must be able to name its entry, but the service's id is known only once
    // decode() has returned. Hence a serial of our own, taken beforehand.
    const std::uint64_t serial = _nextLoader++;
    std::weak_ptr<bool> alive = _alive;
    const auto id = s->images->decode(
        std::move(*bytes),
        [this, alive, serial, shrinkCache](const platform::Result<platform::Image>& img) {
            if (!alive.lock()) return;
            auto it = _iconLoaderLoadingNowDic.find(serial);
            if (it == _iconLoaderLoadingNowDic.end()) return;
            // The record is copied out before the entry is erased, since the entry may hold the
            // last reference to it.
            auto record = it->second.gl;
            _iconLoaderLoadingNowDic.erase(it);
            iconDecodedFromDisk(record, img, shrinkCache);
        },
        iconLimits());
    _iconLoaderLoadingNowDic[serial] = Loader{gl, true, id};
}

void MoreGamesApp::iconDecodedFromDisk(const GameInfoPtr& gl, const platform::Result<platform::Image>& img,
                                       bool shrinkCache) {
    if (img) {
        gl->icon_bmp = toBitmapData(*img);
        redraw();
        if (shrinkCache) writeIcon(gl, *img);
        return;
    }
    // A cached file that does not decode is treated like an absent one: the icon is downloaded
    // again.
    gl->icon_loaded = false;
    toIconLoaderNeedArr(gl);
}

// Stores the decoded picture as PNG whatever format it came in. A failed encode or write is passed
// over silently; the picture on screen does not depend on it.
void MoreGamesApp::writeIcon(const GameInfoPtr& gl, const platform::Image& img) {
    auto* s = platform::services();
    auto dir = key2Dir(gl->key());
    if (!s || !s->files || !dir) return;
    if (auto png = platform::encodePng(img))
        (void)s->files->writeFile(root(), *dir + "/ico.ibm", std::span<const std::uint8_t>(*png));
}

void MoreGamesApp::toIconLoaderNeedArr(const GameInfoPtr& gl) {
    if (gl->icon_loaded) return;
    if (std::find(_iconLoaderNeedArr.begin(), _iconLoaderNeedArr.end(), gl) != _iconLoaderNeedArr.end()) return;
    _iconLoaderNeedArr.push_back(gl);
    // Spreads the first downloads out over time. The size already includes this record, so the
    // first in an empty queue waits 30 ticks, the second 45 and the third 60.
    gl->icon_load_timer = 15 * (1 + static_cast<std::int32_t>(_iconLoaderNeedArr.size()));
}

// Counts each queued record down by one per poll and starts its download at zero. A record stays
// queued while its download runs and leaves once an icon has arrived, so a failed try needs no
// handling of its own.
void MoreGamesApp::ef() {
    // Walks backwards, so erasing an entry does not shift those still to be visited.
    for (std::size_t i = _iconLoaderNeedArr.size(); i-- > 0;) {
        auto gl = _iconLoaderNeedArr[i];
        if (gl->icon_loaded) {
            _iconLoaderNeedArr.erase(_iconLoaderNeedArr.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (--gl->icon_load_timer > 0) continue;
        ++gl->icon_load_try;
        // The pause grows with each try: one ICON_LOADER_DELAY after the first, two after the
        // second. If the download is still running when the pause ends, startLoadIcon() cancels it
        // and begins again.
        gl->icon_load_timer = gl->icon_load_try * ICON_LOADER_DELAY;
        startLoadIcon(gl);
    }
}

// Cancels and drops the loads running for this very record, compared by pointer and not by key. A
// replaced record with the same key must therefore be passed in itself.
void MoreGamesApp::forgetLoader(const GameInfoPtr& gl) {
    auto* s = platform::services();
    for (auto it = _iconLoaderLoadingNowDic.begin(); it != _iconLoaderLoadingNowDic.end();) {
        if (it->second.gl != gl) {
            ++it;
            continue;
        }
        if (s && it->second.fromDisk && s->images) s->images->cancel(it->second.id);
        if (s && !it->second.fromDisk && s->http) s->http->cancel(it->second.id);
        it = _iconLoaderLoadingNowDic.erase(it);
    }
}

void MoreGamesApp::startLoadIcon(const GameInfoPtr& gl) {
    auto* s = platform::services();
    if (!s || !s->http) return;
    // A new load on a busy loader restarts it.
    forgetLoader(gl);
    const std::uint64_t serial = _nextLoader++;
    std::weak_ptr<bool> alive = _alive;
    const auto id = s->http->get(gl->icon_url, [this, alive, serial](const platform::HttpResult& r) {
        if (!alive.lock()) return;
        auto it = _iconLoaderLoadingNowDic.find(serial);
        if (it == _iconLoaderLoadingNowDic.end()) return;
        auto record = it->second.gl;
        _iconLoaderLoadingNowDic.erase(it);
        iconLoadedFromServer(record, r);
    });
    _iconLoaderLoadingNowDic[serial] = Loader{gl, false, id};
}

void MoreGamesApp::iconLoadedFromServer(const GameInfoPtr& gl, const platform::HttpResult& result) {
    // A failed download does nothing: the tick tries again later.
    if (!result.ok || result.body.size() > MAX_ICON_BYTES) return;
    auto img = platform::decodeImage(result.bytes(), iconLimits());
    if (!img) return;
    // Taken off the queue first, so the tick stops retrying even when the record turns out to be
    // loaded already.
    _iconLoaderNeedArr.erase(std::remove(_iconLoaderNeedArr.begin(), _iconLoaderNeedArr.end(), gl),
                             _iconLoaderNeedArr.end());
    if (gl->icon_loaded) return;
    gl->icon_loaded = true;
    auto* s = platform::services();
    auto dir = key2Dir(gl->key());
    // The record is saved as loaded before its picture is written. If no picture file follows,
    // loadIconFromDisk() notices at the next start and downloads it again.
    if (s && s->files && dir) promo::writeTextFile(*s->files, root(), *dir + "/info.jsn", gl->toJson().dump());
    gl->icon_bmp = toBitmapData(*img);
    // Shown first; encoding and writing the file come after.
    redraw();
    writeIcon(gl, *img);
}

// Joins the keys with commas, as in "1_2,3_4", in the order the next start will show them. No keys
// give an empty text, which loads as an empty list.
void MoreGamesApp::writeList(const std::vector<std::string>& keys) {
    auto* s = platform::services();
    if (!s || !s->files) return;
    std::string text;
    for (const auto& k : keys) text += (text.empty() ? "" : ",") + k;
    promo::writeTextFile(*s->files, root(), listFile(), text);
}

// Merges a reply into the records: unknown games are added, some known ones replaced, the rest
// kept with the icons they have. Anything but an object is ignored, while an object without games
// counts as an empty reply.
void MoreGamesApp::newGamesListFromServer(const nlohmann::json& listObj) {
    if (!listObj.is_object()) return;
    const std::int32_t total = intField(listObj, "total");
    auto games = listObj.find("games");
    const std::size_t available = games != listObj.end() && games->is_array() ? games->size() : 0;
    // "total" gives the count; elements it names beyond the array are none.
    const std::size_t n = total > 0 ? std::min<std::size_t>(static_cast<std::size_t>(total), available) : 0;
    std::vector<std::string> replyKeys;
    bool changed = false;
    for (std::size_t i = 0; i < n; ++i) {
        auto gl = std::make_shared<GameInfo>(GameInfo::fromJson((*games)[i]));
        const std::string key = gl->key();
        // When the reply names a game twice, the first entry wins.
        if (std::find(replyKeys.begin(), replyKeys.end(), key) != replyKeys.end()) continue;
        replyKeys.push_back(key);
        auto it = _dicList.find(key);
        // A known game is replaced only for a newer icon stamp or a different featured value; a
        // changed title alone keeps the old record.
        if (it == _dicList.end()) {
            _dicList[key] = gl;
            changed = true;
            // Marked as loaded on trial, so that an icon left on disk from an earlier run is used.
            // When there is none, loadIconFromDisk() clears the mark and queues a download.
            gl->icon_loaded = true;
            loadIconFromDisk(gl);
        } else if (isNewVersion(gl->icon_last_update, it->second->icon_last_update) ||
                   gl->featured != it->second->featured) {
            // The old record's own download must not write over the new one's files.
            forgetLoader(it->second);
            // The queue holds pointers, so the old record would go on being retried by the tick
            // after the map has let go of it.
            _iconLoaderNeedArr.erase(std::remove(_iconLoaderNeedArr.begin(), _iconLoaderNeedArr.end(), it->second),
                                     _iconLoaderNeedArr.end());
            // Forces a fresh download instead of a look at the disk, where the outdated icon lies.
            // Until it arrives the row shows its loading state.
            gl->icon_loaded = false;
            it->second = gl;
            changed = true;
            toIconLoaderNeedArr(gl);
        }
    }
    // A game absent from the reply only marks the list as changed. It stays in memory and on
    // screen for this run, but is left out of the stored list and so is not loaded at the next
    // start.
    for (const auto& [key, gl] : _dicList)
        if (std::find(replyKeys.begin(), replyKeys.end(), key) == replyKeys.end()) changed = true;
    if (changed) writeList(replyKeys);
    // New games go to the end, so rows already on screen keep their places. The reply's own order
    // takes effect when the stored list is next read.
    for (const auto& key : replyKeys)
        if (std::find(_viewList.begin(), _viewList.end(), key) == _viewList.end()) _viewList.push_back(key);
    redraw();
}

// Compares two stamps digit by digit from the left; the first difference decides. Other
// characters, and places past the end, count as 0. Thus "1.2.0" is newer than "1.1.9" because 2
// beats 1 in the third place. Fields need a fixed width, since "1.10" against "1.9" compares 1
// with 9 there and gives false. Equal or empty stamps are not newer.
bool MoreGamesApp::isNewVersion(const std::string& newV, const std::string& oldV) {
    if (newV.empty() || oldV.empty()) return false;
    auto digit = [](const std::string& s, std::size_t i) {
        return i < s.size() && s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : 0;
    };
    for (std::size_t i = 0; i < newV.size(); ++i) {
        const int a = digit(newV, i), b = digit(oldV, i);
        if (a > b) return true;
        if (a < b) return false;
    }
    return false;
}

MoreGamesApp::GameInfoPtr MoreGamesApp::getGameInfo(int inx) const {
    if (inx < 0 || static_cast<std::size_t>(inx) >= _viewList.size()) return nullptr;
    auto it = _dicList.find(_viewList[static_cast<std::size_t>(inx)]);
    return it == _dicList.end() ? nullptr : it->second;
}

void MoreGamesApp::redraw() {
    if (_view) _view->redraw(_viewList);
}

void MoreGamesApp::show(const std::shared_ptr<rt::DisplayObject>& dsp) { _view->show(dsp); }

bool MoreGamesApp::hide() {
    const bool was = _view->isOpen();
    // Sent before the panel comes down, so listeners still find it open. Hiding a closed panel
    // sends nothing.
    if (was) fireDismissed();
    _view->close();
    return was;
}

bool MoreGamesApp::isOpen() const { return _view->isOpen(); }

void MoreGamesApp::rowClicked(std::size_t index) {
    if (auto gl = getGameInfo(static_cast<int>(index)); gl && _sendClickFun) _sendClickFun(*gl);
}

// ---------------------------------------------------------------- View

namespace {

// Passes a null parent through as null, so lookups can be nested without checking each level.
template <class T>
std::shared_ptr<T> child(const std::shared_ptr<rt::DisplayObjectContainer>& c, std::string_view name) {
    return c ? c->getChild<T>(name) : nullptr;
}

std::shared_ptr<rt::TextField> textOf(const std::shared_ptr<rt::DisplayObjectContainer>& c) {
    return child<rt::TextField>(c, "txt");
}

// Art that is absent gives an empty clip instead of null, so the panel can use its clips unchecked
// and only has to test for the named children inside.
std::shared_ptr<rt::MovieClip> makeClip(const char* name) {
    auto clip = rt::ArtLibrary::instance().create(name);
    return clip ? clip : std::make_shared<rt::MovieClip>();
}

}  // namespace

MoreGamesApp::View::View(Lookup lookup, SendClick click, std::function<void()> closeFun)
    : _lookup(std::move(lookup)), _click(std::move(click)), _closeFun(std::move(closeFun)) {
    auto& loc = LocTAVIMO::INS();
    _skin = makeClip("McMoreGamesAppSkin");
    _holder = std::make_shared<rt::Sprite>();
    // Together with the offset of _cont below, the first row starts at BTN_H - 12 in the skin: -2
    // rows - 12 + 3 rows.
    _holder->setY(-2 * BTN_H - 12);
    _skin->addChildAt(_holder, 1);
    _cont = std::make_shared<rt::Sprite>();
    _cont->setY(3 * BTN_H);
    _holder->addChild(_cont);
    // Only a starting value. The first small move finds it above 2 * BTN_H, goes through
    // shiftBot2Top() and leaves it at 2 * BTN_H with the list at its top.
    _shiftY = 4 * BTN_H;

    for (int j = 0; j < _btnH; ++j) {
        Row row;
        row.clip = makeClip("McMoreGamesAppBtn");
        row.clip->setY(BTN_H * j);
        row.clip->setButtonMode(true);
        row.inx = j;
        if (auto install = child<rt::MovieClip>(row.clip, "btnInstall")) {
            install->setMouseChildren(false);
            if (auto t = textOf(install)) loc.locText(t, LocTAVIMO::IDS_TR_INSTALL, 1, true, LocTAVIMO::CASE_UP);
        }
        if (auto t = textOf(child<rt::DisplayObjectContainer>(row.clip, "featured")))
            loc.locText(t, LocTAVIMO::IDS_TR_NEW, 1, true, LocTAVIMO::CASE_UP);
        row.clip->addEventListener(rt::MouseEvent::MOUSE_UP, this, &View::hndRowUp);
        row.clip->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &View::hndRowDown);
        _cont->addChild(row.clip);
        _arrBtn.push_back(row);
    }
    // With no games handed over yet, this hides the rows until the first redraw().
    for (auto& row : _arrBtn) drawRow(row);

    auto head = child<rt::DisplayObjectContainer>(_skin, "mcHead");
    if (auto t = textOf(head)) loc.locText(t, LocTAVIMO::IDS_TR_MORE_GAMES, 1, true, LocTAVIMO::CASE_UP);
    for (const char* name : {"btnUp", "btnDown"})
        if (auto b = _skin->getChildByName(name))
            b->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &View::hndArrowDown);
    if (auto close = child<rt::DisplayObject>(head, "btnClose"))
        close->addEventListener(rt::MouseEvent::MOUSE_UP, this, &View::hndClose);

    _skin->addEventListener(rt::Event::ENTER_FRAME, this, &View::update);
}

MoreGamesApp::View::~View() {
    // close() leaves the stage listeners in place, so they are removed here.
    listenStage(false);
    close();
}

// Being on a stage is the only record of the open state; there is no flag to keep in step with it.
bool MoreGamesApp::View::isOpen() const { return _skin->stage() != nullptr; }

void MoreGamesApp::View::listenStage(bool on) {
    auto stage = _stage.lock();
    if (!stage) return;
    if (on) {
        stage->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &View::hndStageDown);
        stage->addEventListener(rt::MouseEvent::MOUSE_UP, this, &View::hndStageUp);
    } else {
        stage->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &View::hndStageDown);
        stage->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &View::hndStageUp);
    }
}

void MoreGamesApp::View::show(const std::shared_ptr<rt::DisplayObject>& container) {
    std::shared_ptr<rt::Stage> stage;
    if (container && container->stage())
        stage = std::static_pointer_cast<rt::Stage>(container->stage()->shared_from_this());
    else if (auto* r = rt::Runtime::currentOrNull())
        stage = r->stagePtr();
    // Listeners move only when the stage changes, so showing twice does not register them twice.
    // The old ones must go before _stage is overwritten, because listenStage() works on that
    // field.
    if (stage != _stage.lock()) {
        listenStage(false);
        _stage = stage;
        listenStage(true);
    }
    open();
}

// Puts the skin on the stage and clears what is left of an earlier drag. The scroll position is
// not touched, so the list reopens where it was left.
void MoreGamesApp::View::open() {
    auto stage = _stage.lock();
    if (!stage) return;
    _skin->setVisible(true);
    _skin->setX(0);
    LocTAVIMO::INS().loadCookiesOrUseOSlangOrSetDefault();
    // Each axis is scaled on its own to fill the stage: one twice as wide as DESIGN_W but exactly
    // DESIGN_H high gives 2 and 1.
    _skin->setScaleX(static_cast<double>(stage->stageWidth()) / DESIGN_W);
    _skin->setScaleY(static_cast<double>(stage->stageHeight()) / DESIGN_H);
    stage->addChild(_skin);
    _speedY = 0;
    _press = false;
    _objHit = nullptr;
}

void MoreGamesApp::View::close() {
    auto* parent = _skin->parent();
    // Already off the stage: repeated calls, such as the one from the destructor, end here.
    if (!parent) return;
    _skin->setVisible(false);
    _skin->setX(5000);
    parent->removeChild(_skin.get());
    _speedY = 0;
    _press = false;
}

void MoreGamesApp::View::redraw(const std::vector<std::string>& list) {
    _arrGames = list;
    for (auto& row : _arrBtn) drawRow(row);
}

void MoreGamesApp::View::drawRow(Row& row) {
    auto& clip = *row.clip;
    clip.setName("game" + std::to_string(row.inx));
    auto title = clip.getChild<rt::TextField>("txtTitle");
    // Rows outside the list are hidden and lose their record, so a release on one of them is not
    // taken as a click.
    if (row.inx < 0 || static_cast<std::size_t>(row.inx) >= count()) {
        clip.setVisible(false);
        row.gl.reset();
        if (title) title->setText("");
        return;
    }
    auto gl = _lookup(_arrGames[static_cast<std::size_t>(row.inx)]);
    if (!gl) {
        clip.setVisible(false);
        return;
    }
    clip.setVisible(true);
    row.gl = gl;
    if (title) title->setText(gl->title);
    if (auto badge = clip.getChildByName("featured")) badge->setVisible(gl->featured != 0);
    drawIcon(row);
}

// Child 0 of "ico" is the placeholder and child 1 the picture. The row is first put back into its
// loading state, and the picture is added only if the record has one.
void MoreGamesApp::View::drawIcon(Row& row) {
    auto ico = row.clip->getChild<rt::DisplayObjectContainer>("ico");
    auto circle = row.clip->getChildByName("loadingCircle");
    if (!ico) return;
    auto skeleton = ico->getChildAt(0);
    if (circle) circle->setVisible(true);
    if (skeleton) skeleton->setVisible(true);
    std::shared_ptr<rt::Bitmap> kept;
    if (ico->numChildren() > 1) {
        kept = std::dynamic_pointer_cast<rt::Bitmap>(ico->getChildAt(1));
        ico->removeChildAt(1);
    }
    const auto& gl = row.gl;
    if (!gl || !gl->icon_loaded || !gl->icon_bmp) return;
    // The same picture keeps its bitmap, so a redraw does not scale it again.
    auto bmp = kept && kept->bitmapData() == gl->icon_bmp ? kept : std::make_shared<rt::Bitmap>(gl->icon_bmp, true);
    ico->addChildAt(bmp, 1);
    if (skeleton) {
        // The picture takes the placeholder's place and size, whatever its own pixel size.
        bmp->setPosition(skeleton->x(), skeleton->y());
        bmp->setWidth(skeleton->width());
        bmp->setHeight(skeleton->height());
        skeleton->setVisible(false);
    }
    if (circle) circle->setVisible(false);
}

// Compares with the object that listens, not the one hit inside it. The cast brings both sides to
// the same base type, so that the pointers can be compared.
MoreGamesApp::View::Row* MoreGamesApp::View::rowOf(const rt::Event& e) {
    for (auto& row : _arrBtn)
        if (static_cast<rt::EventDispatcher*>(row.clip.get()) == e.currentTarget()) return &row;
    return nullptr;
}

void MoreGamesApp::View::hndRowDown(rt::Event& e) {
    if (auto* row = rowOf(e)) _objHit = row->clip.get();
}

void MoreGamesApp::View::hndRowUp(rt::Event& e) {
    auto* row = rowOf(e);
    // A click needs press and release on the same row, no scrolling in between and a record to
    // report.
    if (!row || _objHit != row->clip.get() || _scrolling || !row->gl) return;
    // Holds the record through the callback, which may lead to a redraw that gives the row another
    // one.
    auto gl = row->gl;
    _scrollSpeedEnterFrame = 0;
    _press = false;
    _scrolling = false;
    e.stopPropagation();
    if (_click) _click(*gl);
}

void MoreGamesApp::View::hndArrowDown(rt::Event& e) {
    auto* target = e.currentTarget();
    auto up = _skin->getChildByName("btnUp");
    // A negative speed leads towards the start of the list, because move() subtracts it from the
    // list's y. update() applies the value every frame until the release sets it to 0.
    _scrollSpeedEnterFrame =
        up && target == static_cast<rt::EventDispatcher*>(up.get()) ? -BTN_SCROLL_SPD : BTN_SCROLL_SPD;
    // Kinder rules: a quick tap, let go before the list moved, still sends it gliding.
    const auto* s = platform::services();
    if (!(s && s->settings.classic)) _speedY = _scrollSpeedEnterFrame;
    // Keeps the press from reaching hndStageDown(). With _press set, update() would take the speed
    // from the pointer and override the arrow.
    e.stopPropagation();
}

void MoreGamesApp::View::hndClose(rt::Event&) {
    if (_closeFun) _closeFun();
}

void MoreGamesApp::View::hndStageDown(rt::Event& e) {
    // A second press during the first must not reset the point the drag is measured from.
    if (_press) return;
    _press = true;
    auto* me = dynamic_cast<rt::MouseEvent*>(&e);
    auto stage = _stage.lock();
    _mYLast = rt::saturatingCast<int>(me ? me->stageY : stage ? stage->mouseY() : 0);
    _speedYMax = 0;
}

void MoreGamesApp::View::hndStageUp(rt::Event&) {
    _scrollSpeedEnterFrame = 0;
    _press = false;
    _scrolling = false;
    // A row counts only for the press it took: a later press that starts elsewhere (the
    // button that opens the list) must not end in a tap on it.
    _objHit = nullptr;
}

// One frame of the list: arrows, loading circles, then speed and movement. While pressed the speed
// is the pointer's own; after release it fades by a tenth each frame until it falls below 1.
void MoreGamesApp::View::update(rt::Event&) {
    if (!isOpen()) return;
    const auto n = static_cast<double>(count());
    if (_scrollSpeedEnterFrame != 0) _speedY = _scrollSpeedEnterFrame;
    const double contY = _cont->y();
    // 3 * BTN_H is the list's topmost position, so the up arrow disappears there. Both arrows stay
    // hidden when all games fit on the screen.
    if (auto up = _skin->getChildByName("btnUp")) up->setVisible(n > VISIBLE_BUTTONS_ON_SCREEN && contY < 3 * BTN_H);
    if (auto down = _skin->getChildByName("btnDown"))
        down->setVisible(n > VISIBLE_BUTTONS_ON_SCREEN && contY > std::trunc(-BTN_H * (n - 9) + 153.6));

    // One counter drives all the circles, keeping them in step. It runs from 1 to one below the
    // total, as reaching the total starts it over.
    if (++_loadingCircleFrm >= _loadingCircleFrmTotal) _loadingCircleFrm = 1;
    for (auto& row : _arrBtn) {
        if (!row.clip->visible()) continue;
        auto circle = row.clip->getChild<rt::MovieClip>("loadingCircle");
        if (circle && circle->visible()) circle->gotoAndStop(_loadingCircleFrm);
    }

    auto stage = _stage.lock();
    // Without a stage the last position stands in, which gives a speed of 0.
    const int y = stage ? rt::saturatingCast<int>(stage->mouseY()) : _mYLast;
    if (_press) {
        // Last position minus the new one: from 500 to 480 gives 20, and move() then lifts the
        // list by 20, following the pointer.
        _speedY = _mYLast - y;
        _mYLast = y;
        if (std::fabs(_speedY) > std::fabs(_speedYMax)) _speedYMax = _speedY;
    } else {
        _speedY *= 0.9;
    }
    // On release the glide starts from the recent peak, not from the last frame, in which the
    // pointer may hardly have moved.
    if (!_press && _pressLast) _speedY = _speedYMax;
    _pressLast = _press;
    // Halved each frame so that only a fresh flick counts. A peak of 40 has become 20 when the
    // release comes in the next frame, and 10 one frame later.
    _speedYMax *= 0.5;
    // More than 3 units in one frame turns the press into a scroll. It stays one until release, so
    // hndRowUp() does not report a click.
    if (_press && std::fabs(_speedY) > 3) _scrolling = true;

    if (std::fabs(_speedY) < 1) return;
    const double s = _speedY < 0 ? -1 : 1;
    const double a = std::fabs(_speedY);
    // move() recycles at most one pair of rows a call, so a fast flick is cut into steps of one
    // row. With rows 100 high, a speed of -250 gives two moves of -100 and a last one of -50.
    const double steps = std::trunc(a / BTN_H);
    for (int i = 0; i < static_cast<int>(steps); ++i) move(BTN_H * s);
    move(std::trunc(s * (a - BTN_H * steps)));
}

// Shifts the list by d, and _shiftY with it. _shiftY is kept roughly between -2 and 2 rows:
// leaving that window at either end recycles a pair of rows, or stops the list when there are none
// left to bring in.
void MoreGamesApp::View::move(double d) {
    const auto n = static_cast<double>(count());
    _cont->setY(_cont->y() - d);
    _shiftY -= d;
    // Here every game has a row of its own and nothing needs recycling, so the lower end is set
    // directly. The fewer the games, the higher this limit.
    if (n <= _btnH) {
        const double b = VISIBLE_BUTTONS_ON_SCREEN - n;
        if (_shiftY < BTN_H * b + BTN_BORDER_OFFSET) {
            _shiftY = BTN_H * b + BTN_BORDER_OFFSET;
            _cont->setY(BTN_H * (b + 1) + BTN_BORDER_OFFSET);
        }
    }
    if (_shiftY < -2 * BTN_H) {
        shiftTop2Bot();
        _shiftY += 2 * BTN_H;
    }
    if (_shiftY > 2 * BTN_H) {
        shiftBot2Top();
        _shiftY -= 2 * BTN_H;
    }
}

// Moves the two topmost rows below the last one, or holds the list at its lower end. _arrBtn must
// stay in screen order, because both directions take their rows from its ends.
void MoreGamesApp::View::shiftTop2Bot() {
    const auto n = static_cast<double>(count());
    if (_btnH + _glbTop >= n) {
        // The caller adds 2 * BTN_H afterwards, which leaves -2 * BTN_H, the edge of the window.
        // The next move down thus comes back here and is checked against the limit again.
        _shiftY = -4 * BTN_H;
        const double bottom = -BTN_H * (n - 9) + BTN_BORDER_OFFSET;
        if (_cont->y() < bottom) _cont->setY(bottom);
        return;
    }
    // Rows move in pairs to match the 2 * BTN_H the caller corrects by. The last pair may reach
    // past the end: with 20 games and eleven rows, going from top 8 to 10 gives rows 10 to 20, and
    // drawRow() hides number 20.
    for (int k = 0; k < 2; ++k) {
        ++_glbTop;
        Row row = _arrBtn.front();
        _arrBtn.pop_front();
        // Jumps by the height of the whole set of rows, so each row keeps standing at its index
        // times BTN_H.
        row.clip->setY(row.clip->y() + _btnH * BTN_H);
        row.inx = _glbTop + 10;
        drawRow(row);
        _arrBtn.push_back(row);
    }
}

// The mirror of shiftTop2Bot(): the two lowest rows go above the first, or the list is held at its
// top.
void MoreGamesApp::View::shiftBot2Top() {
    if (_glbTop <= 0) {
        _cont->setY(3 * BTN_H);
        // The caller takes off 2 * BTN_H, so a list at its top rests at 2 * BTN_H, and any further
        // pull upwards comes back here.
        _shiftY = 4 * BTN_H;
        return;
    }
    for (int k = 0; k < 2; ++k) {
        --_glbTop;
        Row row = _arrBtn.back();
        _arrBtn.pop_back();
        row.clip->setY(row.clip->y() - _btnH * BTN_H);
        // From top 2 the two passes give the reused rows the indexes 1 and 0, each placed directly
        // above the row before it.
        row.inx = _glbTop;
        drawRow(row);
        _arrBtn.push_front(row);
    }
}
