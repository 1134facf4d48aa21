#pragma once
// Plays the music track and the 38 effects, with the music and effects switches and per-effect gates.
#include <array>
#include <cstdint>
#include <memory>

#include "app/Sfx.h"
#include "runtime/Context.h"
#include "runtime/Event.h"
#include "runtime/Sound.h"
#include "runtime/Sprite.h"

class SoundManager : public rt::Sprite {
public:
    static constexpr int EFFECT_COUNT = 38;
    static constexpr double MUSIC_VOLUME = 0.7;

    // Registers itself as INS.
    SoundManager();
    ~SoundManager() override;
    static inline rt::ContextPointer<SoundManager> INS;  // the current context's

    // Plays effect num unless effects are off or its gate is still running; then gates it for zad ticks.
    void sfx(int num, int zad = 0);
    void sfx(Sfx effect, int zad = 0) { sfx(static_cast<int>(effect), zad); }
    [[nodiscard]] bool sfxEnabled() const { return _sfxEnabled; }
    void setSfxEnabled(bool v) { _sfxEnabled = v; }
    // Whether the music plays now: the player's switch, unless an interruption holds it off.
    [[nodiscard]] bool musEnabled() const { return _musEnabled; }
    // The player's switch (what the music buttons show). A key's mute ends with it.
    void setMusEnabled(bool v);
    [[nodiscard]] bool musicSwitch() const { return _musicSwitch; }

    // What holds the music off. Each reason is held at most once, so two mutes for the same
    // reason need one end; a key's mute also ends with any other end, an activation of the app
    // or the player's switch.
    enum class MuteReason : std::uint8_t { Overlay = 1, Ad = 2, Promo = 4, Key = 8, Exit = 16, Other = 32 };
    void mute(MuteReason why);
    // Music comes back, as the switch says, once no reason is left.
    void unmute(MuteReason why);
    [[nodiscard]] bool muted() const { return _muteReasons != 0; }

    // The switch value before the latest musEnabled assignment.
    bool previousVolume = true;

    [[nodiscard]] std::string typeName() const override { return "SoundManager"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void startMusic();
    // Turns the music itself on or off; the switch stays.
    void applyMusic(bool v);
    void releaseReasons(std::uint8_t reasons);
    void onTick(rt::Event& e);
    void onActivate(rt::Event& e);
    void badEffect(int num);

    bool _sfxEnabled = true;
    bool _musEnabled = true;
    bool _musicSwitch = true;
    std::uint8_t _muteReasons = 0;
    bool _badEffectLogged = false;
    rt::Sound _music{"Sfx_bgMusic"};
    std::shared_ptr<rt::SoundChannel> _musicChannel;
    std::array<rt::Sound, EFFECT_COUNT> _arrSnd;
    std::array<std::int32_t, EFFECT_COUNT> _arrSndTimer{};
};
