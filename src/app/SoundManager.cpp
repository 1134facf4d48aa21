/*
 * Plays numbered effects from a fixed table and runs one music track. The player's switch and a
 * bit mask of mute reasons decide whether the music may sound; the public calls change these two,
 * and applyMusic then starts or stops the channel. Effects run apart from that: each has a
 * countdown that the frame event lowers, and it plays again once that reaches 0.
 */
#include "app/SoundManager.h"

#include <stdexcept>
#include <string>

#include "runtime/Log.h"
#include "runtime/Runtime.h"

namespace {
std::array<rt::Sound, SoundManager::EFFECT_COUNT> effectTable() {
    return {rt::Sound("Sfx_clix"),     rt::Sound("Sfx_clickLink"), rt::Sound("Sfx_win"),      rt::Sound("Sfx_faild"),
            rt::Sound("Sfx_drag"),     rt::Sound("Sfx_drop"),      rt::Sound("Sfx_faild2"),   rt::Sound("Sfx_miau"),
            rt::Sound("Sfx_wtrDrink"), rt::Sound("Sfx_kormEat"),   rt::Sound("Sfx_suhInCha"), rt::Sound("Sfx_suhDrag"),
            rt::Sound("Sfx_wtrTake"),  rt::Sound("Sfx_wtrDrop"),   rt::Sound("Sfx_wtrPour"),  rt::Sound("Sfx_miau2"),
            rt::Sound("Sfx_miau3"),    rt::Sound("Sfx_bumpTake"),  rt::Sound("Sfx_bumpDrop"), rt::Sound("Sfx_bumpLay"),
            rt::Sound("Sfx_suck"),     rt::Sound("Sfx_kitnLay"),   rt::Sound("Sfx_p1"),       rt::Sound("Sfx_p2"),
            rt::Sound("Sfx_p3"),       rt::Sound("Sfx_f1"),        rt::Sound("Sfx_f2"),       rt::Sound("Sfx_f3"),
            rt::Sound("Sfx_foam2"),    rt::Sound("Sfx_polish1"),   rt::Sound("Sfx_polish2"),  rt::Sound("Sfx_water"),
            rt::Sound("Sfx_towel"),    rt::Sound("Sfx_winMicro7"), rt::Sound("Sfx_take"),     rt::Sound("Sfx_file"),
            rt::Sound("Sfx_SpqPress"), rt::Sound("Sfx_SpqUnpress")};
}
}  // namespace

SoundManager::SoundManager() : _arrSnd(effectTable()) {
    INS = this;
    if (_musEnabled) startMusic();
    addEventListener(rt::Event::ENTER_FRAME, this, &SoundManager::onTick);
    if (auto* rtm = rt::Runtime::currentOrNull())
        rtm->application().addEventListener(rt::Event::ACTIVATE, this, &SoundManager::onActivate);
}

SoundManager::~SoundManager() {
    removeListenersOf(this);
    // The application holds a listener bound to this object, so it has to go here, or a later
    // activation would call a destroyed manager.
    if (auto* rtm = rt::Runtime::currentOrNull()) rtm->application().removeListenersOf(this);
    if (INS == this) INS = nullptr;
}

void SoundManager::startMusic() {
    _musicChannel = _music.play(5000, MUSIC_VOLUME);
    if (_musicChannel) _musicChannel->setVolume(MUSIC_VOLUME);
}

void SoundManager::sfx(int num, int zad) {
    if (num < 0 || num >= EFFECT_COUNT) {
        badEffect(num);
        return;
    }
    // With effects off the gate is not set either. A zad of 3 blocks the same effect until three
    // ticks have passed; 0 lets it sound again within the same frame.
    if (!_sfxEnabled || _arrSndTimer[num] > 0) return;
    _arrSnd[num].play(0, 1.0);
    _arrSndTimer[num] = zad;
}

// A number outside the table is a caller's fault: test builds stop on it, the game only says so once.
void SoundManager::badEffect(int num) {
#ifdef PURRWICK_CHECKS
    throw std::out_of_range("sfx: no effect " + std::to_string(num));
#else
    if (_badEffectLogged) return;
    _badEffectLogged = true;
    rt::log("[SoundManager] no effect " + std::to_string(num) + ", ignored");
#endif
}

void SoundManager::setMusEnabled(bool v) {
    _musicSwitch = v;
    // The key's bit goes before the test below, so that the switch works at once after a key's
    // mute. With Ad and Key held (2 + 8 = 10) the mask becomes 2 and the music stays off.
    _muteReasons &= static_cast<std::uint8_t>(~static_cast<std::uint8_t>(MuteReason::Key));
    // While an interruption holds the music off, the switch is only remembered.
    if (_muteReasons == 0) applyMusic(v);
}

void SoundManager::mute(MuteReason why) {
    _muteReasons |= static_cast<std::uint8_t>(why);
    applyMusic(false);
}

void SoundManager::unmute(MuteReason why) {
    releaseReasons(static_cast<std::uint8_t>(why) | static_cast<std::uint8_t>(MuteReason::Key));
}

void SoundManager::releaseReasons(std::uint8_t reasons) {
    // An end for a reason that is not held stops here, so a stray unmute changes nothing.
    if ((_muteReasons & reasons) == 0) return;
    _muteReasons &= static_cast<std::uint8_t>(~reasons);
    if (_muteReasons == 0 && _musicSwitch && !_musEnabled) applyMusic(true);
}

void SoundManager::onActivate(rt::Event&) { releaseReasons(static_cast<std::uint8_t>(MuteReason::Key)); }

void SoundManager::applyMusic(bool v) {
    // Keeps the on/off state from before this call, not a level. A second mute in a row therefore
    // stores false.
    previousVolume = _musEnabled;
    _musEnabled = v;
    if (v) {
        // startMusic overwrites the channel, so a track that still plays is stopped first;
        // otherwise switching on twice would leave two playing. Turning the music on also opens
        // every effect gate.
        if (_musicChannel) _musicChannel->stop();
        startMusic();
        _arrSndTimer.fill(0);
    } else if (_musicChannel) {
        _musicChannel->setVolume(0);
        _musicChannel->stop();
        _musicChannel.reset();
    }
}

void SoundManager::onTick(rt::Event&) {
    for (auto& gate : _arrSndTimer)
        if (gate > 0) --gate;
}
