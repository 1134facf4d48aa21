/*
 * Holds 82 key constants, a list of them, and a helper that joins a string set's own keys with
 * that list during compilation. The value of each constant is the spelling of its name, and that
 * text must stand left of the '=' in a dictionary file for LocalizationDictionary::getTxt to find
 * it. The list repeats the order of declaration, and ownThenShared keeps that order when it
 * appends shared keys. There is no object state, so a class that derives from the struct gains
 * only names.
 */
#pragma once
// The keys that the maker's titles share, named after themselves. String sets that carry them
// derive from this, so every caller writes the constant rather than a literal.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

// A new key needs its constant, its entry in SHARED_KEYS and a higher count, which
// LocalizationGAMETITLE::KEYS states as well. More entries than the count do not compile. Fewer
// do, but the remaining elements become null pointers, which ownThenShared cannot compare as text.
struct SharedKeys {
    // The parser does not trim keys, so a file line with a space before its '=' would define a
    // different key, one that ends in a space, and a lookup of this constant would miss it.
    static constexpr const char* IDS_TR_PLAY = "IDS_TR_PLAY";
    static constexpr const char* IDS_TR_MORE_GAMES = "IDS_TR_MORE_GAMES";
    static constexpr const char* IDS_TR_NEXT = "IDS_TR_NEXT";
    static constexpr const char* IDS_TR_SKIP = "IDS_TR_SKIP";
    // Beginning with the text of IDS_TR_PLAY causes no clash, because the dictionary's map
    // compares whole keys.
    static constexpr const char* IDS_TR_PLAY_MORE = "IDS_TR_PLAY_MORE";
    static constexpr const char* IDS_TR_SHOW = "IDS_TR_SHOW";
    static constexpr const char* IDS_TR_RESET = "IDS_TR_RESET";
    static constexpr const char* IDS_TR_REPLAY = "IDS_TR_REPLAY";
    static constexpr const char* IDS_TR_PRINT = "IDS_TR_PRINT";
    static constexpr const char* IDS_TR_SAVE = "IDS_TR_SAVE";
    static constexpr const char* IDS_TR_MORE_GIRL_GAMES = "IDS_TR_MORE_GIRL_GAMES";
    static constexpr const char* IDS_TR_HELP = "IDS_TR_HELP";
    static constexpr const char* IDS_TR_MENU = "IDS_TR_MENU";
    static constexpr const char* IDS_TR_START = "IDS_TR_START";
    static constexpr const char* IDS_TR_TIME = "IDS_TR_TIME";
    static constexpr const char* IDS_TR_SCORE = "IDS_TR_SCORE";
    // This and IDS_TR_HINTS are separate entries. A lookup never derives one from the other, so a
    // dictionary has to supply a text for both.
    static constexpr const char* IDS_TR_HINT = "IDS_TR_HINT";
    static constexpr const char* IDS_TR_HINTS = "IDS_TR_HINTS";
    static constexpr const char* IDS_TR_COOKING_GAMES = "IDS_TR_COOKING_GAMES";
    static constexpr const char* IDS_TR_DRESS_UP_GAMES = "IDS_TR_DRESS_UP_GAMES";
    static constexpr const char* IDS_TR_TIMES_UP = "IDS_TR_TIMES_UP";
    static constexpr const char* IDS_TR_WELL_DONE = "IDS_TR_WELL_DONE";
    static constexpr const char* IDS_TR_BACK = "IDS_TR_BACK";
    static constexpr const char* IDS_TR_TRY_AGAIN = "IDS_TR_TRY_AGAIN";
    // At 9 characters, this is as short as the shared keys get, level with IDS_TR_NO and
    // IDS_TR_OK. With the '=' a line has at least 10, so the parser's rule that skips lines of 4
    // units or fewer cannot drop a shared entry.
    static constexpr const char* IDS_TR_ON = "IDS_TR_ON";
    static constexpr const char* IDS_TR_OFF = "IDS_TR_OFF";
    static constexpr const char* IDS_TR_DONE = "IDS_TR_DONE";
    static constexpr const char* IDS_TR_PLAY_AGAIN = "IDS_TR_PLAY_AGAIN";
    static constexpr const char* IDS_TR_HAPPINESS_BAR = "IDS_TR_HAPPINESS_BAR";
    static constexpr const char* IDS_TR_RANDOM = "IDS_TR_RANDOM";
    static constexpr const char* IDS_TR_RATE_US = "IDS_TR_RATE_US";
    static constexpr const char* IDS_TR_RATE_AND_COMMENT = "IDS_TR_RATE_AND_COMMENT";
    static constexpr const char* IDS_TR_RATE_NOW = "IDS_TR_RATE_NOW";
    static constexpr const char* IDS_TR_NOT_NOW = "IDS_TR_NOT_NOW";
    static constexpr const char* IDS_TR_DO_NOT_ASK_AGAIN = "IDS_TR_DO_NOT_ASK_AGAIN";
    static constexpr const char* IDS_TR_WALLPAPER_SUCCESS = "IDS_TR_WALLPAPER_SUCCESS";
    static constexpr const char* IDS_TR_LOADING = "IDS_TR_LOADING";
    static constexpr const char* IDS_TR_PLEASE_WAIT = "IDS_TR_PLEASE_WAIT";
    static constexpr const char* IDS_TR_EXIT_THE_GAME = "IDS_TR_EXIT_THE_GAME";
    static constexpr const char* IDS_TR_YES = "IDS_TR_YES";
    static constexpr const char* IDS_TR_NO = "IDS_TR_NO";
    static constexpr const char* IDS_TR_RESUME_THE_GAME = "IDS_TR_RESUME_THE_GAME";
    static constexpr const char* IDS_TR_LEAVE_THE_GAME = "IDS_TR_LEAVE_THE_GAME";
    static constexpr const char* IDS_TR_TAP_HERE_TO_RESUME = "IDS_TR_TAP_HERE_TO_RESUME";
    static constexpr const char* IDS_TR_TAP = "IDS_TR_TAP";
    static constexpr const char* IDS_TR_LEVEL = "IDS_TR_LEVEL";
    static constexpr const char* IDS_TR_RATE_DO_YOU_LIKE_THIS_GAME = "IDS_TR_RATE_DO_YOU_LIKE_THIS_GAME";
    static constexpr const char* IDS_TR_RATE_SORRY_TEXT = "IDS_TR_RATE_SORRY_TEXT";
    static constexpr const char* IDS_TR_RATE_LEAVE_YOUR_MESSAGE = "IDS_TR_RATE_LEAVE_YOUR_MESSAGE";
    static constexpr const char* IDS_TR_CANCEL = "IDS_TR_CANCEL";
    static constexpr const char* IDS_TR_SEND = "IDS_TR_SEND";
    static constexpr const char* IDS_TR_THANK_YOU = "IDS_TR_THANK_YOU";
    static constexpr const char* IDS_TR_RATE_US_IF_YOU_LIKE_THIS_GAME = "IDS_TR_RATE_US_IF_YOU_LIKE_THIS_GAME";
    static constexpr const char* IDS_TR_RATE_SEND_COMMENT = "IDS_TR_RATE_SEND_COMMENT";
    static constexpr const char* IDS_TR_RATE_TYPE_YOUR_MESSAGE = "IDS_TR_RATE_TYPE_YOUR_MESSAGE";
    static constexpr const char* IDS_TR_HISTORY = "IDS_TR_HISTORY";
    static constexpr const char* IDS_TR_LOAD = "IDS_TR_LOAD";
    static constexpr const char* IDS_TR_WALLPAPER = "IDS_TR_WALLPAPER";
    static constexpr const char* IDS_TR_PHOTO_ALBUM = "IDS_TR_PHOTO_ALBUM";
    // The file line IDS_TR_OK=OK, ended by CR LF, gives this key the text "OK": the parser splits
    // at the LF and drops the CR as the last character.
    static constexpr const char* IDS_TR_OK = "IDS_TR_OK";
    static constexpr const char* IDS_TR_CLOSE = "IDS_TR_CLOSE";
    static constexpr const char* IDS_TR_EASY = "IDS_TR_EASY";
    static constexpr const char* IDS_TR_HARD = "IDS_TR_HARD";
    static constexpr const char* IDS_TR_MEDIUM = "IDS_TR_MEDIUM";
    static constexpr const char* IDS_TR_CHOOSE_A_SLOT = "IDS_TR_CHOOSE_A_SLOT";
    static constexpr const char* IDS_TR_CONTINUE = "IDS_TR_CONTINUE";
    static constexpr const char* IDS_TR_STORE = "IDS_TR_STORE";
    static constexpr const char* IDS_TR_MARKET = "IDS_TR_MARKET";
    static constexpr const char* IDS_TR_CHOOSE_AN_IMAGE = "IDS_TR_CHOOSE_AN_IMAGE";
    static constexpr const char* IDS_TR_BACKGROUND = "IDS_TR_BACKGROUND";
    static constexpr const char* IDS_TR_FANTASTIC = "IDS_TR_FANTASTIC";
    static constexpr const char* IDS_TR_FABULOUS = "IDS_TR_FABULOUS";
    static constexpr const char* IDS_TR_GREAT_JOB = "IDS_TR_GREAT_JOB";
    static constexpr const char* IDS_TR_VERY_GOOD = "IDS_TR_VERY_GOOD";
    static constexpr const char* IDS_TR_NICE = "IDS_TR_NICE";
    static constexpr const char* IDS_TR_AMAZING = "IDS_TR_AMAZING";
    static constexpr const char* IDS_TR_AWESOME = "IDS_TR_AWESOME";
    static constexpr const char* IDS_TR_EXCELLENT = "IDS_TR_EXCELLENT";
    static constexpr const char* IDS_TR_GREAT_WORK = "IDS_TR_GREAT_WORK";
    static constexpr const char* IDS_TR_VERY_NICE = "IDS_TR_VERY_NICE";
    static constexpr const char* IDS_TR_OVERWRITE = "IDS_TR_OVERWRITE";
    // Last in the order, at index 81 of SHARED_KEYS. GAMEOVER has no underscore inside it, and the
    // key in a dictionary file must be spelt the same way.
    static constexpr const char* IDS_TR_GAMEOVER = "IDS_TR_GAMEOVER";
    // Every shared key, in the order above.
    static constexpr std::array<const char*, 82> SHARED_KEYS{{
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
        IDS_TR_GAMEOVER,
    }};

    // A string set's own keys first, then every shared key it has not listed, in their order.
    // Size is the whole count; a wrong one does not compile.
    template <std::size_t Size, std::size_t N>
    static constexpr std::array<const char*, Size> ownThenShared(const std::array<const char*, N>& own) {
        // Slots start as null and are filled from the front. For own keys "TITLE" and IDS_TR_PLAY,
        // Size must be 2 + 82 - 1 = 83, and the result begins TITLE, IDS_TR_PLAY,
        // IDS_TR_MORE_GAMES.
        std::array<const char*, Size> keys{};
        std::size_t n = 0;
        // Own keys are copied unfiltered, so one listed twice appears twice and counts twice
        // towards Size. The bounds check of at() matters: when Size is too small, the first write
        // past the end throws, which constant evaluation rejects.
        for (const char* k : own) keys.at(n++) = k;
        for (const char* k : SHARED_KEYS) {
            bool listed = false;
            // Compares the characters, not the pointers, because equal literals need not share an
            // address.
            for (const char* o : own) listed = listed || std::string_view(o) == k;
            // A shared key that the set lists itself keeps the position it has there and is not
            // added again.
            if (!listed) keys.at(n++) = k;
        }
        // Catches a Size that is too large, which would leave null pointers at the end. Reaching
        // the throw is a compile error only in a constant expression, so the result belongs in a
        // constexpr variable; a call evaluated at run time throws std::logic_error instead.
        if (n != Size) throw std::logic_error("key count");
        return keys;
    }
};
