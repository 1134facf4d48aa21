#pragma once
// The labels of this game: the shared keys plus its own. English answers for missing keys.
#include <array>

#include "localization/Localization.h"
#include "localization/SharedKeys.h"

class LocPWK : public Localization, public SharedKeys {
public:
    static constexpr const char* IDS_TR_GAMENAME = "IDS_TR_GAMENAME";
    static constexpr const char* IDS_TR_BONUS = "IDS_TR_BONUS";
    static constexpr const char* IDS_TR_CONGRATULATIONS = "IDS_TR_CONGRATULATIONS";

    // Every key: the game's own first, then the shared ones in their order.
    static constexpr std::array<const char*, 85> KEYS{{
        IDS_TR_GAMENAME,
        IDS_TR_BONUS,
        IDS_TR_CONGRATULATIONS,
        IDS_TR_GAMEOVER,
        IDS_TR_PLAY,
        IDS_TR_MORE_GAMES,
        IDS_TR_NEXT,
        IDS_TR_SKIP,
        IDS_TR_PLAY_MORE,
        IDS_TR_SHOW,
        IDS_TR_RESET,
        IDS_TR_REPLAY,
        IDS_TR_PRINT,
        IDS_TR_SAVE,
        IDS_TR_MORE_GIRL_GAMES,
        IDS_TR_HELP,
        IDS_TR_MENU,
        IDS_TR_START,
        IDS_TR_TIME,
        IDS_TR_SCORE,
        IDS_TR_HINT,
        IDS_TR_HINTS,
        IDS_TR_COOKING_GAMES,
        IDS_TR_DRESS_UP_GAMES,
        IDS_TR_TIMES_UP,
        IDS_TR_WELL_DONE,
        IDS_TR_BACK,
        IDS_TR_TRY_AGAIN,
        IDS_TR_ON,
        IDS_TR_OFF,
        IDS_TR_DONE,
        IDS_TR_PLAY_AGAIN,
        IDS_TR_HAPPINESS_BAR,
        IDS_TR_RANDOM,
        IDS_TR_RATE_US,
        IDS_TR_RATE_AND_COMMENT,
        IDS_TR_RATE_NOW,
        IDS_TR_NOT_NOW,
        IDS_TR_DO_NOT_ASK_AGAIN,
        IDS_TR_WALLPAPER_SUCCESS,
        IDS_TR_LOADING,
        IDS_TR_PLEASE_WAIT,
        IDS_TR_EXIT_THE_GAME,
        IDS_TR_YES,
        IDS_TR_NO,
        IDS_TR_RESUME_THE_GAME,
        IDS_TR_LEAVE_THE_GAME,
        IDS_TR_TAP_HERE_TO_RESUME,
        IDS_TR_TAP,
        IDS_TR_LEVEL,
        IDS_TR_RATE_DO_YOU_LIKE_THIS_GAME,
        IDS_TR_RATE_SORRY_TEXT,
        IDS_TR_RATE_LEAVE_YOUR_MESSAGE,
        IDS_TR_CANCEL,
        IDS_TR_SEND,
        IDS_TR_THANK_YOU,
        IDS_TR_RATE_US_IF_YOU_LIKE_THIS_GAME,
        IDS_TR_RATE_SEND_COMMENT,
        IDS_TR_RATE_TYPE_YOUR_MESSAGE,
        IDS_TR_HISTORY,
        IDS_TR_LOAD,
        IDS_TR_WALLPAPER,
        IDS_TR_PHOTO_ALBUM,
        IDS_TR_OK,
        IDS_TR_CLOSE,
        IDS_TR_EASY,
        IDS_TR_HARD,
        IDS_TR_MEDIUM,
        IDS_TR_CHOOSE_A_SLOT,
        IDS_TR_CONTINUE,
        IDS_TR_STORE,
        IDS_TR_MARKET,
        IDS_TR_CHOOSE_AN_IMAGE,
        IDS_TR_BACKGROUND,
        IDS_TR_FANTASTIC,
        IDS_TR_FABULOUS,
        IDS_TR_GREAT_JOB,
        IDS_TR_VERY_GOOD,
        IDS_TR_NICE,
        IDS_TR_AMAZING,
        IDS_TR_AWESOME,
        IDS_TR_EXCELLENT,
        IDS_TR_GREAT_WORK,
        IDS_TR_VERY_NICE,
        IDS_TR_OVERWRITE,
    }};

    // The single instance, created on first access.
    [[nodiscard]] static LocPWK& INS();

private:
    LocPWK();
};
