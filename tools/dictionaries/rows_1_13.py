#!/usr/bin/env python3
"""Writes the dictionary files of languages EN to IT (rows 1-13 of the language table).

Run from anywhere: python3 tools/dictionaries/rows_1_13.py
Each language gives the 82 shared labels, the three labels of the game and the
three labels of the promotion client; the files are written byte-exactly
(UTF-8 with byte-order mark, CR LF, end marker).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "dictionaries"))

KEYS_GAMETITLE = [
    "IDS_TR_PLAY", "IDS_TR_MORE_GAMES", "IDS_TR_NEXT", "IDS_TR_SKIP", "IDS_TR_PLAY_MORE",
    "IDS_TR_SHOW", "IDS_TR_RESET", "IDS_TR_REPLAY", "IDS_TR_PRINT", "IDS_TR_SAVE",
    "IDS_TR_MORE_GIRL_GAMES", "IDS_TR_HELP", "IDS_TR_MENU", "IDS_TR_START", "IDS_TR_TIME",
    "IDS_TR_SCORE", "IDS_TR_HINT", "IDS_TR_HINTS", "IDS_TR_COOKING_GAMES",
    "IDS_TR_DRESS_UP_GAMES", "IDS_TR_TIMES_UP", "IDS_TR_WELL_DONE", "IDS_TR_BACK",
    "IDS_TR_TRY_AGAIN", "IDS_TR_ON", "IDS_TR_OFF", "IDS_TR_DONE", "IDS_TR_PLAY_AGAIN",
    "IDS_TR_HAPPINESS_BAR", "IDS_TR_RANDOM", "IDS_TR_RATE_US", "IDS_TR_RATE_AND_COMMENT",
    "IDS_TR_RATE_NOW", "IDS_TR_NOT_NOW", "IDS_TR_DO_NOT_ASK_AGAIN", "IDS_TR_WALLPAPER_SUCCESS",
    "IDS_TR_LOADING", "IDS_TR_PLEASE_WAIT", "IDS_TR_EXIT_THE_GAME", "IDS_TR_YES", "IDS_TR_NO",
    "IDS_TR_RESUME_THE_GAME", "IDS_TR_LEAVE_THE_GAME", "IDS_TR_TAP_HERE_TO_RESUME",
    "IDS_TR_TAP", "IDS_TR_LEVEL", "IDS_TR_RATE_DO_YOU_LIKE_THIS_GAME", "IDS_TR_RATE_SORRY_TEXT",
    "IDS_TR_RATE_LEAVE_YOUR_MESSAGE", "IDS_TR_CANCEL", "IDS_TR_SEND", "IDS_TR_THANK_YOU",
    "IDS_TR_RATE_US_IF_YOU_LIKE_THIS_GAME", "IDS_TR_RATE_SEND_COMMENT",
    "IDS_TR_RATE_TYPE_YOUR_MESSAGE", "IDS_TR_HISTORY", "IDS_TR_LOAD", "IDS_TR_WALLPAPER",
    "IDS_TR_PHOTO_ALBUM", "IDS_TR_OK", "IDS_TR_CLOSE", "IDS_TR_EASY", "IDS_TR_HARD",
    "IDS_TR_MEDIUM", "IDS_TR_CHOOSE_A_SLOT", "IDS_TR_CONTINUE", "IDS_TR_STORE", "IDS_TR_MARKET",
    "IDS_TR_CHOOSE_AN_IMAGE", "IDS_TR_BACKGROUND", "IDS_TR_FANTASTIC", "IDS_TR_FABULOUS",
    "IDS_TR_GREAT_JOB", "IDS_TR_VERY_GOOD", "IDS_TR_NICE", "IDS_TR_AMAZING", "IDS_TR_AWESOME",
    "IDS_TR_EXCELLENT", "IDS_TR_GREAT_WORK", "IDS_TR_VERY_NICE", "IDS_TR_OVERWRITE",
    "IDS_TR_GAMEOVER",
]
PWK_OWN = ["IDS_TR_GAMENAME", "IDS_TR_BONUS", "IDS_TR_CONGRATULATIONS"]
KEYS_PWK = PWK_OWN + ["IDS_TR_GAMEOVER"] + [k for k in KEYS_GAMETITLE if k != "IDS_TR_GAMEOVER"]
KEYS_TAVIMO = ["IDS_TR_NEW", "IDS_TR_INSTALL", "IDS_TR_MORE_GAMES"]

END_MARKER = "// end of document DO NOT REMOVE THAT LINE"

# A backslash in a value is a line break on screen.
LANGS = {}

LANGS["EN"] = {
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
        "IDS_TR_RATE_SORRY_TEXT": "We are sorry!\\Tell us what we can do better.",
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

# British English: the same labels with British words where they differ.
LANGS["UK"] = {
    "shared": dict(LANGS["EN"]["shared"], **{
        "IDS_TR_DRESS_UP_GAMES": "Dressing-up games",
        "IDS_TR_STORE": "Shop",
        "IDS_TR_AWESOME": "Brilliant!",
        "IDS_TR_GREAT_JOB": "Good job!",
        "IDS_TR_TIMES_UP": "Time's up!",
        "IDS_TR_RATE_SORRY_TEXT": "We're sorry!\\Tell us what we can do better.",
    }),
    "pwk": dict(LANGS["EN"]["pwk"]),
    "tav": dict(LANGS["EN"]["tav"]),
}

ORDER = ["EN", "UK", "RU", "FR", "AR", "MX", "BR", "PT", "NL", "ZH", "DE", "ES", "IT"]


def entries(lang, keys, part_names):
    data = LANGS[lang]
    out = []
    for key in keys:
        value = None
        for part in part_names:
            if key in data[part]:
                value = data[part][key]
                break
        if value is None:
            sys.exit(f"{lang}: no text for {key}")
        out.append((key, value))
    if part_names == ["tav"] and set(data["tav"]) != set(keys):
        sys.exit(f"{lang}: unexpected promotion keys {sorted(set(data['tav']) - set(keys))}")
    return out


def check_value(lang, key, value):
    if value == "" or value.startswith(("/", " ")):
        sys.exit(f"{lang} {key}: empty or badly placed value {value!r}")
    if any(c in value for c in "\r\n"):
        sys.exit(f"{lang} {key}: line break in value; use a backslash")


def write(path, pairs):
    lines = []
    for key, value in pairs:
        check_value(os.path.basename(path), key, value)
        lines.append(f"{key}={value}\r\n")
    lines.append(END_MARKER + "\r\n")
    data = b"\xef\xbb\xbf" + "".join(lines).encode("utf-8")
    with open(path, "wb") as f:
        f.write(data)


def main():
    langs = sys.argv[1:] or ORDER
    os.makedirs(OUT_DIR, exist_ok=True)
    for lang in langs:
        if lang not in LANGS:
            print(f"skipping {lang}: no texts yet")
            continue
        for key in LANGS[lang]["shared"]:
            if key not in KEYS_GAMETITLE:
                sys.exit(f"{lang}: unknown shared key {key}")
        for key in LANGS[lang]["pwk"]:
            if key not in PWK_OWN:
                sys.exit(f"{lang}: unknown game key {key}")
        sets = {
            "LocalizationGAMETITLE": entries(lang, KEYS_GAMETITLE, ["shared"]),
            "LocPWK": entries(lang, KEYS_PWK, ["pwk", "shared"]),
            "LocTAVIMO": entries(lang, KEYS_TAVIMO, ["tav"]),
        }
        for name, pairs in sets.items():
            write(os.path.join(OUT_DIR, f"{name}_{lang}.txt"), pairs)
        print(f"wrote {lang}")


if __name__ == "__main__":
    main()
