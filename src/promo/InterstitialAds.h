#pragma once
// The house's own full-screen advert for another game: the creative in a frame with a close
// button over a dimmed backdrop, laid out by the template that comes with the set. The set is
// kept on disk so the interstitial also shows offline; while it is up the host is frozen under
// a still picture of itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "promo/PicLoader.h"
#include "runtime/Bitmap.h"
#include "runtime/DisplayObject.h"
#include "runtime/ListenerOwner.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"

class InterstitialAds : public rt::ListenerOwner {
public:
    using SendClick = std::function<void(const nlohmann::json*)>;

    static constexpr const char* DIRECTORY = "tavimo/interstitialAds";
    static constexpr const char* DATA_FILE = "data.jst";
    static constexpr int DEFAULT_MC_WIDTH = 1280;
    static constexpr int DEFAULT_MC_HEIGHT = 960;

    // The panel and its state. Objects carry their field names, so dumps and scripts find them.
    class View : public rt::ListenerOwner {
    public:
        explicit View(InterstitialAds& owner);
        ~View();
        View(const View&) = delete;
        View& operator=(const View&) = delete;

        // Lays the current set out (no set, template or game: nothing).
        void redraw();
        void show(const std::shared_ptr<rt::DisplayObject>& dsp, int delayMilSec);
        // Closing: nothing when never shown. Fires "interstitialDismissed" when the panel was up.
        void setVisible(bool v);
        // The panel is on the stage, or a show is pending.
        [[nodiscard]] bool open() const;

        std::shared_ptr<rt::Sprite> _mc;
        std::shared_ptr<rt::Sprite> _creativeMc;
        std::shared_ptr<rt::Bitmap> _creativeBmp;
        std::shared_ptr<rt::Bitmap> _frameBmp;
        std::shared_ptr<rt::Sprite> _closeMc;
        std::shared_ptr<rt::Bitmap> _closeBmp;
        std::vector<std::shared_ptr<rt::DisplayObject>> _arrAdditionalElements;
        std::shared_ptr<rt::Sprite> _mcBG;
        std::shared_ptr<rt::Bitmap> _screenShot;
        std::shared_ptr<rt::BitmapData> _screenShotBmd;

        bool redrawed = false;
        std::optional<nlohmann::json> _currentGame;
        int _currentNum = 0;
        bool _hideAnimation = false;
        double _bgAlpha = 0;
        double _bgAlphaNeed = 1;
        std::uint32_t _bgColor = 0;
        int _delayMilSec = 100;
        bool _expectVisibleTrue = false;
        std::vector<std::weak_ptr<rt::DisplayObject>> _arrUnvisibleDsp;
        std::weak_ptr<rt::Stage> _stage;

    private:
        void applyTemplate(const nlohmann::json& tmpl);
        void addElement(const nlohmann::json& desc, double frameX, double frameY, int w, int h);
        void hideStage();
        void showStage();
        void drawBG();
        void ef(rt::Event& e);
        void fromBottom();
        void toBottom();
        // The close button stays centred on its point also when its picture arrives late.
        void placeClose();
        void hndCreativeDown(rt::Event& e);
        void hndCloseDown(rt::Event& e);

        InterstitialAds& _owner;
        bool _shown = false;  // the panel has been on a stage
        std::uint64_t _pendingTimer = 0;
        double _closeCenterX = 0, _closeCenterY = 0;
    };

    InterstitialAds(std::string tavimoID, SendClick sendClickFun);
    ~InterstitialAds();
    InterstitialAds(const InterstitialAds&) = delete;
    InterstitialAds& operator=(const InterstitialAds&) = delete;

    // Takes a new set ({"games": [...], "frame_template": {...}}) and stores it; laid out now
    // with redrawV, else at the next close.
    void newGamesListFromServer(const nlohmann::json* listObj, bool redrawV = true);
    void newGamesListFromServer(const nlohmann::json& listObj, bool redrawV = true) {
        newGamesListFromServer(&listObj, redrawV);
    }
    // Shows the interstitial over the stage of dsp after the delay.
    void show(const std::shared_ptr<rt::DisplayObject>& dsp, int delayMilSec);
    // Closes at once; true when it was open.
    bool hide();
    // A tap on the creative: the click function with the game shown, then closed at once.
    void pictureClicked();

    [[nodiscard]] View& view() { return *_view; }
    [[nodiscard]] bool redrawed() const { return _view->redrawed; }

    // 100 x the screen's width/height over 4/3, truncated: 16:9 gives 133, 16:10 120, 4:3 100.
    [[nodiscard]] static int calcRatio(double stageWidth, double stageHeight, double screenWidth, double screenHeight);
    // The built-in pictures' ratio nearest to a screen ratio: 177 or 150.
    [[nodiscard]] static int builtInRatio(int screenRatio) { return screenRatio > 123 ? 177 : 150; }
    // Index of the creative whose "ratio" is nearest; ties go to the later, none within 1000
    // gives the first.
    [[nodiscard]] static std::size_t nearestCreative(const nlohmann::json& creativeSet, int ratio);
    // Index of the URL whose three digits before its four-character extension are nearest to
    // ratio; ties go to the later, none readable gives the first.
    [[nodiscard]] static std::size_t findNearestRatioJpg(const std::vector<std::string>& urls, int ratio);

    std::optional<nlohmann::json> DATA;
    std::unique_ptr<PicLoader> PIC;
    std::int32_t screenRatio = 100;

private:
    [[nodiscard]] platform::FileRoot root() const;

    std::string _tavimoID;
    SendClick _sendClickFun;
    bool _externalWrite = false;
    std::unique_ptr<View> _view;
};
