/*
 * Declares the controller that joins the parts of a play-through: a display sprite that also
 * implements the host interfaces used by the level screens, the room's pieces and the grooming
 * scene, so those can call back without knowing this class. Level settings come from a constant
 * table, while the running state sits in private fields that tests and tools read through getters.
 * The player's pause and an overlay's hold are separate flags. Display objects and pets are held
 * by shared pointers, but the thing being carried is remembered by raw pointers that own nothing.
 */
#pragma once
// The game controller: owns the room, the screens and the level flow of a play-through.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Sfx.h"
#include "game/Iefbl.h"
#include "game/RoomHost.h"
#include "game/grooming/GroomHost.h"
#include "runtime/Context.h"
#include "runtime/Event.h"
#include "runtime/MovieClip.h"
#include "runtime/Sprite.h"
#include "screens/LevelHost.h"

// Names alone are enough here because the class holds these types only through pointers and
// references. A source file that builds one or calls into it has to include the full header.
class Kitn;
class KitnSuck;
class Item;
class Bump;
class Hint;
class CursorK;
class Gui;
class OsvLoading;
class OsvWin;
class OsvFaild;
class WinRoom;
class Groming;

class Game : public rt::Sprite, public LevelHost, public RoomHost, public GroomHost {
public:
    static constexpr const char* GAME_TITLE = "Purrwick";
    // Build switches, taken from the build settings when the controller is built.
    struct FastWinTag;
    struct FastFailTag;
    struct UnlockAllTag;
    // The tag types are never defined. They only give each switch its own ContextValue
    // instantiation, so three plain bools stay distinct types.
    static inline rt::ContextValue<bool, FastWinTag> TEST_FAST_WIN;
    static inline rt::ContextValue<bool, FastFailTag> TEST_FAST_FAIL;
    static inline rt::ContextValue<bool, UnlockAllTag> TEST_UNLOCK_ALL_LEVELS;

    static constexpr int TICKS_PER_SECOND = 30;
    // Works out to 150 ticks. The tick constants assume 30 frames a second and do not follow the
    // stage's frame rate, unlike the hold timing in Gui, which reads it.
    static constexpr int ERROR_TICKS = 5 * TICKS_PER_SECOND;

    // One row of the level table; pets 0 marks a grooming level.
    struct LevelRow {
        // Rows are filled by position, so swapping two of the int fields would still compile and
        // silently change every level. Minutes may be fractional: 2.1 minutes is 126 seconds, or
        // 3780 ticks at TICKS_PER_SECOND.
        int pets;
        int budget;
        double minutes;
        int toolSet;
    };
    // Three blocks of seven rows, with budgets of 20, 17 and 15. The seventh row of each block is
    // all zeros, which makes rows 7, 14 and 21 grooming levels and leaves 18 nursery levels. Keep
    // the array size equal to the number of rows: a row left out would be filled with zeros and so
    // read as a grooming level.
    static constexpr std::array<LevelRow, 21> LEVELS{{
        {5, 20, 2.1, 1}, {6, 20, 3, 2}, {5, 20, 3, 3}, {5, 20, 3, 4}, {6, 20, 3, 5}, {6, 20, 3, 5}, {0, 0, 0, 0},
        {6, 17, 3, 1},   {6, 17, 3, 2}, {5, 17, 3, 3}, {5, 17, 3, 4}, {6, 17, 3, 5}, {7, 17, 3, 5}, {0, 0, 0, 0},
        {6, 15, 3, 1},   {6, 15, 3, 2}, {5, 15, 3, 3}, {5, 15, 3, 4}, {6, 15, 3, 5}, {7, 15, 3, 5}, {0, 0, 0, 0},
    }};

    Game();
    ~Game() override;
    static inline rt::ContextPointer<Game> INS;  // the current context's

    // Level flow.
    void newLevel(std::int32_t nm = 0, bool reset = false) override;
    void levelPlus() override;
    void replayLevel() override;
    void chooseLevel() override;
    bool winRoom();
    void save();
    void pauseGui(bool v) override;
    [[nodiscard]] bool pause() const override { return _pause; }
    void setPause(bool v) override;
    // An overlay over the app holds play while it is up, whatever the player's pause says.
    void holdPlay(bool v);
    // Reported apart from pause(), so a caller that must know whether play is running has to look
    // at both.
    [[nodiscard]] bool playHeld() const override { return _held; }
    [[nodiscard]] bool fastWin() const override { return TEST_FAST_WIN; }
    // The event may be left out. Default arguments are chosen by the static type, so a call
    // through a base class uses the default declared there, not this one.
    void moreGamesLink(rt::Event* e = nullptr) override;

    // The number the level banner shows for a level (nursery levels 1 to 18).
    [[nodiscard]] static std::int32_t shownNumber(std::int32_t level);
    // The hint picture a level opens with (above 5: none, unless it is a first room's).
    [[nodiscard]] static int hintOf(std::int32_t level);

    [[nodiscard]] std::int32_t level() const { return _level; }
    // Only stores the number: it checks no range, builds no room and leaves _levelMax alone.
    void setLevel(std::int32_t v) { _level = v; }
    [[nodiscard]] std::int32_t levelMax() const override { return _levelMax; }
    [[nodiscard]] std::int32_t type() const override { return _type; }
    [[nodiscard]] std::int32_t family() const override;
    [[nodiscard]] double milkRecoverSpeed() const override { return _milkRecoverSpeed; }
    [[nodiscard]] bool kitnAlreadyTaken() const override { return _kitnTaken; }
    [[nodiscard]] Gui& gui();
    [[nodiscard]] rt::MovieClip& osvPause();
    // A press on the open pause panel: the game goes on.
    void onPausePanel(rt::Event& e);
    // Dereferences its pointer without a check, like the other getters that return a reference to
    // a screen or layer, so call it only once that object has been built.
    [[nodiscard]] Hint& hint() const override { return *_hint; }

    // Room loop.
    void addToUpdList(const std::shared_ptr<Iefbl>& obj);
    // Takes a raw pointer because it only has to identify the entry. The list shares ownership, so
    // removing an entry can release the last reference to the object; a caller that still needs it
    // should hold its own shared pointer.
    void delFromUpdList(const Iefbl* obj) override;
    void updPointNewPos() override;
    [[nodiscard]] const LPoint& pointNewPos() const override { return pointNewPos_; }
    void babySfx();

    // Carrying and placing.
    void takeKitn(Kitn& k) override;
    void takeKitnFromMom(KitnSuck& k) override;
    void takeBump(Bump& b) override;
    void takeItem(Item& it) override;
    void checkCurRls() override;
    void addPiss(std::int32_t x, std::int32_t y) override;
    void errorShow(std::int32_t x, std::int32_t y) override;
    // Compares identity only. While no press is recorded the field is null, so a null argument
    // would compare equal.
    [[nodiscard]] bool pressPicks(const rt::DisplayObject* obj) const override { return _pressPick == obj; }

    // Highlights.
    void highLightAct(int set = -1);
    void highLighUpd();

    // Read by tests, tools and the pets.
    [[nodiscard]] std::int32_t levelPro() const { return _levelPro; }
    [[nodiscard]] double levelProMax() const { return _levelProMax; }
    [[nodiscard]] std::int32_t levelTimer() const { return _levelTimer; }
    [[nodiscard]] double levelTimerMax() const { return _levelTimerMax; }
    [[nodiscard]] std::int32_t toolNum() const { return _toolNum; }
    [[nodiscard]] bool noPiss() const { return _noPiss; }
    [[nodiscard]] double startMilkLvl() const { return _startMilkLvl; }
    [[nodiscard]] std::int32_t mouseX() const { return mouse_X; }
    [[nodiscard]] std::int32_t mouseY() const { return mouse_Y; }
    // These getters return the live containers, not copies. Code that loops over one must not
    // trigger a call that adds or removes entries, or its iterators become invalid.
    [[nodiscard]] const std::vector<std::shared_ptr<Kitn>>& kitnArr() const { return _kitnArr; }
    // Always three slots, which start out null, so check a slot before using it.
    [[nodiscard]] const std::array<std::shared_ptr<KitnSuck>, 3>& momKitnArr() const { return _momKitnArr; }
    [[nodiscard]] const std::vector<std::shared_ptr<Item>>& itemArr() const { return _itemArr; }
    [[nodiscard]] const std::vector<std::shared_ptr<Bump>>& bumpArr() const { return _bumpArr; }
    [[nodiscard]] const std::vector<std::shared_ptr<rt::MovieClip>>& hlArr() const { return _hlArr; }
    [[nodiscard]] const std::vector<std::shared_ptr<Iefbl>>& updList() const { return _updList; }
    [[nodiscard]] rt::MovieClip& room() const { return *_bg; }
    [[nodiscard]] rt::MovieClip& mom() const { return *_mom; }
    [[nodiscard]] rt::MovieClip& obl() const { return *_obl; }
    [[nodiscard]] CursorK& cursor() const { return *_cursor; }
    [[nodiscard]] OsvLoading& osvLoading() const override { return *_osvLoading; }
    [[nodiscard]] OsvWin& osvWin() const { return *_osvWin; }
    [[nodiscard]] OsvFaild& osvFaild() const { return *_osvFaild; }
    [[nodiscard]] Groming& groming() const { return *_groming; }
    [[nodiscard]] rt::MovieClip& osvLvl() const { return *_osvLvl; }
    [[nodiscard]] rt::Sprite& errLayer() const { return *_errLayer; }
    [[nodiscard]] rt::Sprite& pissLayer(bool onPad) const { return onPad ? *_pissPadLayer : *_pissLayer; }
    [[nodiscard]] std::int32_t momTimer() const { return _momTimer; }
    [[nodiscard]] std::int32_t momTimerMax() const { return _momTimerMax; }
    [[nodiscard]] std::int32_t momTimerDeadLine() const { return _momTimerDeadLine; }
    [[nodiscard]] std::int32_t momErrTimer() const { return _momErrTimer; }
    [[nodiscard]] std::int32_t momFrameIdle() const { return _momFrameIdle; }
    [[nodiscard]] std::int32_t momFrameEating() const { return _momFrameEating; }
    // One tick of the room loop (the enter-frame handler).
    void tick();

    [[nodiscard]] std::string typeName() const override { return "Game"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    // The steps of building the controller, in order.
    void takeBuildSwitches();
    void coverRoom();
    void buildRoom();
    void layFloor();
    void seatMother();
    void placeItems();
    void addShadowAndCursor();
    void buildScreens();
    void addHighlights();
    void readLevelMax();

    void onEnterFrame(rt::Event& e);
    void onStageDown(rt::Event& e);
    void guiUpd();
    void sortDepth();
    void momUpd();
    void startQuest();
    void activateTools();
    void populate(int count);
    void startGrooming(int character);
    void loopClips(bool stopped);
    void putOnTop(const std::shared_ptr<rt::DisplayObject>& obj);
    void addToMain();
    [[nodiscard]] bool gromingShown() const;
    void clearPets();
    void putToMom();
    void putDown();
    void holdPet(Imilked& pet, bool fromMom);

    // The carry cursor's frame tells what is held; items and pad spots show theirs by frame too.
    enum CarryFrame : int {
        // The values are frame numbers of the cursor's artwork, so they must change together with
        // it. The enum is unscoped and converts to int, which lets a frame be passed straight on
        // as the held thing or bowl.
        CarryEmptyBowl = 1,
        CarryWaterBowl = 2,
        CarryFoodBowl = 3,
        CarryCleanPad = 4,
        CarrySoiledPad = 5,
        CarryWater = 6,
        CarryFood = 7,
        CarryNothing = 8,
        CarryPet = 9,
    };
    // Uses the same numbers as CarryFrame for the same things, such as 2 for a water bowl, so the
    // two can be compared directly.
    enum ItemFrame : int { ItemEmptyBowl = 1, ItemWaterBowl = 2, ItemFoodBowl = 3, ItemWater = 6, ItemFood = 7 };
    // Numbered on its own, unlike ItemFrame: a clean pad is frame 1 here but 4 on the cursor, so
    // the two must be translated and never compared directly.
    enum PadFrame : int { PadClean = 1, PadNone = 3 };
    // What lies under the pointer when a carried thing is let go.
    struct DropAt {
        // A snapshot that dropAt() returns and the drop methods take by const reference, so they
        // all judge the same spot. The item and pad pointers own nothing and are null unless
        // something was found.
        double x = 0, y = 0;
        bool inUrn = false, inFeed = false;
        Item* item = nullptr;
        Bump* pad = nullptr;
        std::int32_t cursorX = 0, cursorY = 0;
    };
    [[nodiscard]] DropAt dropAt() const;
    void dropEmptyBowl(const DropAt& at);
    void dropFullBowl(int bowl, const DropAt& at);
    void dropCleanPad(const DropAt& at);
    void dropSoiledPad(const DropAt& at);
    void dropWaterOrFood(int held, const DropAt& at);
    void dropPet(const DropAt& at);
    void serveMother(int bowl, Sfx sound);
    void itemHomeAtOnce();
    void itemFlyHome(const DropAt& at);
    [[nodiscard]] int questIcon() const;

    // Counts from 1, whereas LEVELS is indexed from 0.
    std::int32_t _level = 1;
    // Written separately from the table, so it has to be changed by hand whenever LEVELS gains or
    // loses rows.
    std::int32_t _levelAll = 21;
    std::int32_t _levelMax = 1;
    std::int32_t _levelPro = 0;
    double _levelProMax = 0;
    std::int32_t _levelTimer = 0;
    double _levelTimerMax = 0;
    bool _pause = false;
    // Kept apart from _pause so that taking an overlay down does not cancel a pause the player
    // chose.
    bool _held = false;
    bool _clipsStopped = false;  // the room's looping clips stand still for a pause or a hold
    std::int32_t _type = 1;
    std::int32_t _toolNum = 1;
    bool _noPiss = true;
    double _startMilkLvl = 1;
    double _milkRecoverSpeed = 1;
    std::int32_t _momFrameIdle = 1;
    std::int32_t _momFrameEating = 2;
    std::int32_t mouse_X = 0;
    std::int32_t mouse_Y = 0;

    std::vector<std::shared_ptr<Iefbl>> _updList;
    // Shares ownership with _kitnArr. A pet is only destroyed once every list has let go of it, so
    // clearing one of them is not enough.
    std::vector<std::shared_ptr<Kitn>> _arrSortY;
    std::vector<std::shared_ptr<Kitn>> _kitnArr;
    std::array<std::shared_ptr<KitnSuck>, 3> _momKitnArr;
    std::vector<std::shared_ptr<Bump>> _bumpArr;
    std::vector<std::shared_ptr<Item>> _itemArr;
    std::vector<std::shared_ptr<rt::MovieClip>> _hlArr;
    std::array<std::int32_t, 52> _arrDot{};
    // Laid out in blocks of three: indexes 0 to 2 are meows, 3 to 5 puppies and 6 to 8 foxes. Keep
    // the blocks whole when reordering, and raise the size when adding a sound.
    static constexpr std::array<Sfx, 9> _arrBabySfx{Sfx::Meow,   Sfx::Meow2,  Sfx::Meow3, Sfx::Puppy1, Sfx::Puppy2,
                                                   Sfx::Puppy3, Sfx::Fox1, Sfx::Fox2,  Sfx::Fox3};
    LPoint pointNewPos_;
    std::int32_t _momTimer = 0;
    std::int32_t _momTimerMax = 150;
    std::int32_t _momTimerDeadLine = 0;
    std::int32_t _momErrTimer = 0;

    bool _kitnTaken = false;
    // Typed as the shared base so that one pointer can stand for a pet from the room or from the
    // mother; the flag after it tells which. Like the two pointers below, it does not keep its
    // object alive, so it must be cleared before that object goes away.
    Imilked* _backKitn = nullptr;
    bool _backFrMom = false;
    Item* _backItem = nullptr;
    Bump* _backBump = nullptr;
    // Serves as an identity for pressPicks(), which compares it and never dereferences it.
    const rt::DisplayObject* _pressPick = nullptr;

    std::shared_ptr<rt::MovieClip> _bg;
    std::shared_ptr<Hint> _hint;
    std::shared_ptr<rt::DisplayObject> _placeMc;
    std::shared_ptr<rt::DisplayObject> _urnMask;
    std::shared_ptr<rt::MovieClip> _obl;
    std::shared_ptr<rt::MovieClip> _mom;
    std::shared_ptr<rt::Sprite> _pissLayer;
    std::shared_ptr<rt::Sprite> _pissPadLayer;
    std::shared_ptr<rt::Sprite> _shadowLayer;
    std::shared_ptr<rt::Sprite> _hlLayer;
    std::shared_ptr<rt::Sprite> _errLayer;
    std::shared_ptr<CursorK> _cursor;
    std::shared_ptr<OsvLoading> _osvLoading;
    std::shared_ptr<rt::MovieClip> _osvLvl;
    std::shared_ptr<OsvFaild> _osvFaild;
    std::shared_ptr<OsvWin> _osvWin;
    std::shared_ptr<WinRoom> _winRoom;
    std::shared_ptr<Groming> _groming;
    std::shared_ptr<Gui> _gui;
    std::shared_ptr<rt::MovieClip> _osvPause;
};
