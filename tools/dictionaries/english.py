"""The English texts of every string set: the one source that both row generators translate.

A backslash in a value is a line break on screen; every language breaks where English does.
"""

ENGLISH = {
    "shared": {
        "IDS_TR_PLAY": "Play",
        "IDS_TR_MORE_GAMES": "More games",
        "IDS_TR_NEXT": "Next",
        "IDS_TR_SKIP": "Skip",
        "IDS_TR_PLAY_MORE": "Play more",
        "IDS_TR_SHOW": "Show",
        "IDS_TR_RESET": "Reset",
        "IDS_TR_REPLAY": "Replay",
        "IDS_TR_PRINT": "Print",
        "IDS_TR_SAVE": "Save",
        "IDS_TR_MORE_GIRL_GAMES": "More girl games",
        "IDS_TR_HELP": "Help",
        "IDS_TR_MENU": "Menu",
        "IDS_TR_START": "Start",
        "IDS_TR_TIME": "Time",
        "IDS_TR_SCORE": "Score",
        "IDS_TR_HINT": "Hint",
        "IDS_TR_HINTS": "Hints",
        "IDS_TR_COOKING_GAMES": "Cooking games",
        "IDS_TR_DRESS_UP_GAMES": "Dress-up games",
        "IDS_TR_TIMES_UP": "Time's up!",
        "IDS_TR_WELL_DONE": "Well done!",
        "IDS_TR_BACK": "Back",
        "IDS_TR_TRY_AGAIN": "Try again",
        "IDS_TR_ON": "On",
        "IDS_TR_OFF": "Off",
        "IDS_TR_DONE": "Done",
        "IDS_TR_PLAY_AGAIN": "Play again",
        "IDS_TR_HAPPINESS_BAR": "Happiness",
        "IDS_TR_RANDOM": "Random",
        "IDS_TR_RATE_US": "Rate us",
        "IDS_TR_RATE_AND_COMMENT": "Like this game?\\Rate it and leave a comment!",
        "IDS_TR_RATE_NOW": "Rate now",
        "IDS_TR_NOT_NOW": "Not now",
        "IDS_TR_DO_NOT_ASK_AGAIN": "Don't ask again",
        "IDS_TR_WALLPAPER_SUCCESS": "The wallpaper has been saved!",
        "IDS_TR_LOADING": "Loading...",
        "IDS_TR_PLEASE_WAIT": "Please wait...",
        "IDS_TR_EXIT_THE_GAME": "Exit the game?",
        "IDS_TR_YES": "Yes",
        "IDS_TR_NO": "No",
        "IDS_TR_RESUME_THE_GAME": "Resume the game?",
        "IDS_TR_LEAVE_THE_GAME": "Leave the game?",
        "IDS_TR_TAP_HERE_TO_RESUME": "Tap here to resume",
        "IDS_TR_TAP": "Tap",
        "IDS_TR_LEVEL": "Level",
        "IDS_TR_RATE_DO_YOU_LIKE_THIS_GAME": "Do you like this game?",
        "IDS_TR_RATE_SORRY_TEXT": "We're sorry!\\Tell us what we can do better.",
        "IDS_TR_RATE_LEAVE_YOUR_MESSAGE": "Leave us a message",
        "IDS_TR_CANCEL": "Cancel",
        "IDS_TR_SEND": "Send",
        "IDS_TR_THANK_YOU": "Thank you!",
        "IDS_TR_RATE_US_IF_YOU_LIKE_THIS_GAME": "If you like this game,\\please rate us!",
        "IDS_TR_RATE_SEND_COMMENT": "Send comment",
        "IDS_TR_RATE_TYPE_YOUR_MESSAGE": "Type your message here",
        "IDS_TR_HISTORY": "History",
        "IDS_TR_LOAD": "Load",
        "IDS_TR_WALLPAPER": "Wallpaper",
        "IDS_TR_PHOTO_ALBUM": "Photo album",
        "IDS_TR_OK": "OK",
        "IDS_TR_CLOSE": "Close",
        "IDS_TR_EASY": "Easy",
        "IDS_TR_HARD": "Hard",
        "IDS_TR_MEDIUM": "Medium",
        "IDS_TR_CHOOSE_A_SLOT": "Choose a slot",
        "IDS_TR_CONTINUE": "Continue",
        "IDS_TR_STORE": "Store",
        "IDS_TR_MARKET": "Market",
        "IDS_TR_CHOOSE_AN_IMAGE": "Choose a picture",
        "IDS_TR_BACKGROUND": "Background",
        "IDS_TR_FANTASTIC": "Fantastic!",
        "IDS_TR_FABULOUS": "Fabulous!",
        "IDS_TR_GREAT_JOB": "Great job!",
        "IDS_TR_VERY_GOOD": "Very good!",
        "IDS_TR_NICE": "Nice!",
        "IDS_TR_AMAZING": "Amazing!",
        "IDS_TR_AWESOME": "Awesome!",
        "IDS_TR_EXCELLENT": "Excellent!",
        "IDS_TR_GREAT_WORK": "Great work!",
        "IDS_TR_VERY_NICE": "Very nice!",
        "IDS_TR_OVERWRITE": "Overwrite",
        "IDS_TR_GAMEOVER": "Game over",
    },
    "pwk": {
        "IDS_TR_GAMENAME": "Purrwick",
        "IDS_TR_BONUS": "Bonus",
        "IDS_TR_CONGRATULATIONS": "Congratulations!",
    },
    "tav": {
        "IDS_TR_NEW": "New",
        "IDS_TR_INSTALL": "Install",
        "IDS_TR_MORE_GAMES": "more games",
    },
}


def layout_problems(value, english):
    """Ways a translation departs from the English text's layout: its line breaks and its
    trailing ellipsis (three dots, or the ellipsis character of scripts that use it)."""
    problems = []
    if any(c in value for c in "\r\n"):
        problems.append("line break in value; use a backslash")
    if value.count("\\") != english.count("\\"):
        problems.append("%d line breaks where English has %d" % (value.count("\\"), english.count("\\")))
    if english.endswith("...") and not value.endswith(("...", "\u2026")):
        problems.append("no trailing ellipsis as in English")
    return problems
