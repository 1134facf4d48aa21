#pragma once
// The "more games" list: merges each list of the service into its own, keeps list, records and
// icons in a disk cache so the list opens at once and offline, downloads missing icons with
// growing delays, and shows the list in a scrolling view over a pool of eleven rows.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Images.h"
#include "runtime/Bitmap.h"
#include "runtime/DisplayObject.h"
#include "runtime/ListenerOwner.h"
#include "runtime/MovieClip.h"

namespace rt {
class Stage;
class Event;
}  // namespace rt

// One game of the list.
struct GameInfo {
    std::int32_t campaign_id = 0;
    std::int32_t id_game = 0;
    std::string title;
    std::string icon_url;
    std::string icon_last_update;
    std::string market_url;
    std::int32_t featured = 0;
    std::int32_t priority = 0;
    bool icon_loaded = false;
    std::shared_ptr<rt::BitmapData> icon_bmp;
    std::int32_t icon_load_try = 0;
    std::int32_t icon_load_timer = 0;

    // A record from a list element; integers that are missing or not numbers read as 0.
    static GameInfo fromJson(const nlohmann::json& element);
    // The record as stored in its info file (no picture; the icon counts as on disk).
    [[nodiscard]] nlohmann::json toJson() const;
    // "campaign_game", the record's key in the list and on disk.
    [[nodiscard]] std::string key() const;
};

class MoreGamesApp : public rt::ListenerOwner {
public:
    using GameInfoPtr = std::shared_ptr<GameInfo>;
    using SendClick = std::function<void(const GameInfo&)>;

    static constexpr const char* DIRECTORY = "tavimomoreApps";
    static constexpr int ICON_LOADER_DELAY = 30;  // frames
    static constexpr std::size_t MAX_ICON_BYTES = 4u << 20;
    // Icons are kept, drawn and cached at most this many pixels a side, whatever the server
    // sends; larger pictures are refused from their header.
    static constexpr int ICON_SIDE = 256;
    static constexpr int MAX_ICON_SOURCE_SIDE = 4096;
    static constexpr long long MAX_ICON_SOURCE_PIXELS = 16LL << 20;
    [[nodiscard]] static platform::ImageLimits iconLimits() {
        return {MAX_ICON_SOURCE_SIDE, MAX_ICON_SOURCE_PIXELS, ICON_SIDE, ICON_SIDE};
    }

    class View;

    // Reads the cached list at once and sets Tavimo::state().client.moreGamesEnable from it.
    MoreGamesApp(std::string tavimoID, SendClick sendClickFun);
    ~MoreGamesApp();
    MoreGamesApp(const MoreGamesApp&) = delete;
    MoreGamesApp& operator=(const MoreGamesApp&) = delete;

    // Merges a list of the service ({"total", "games"}).
    void newGamesListFromServer(const nlohmann::json& listObj);
    // The record shown at list index inx, or null.
    [[nodiscard]] GameInfoPtr getGameInfo(int inx) const;
    void show(const std::shared_ptr<rt::DisplayObject>& dsp);
    // Closes the list; true when it was open ("moreAppsDismissed" is fired then).
    bool hide();
    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] std::size_t gameCount() const { return _viewList.size(); }
    // What a tap on the row of list index `index` does (hosts and tests that tap without a pointer).
    void rowClicked(std::size_t index);
    // The icon loader's step, once per frame.
    void ef();

    // True when stamp newV is newer than oldV, digit by digit over newV's length.
    [[nodiscard]] static bool isNewVersion(const std::string& newV, const std::string& oldV);

    [[nodiscard]] const std::vector<std::string>& viewList() const { return _viewList; }
    [[nodiscard]] const std::deque<GameInfoPtr>& iconLoaderNeedArr() const { return _iconLoaderNeedArr; }
    [[nodiscard]] bool externalWrite() const { return _externalWrite; }
    [[nodiscard]] View& view() { return *_view; }

private:
    struct Loader {
        GameInfoPtr gl;
        bool fromDisk = false;
        std::uint64_t id = 0;  // the HTTP request or the picture decode
    };

    void supportExternalWrite();
    void loadListFromDisk();
    void loadIconFromDisk(const GameInfoPtr& gl);
    void toIconLoaderNeedArr(const GameInfoPtr& gl);
    void startLoadIcon(const GameInfoPtr& gl);
    void iconLoadedFromServer(const GameInfoPtr& gl, const platform::HttpResult& result);
    void iconDecodedFromDisk(const GameInfoPtr& gl, const platform::Result<platform::Image>& img, bool shrinkCache);
    void writeIcon(const GameInfoPtr& gl, const platform::Image& img);
    // Stops the record's load under way, if any.
    void forgetLoader(const GameInfoPtr& gl);
    void writeList(const std::vector<std::string>& keys);
    void redraw();
    [[nodiscard]] platform::FileRoot root() const;
    [[nodiscard]] std::string listFile() const;
    // "campaign/game" for a key of two decimal integers; none for anything else.
    [[nodiscard]] static std::optional<std::string> key2Dir(const std::string& key);

    std::string _tavimoID;
    SendClick _sendClickFun;
    bool _externalWrite = false;
    std::map<std::string, GameInfoPtr> _dicList;
    std::vector<std::string> _viewList;
    std::deque<GameInfoPtr> _iconLoaderNeedArr;
    std::map<std::uint64_t, Loader> _iconLoaderLoadingNowDic;  // by loader serial
    std::uint64_t _nextLoader = 1;
    std::unique_ptr<View> _view;
    int _hook = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The list on screen: the skin, a row container moved by drag, fling and arrows, and eleven
// pooled rows that are recycled two at a time as the list scrolls.
class MoreGamesApp::View : public rt::ListenerOwner {
public:
    static constexpr int BTN_H = 128;
    static constexpr int BTN_BORDER_OFFSET = 75;
    static constexpr int BTN_SCROLL_SPD = 36;
    static constexpr int VISIBLE_BUTTONS_ON_SCREEN = 8;
    static constexpr int DESIGN_W = 1280;
    static constexpr int DESIGN_H = 960;

    struct Row {
        std::shared_ptr<rt::MovieClip> clip;
        int inx = 0;
        GameInfoPtr gl;
    };
    using Lookup = std::function<GameInfoPtr(const std::string&)>;

    View(Lookup lookup, SendClick click, std::function<void()> closeFun);
    ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    void redraw(const std::vector<std::string>& list);
    void show(const std::shared_ptr<rt::DisplayObject>& container);
    void open();
    void close();
    [[nodiscard]] bool isOpen() const;

    [[nodiscard]] const std::shared_ptr<rt::MovieClip>& skin() const { return _skin; }
    [[nodiscard]] const std::shared_ptr<rt::Sprite>& cont() const { return _cont; }
    [[nodiscard]] const std::deque<Row>& rows() const { return _arrBtn; }
    [[nodiscard]] int glbTop() const { return _glbTop; }
    [[nodiscard]] double shiftY() const { return _shiftY; }
    [[nodiscard]] double speedY() const { return _speedY; }
    [[nodiscard]] int loadingCircleFrm() const { return _loadingCircleFrm; }

private:
    void update(rt::Event& e);
    void move(double d);
    void shiftTop2Bot();
    void shiftBot2Top();
    void drawRow(Row& row);
    void drawIcon(Row& row);
    void hndStageDown(rt::Event& e);
    void hndStageUp(rt::Event& e);
    void hndRowDown(rt::Event& e);
    void hndRowUp(rt::Event& e);
    void hndArrowDown(rt::Event& e);
    void hndClose(rt::Event& e);
    void listenStage(bool on);
    [[nodiscard]] Row* rowOf(const rt::Event& e);
    [[nodiscard]] std::size_t count() const { return _arrGames.size(); }

    Lookup _lookup;
    SendClick _click;
    std::function<void()> _closeFun;
    std::vector<std::string> _arrGames;
    std::deque<Row> _arrBtn;
    int _btnH = 11;
    int _loadingCircleFrmTotal = 20;
    int _glbTop = 0;
    std::shared_ptr<rt::MovieClip> _skin;
    std::shared_ptr<rt::Sprite> _holder;
    std::shared_ptr<rt::Sprite> _cont;
    double _shiftY = 4 * BTN_H;
    double _speedY = 0;
    double _speedYMax = 0;
    int _mYLast = 0;
    bool _press = false;
    bool _pressLast = false;
    bool _scrolling = false;
    double _scrollSpeedEnterFrame = 0;
    rt::DisplayObject* _objHit = nullptr;
    int _loadingCircleFrm = 1;
    std::weak_ptr<rt::Stage> _stage;
};
