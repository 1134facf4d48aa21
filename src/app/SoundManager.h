#pragma once
// Plays the music track and the 38 effects, with the music and effects switches and per-effect gates.
#include <array>
#include <cstdint>
#include <memory>

#include "app/Sfx.h"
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
    static SoundManager* INS;

    // Plays effect num unless effects are off or its gate is still running; then gates it for zad ticks.
    void sfx(int num, int zad = 0);
    void sfx(Sfx effect, int zad = 0) { sfx(static_cast<int>(effect), zad); }
    [[nodiscard]] bool sfxEnabled() const { return _sfxEnabled; }
    void setSfxEnabled(bool v) { _sfxEnabled = v; }
    [[nodiscard]] bool musEnabled() const { return _musEnabled; }
    void setMusEnabled(bool v);

    // The switch value before the latest musEnabled assignment.
    bool previousVolume = true;

    [[nodiscard]] std::string typeName() const override { return "SoundManager"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void startMusic();
    void onTick(rt::Event& e);
    void badEffect(int num);

    bool _sfxEnabled = true;
    bool _musEnabled = true;
    bool _badEffectLogged = false;
    rt::Sound _music{"Sfx_bgMusic"};
    std::shared_ptr<rt::SoundChannel> _musicChannel;
    std::array<rt::Sound, EFFECT_COUNT> _arrSnd;
    std::array<std::int32_t, EFFECT_COUNT> _arrSndTimer{};
};
