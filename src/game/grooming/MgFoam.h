/*
 * Holds the sponge's charge and squeeze state between the mouse handlers, which set the squeeze,
 * and upd, which fills and spends the charge.
 */
#pragma once
// Foaming: soak the sponge in the bucket, then dab foam onto the fur patches.
#include "game/grooming/MiniGame.h"
#include "runtime/Event.h"

class MgFoam : public MiniGame {
public:
    ~MgFoam() override;
    void start(Groming& mc, std::int32_t ch) override;
    void upd() override;
    void dispose() override;

    static constexpr std::int32_t _spngFoamMax = 30;
    [[nodiscard]] std::int32_t spngFoam() const { return _spngFoam; }
    [[nodiscard]] bool squeezed() const { return _squeezed; }

private:
    void squeeze(rt::MouseEvent& e);
    void release(rt::MouseEvent& e);
    void drawGauge();
    void unsubscribe();

    Groming* _mc = nullptr;
    double _proStep = 0;
    std::vector<groom::ClipPtr> _pieces;
    groom::ClipPtr _sponge, _bucket, _hlightBucket, _hlightChar;
    // Stays within 0 to _spngFoamMax between ticks, though a refill can reach 31 inside one.
    std::int32_t _spngFoam = 0;
    bool _squeezed = false;
    rt::EventDispatcher* _stage = nullptr;
};
