#pragma once
// Wiping dry: rub the towel over the wet patches.
#include "game/grooming/MiniGame.h"

class MgWipe : public MiniGame {
public:
    void start(Groming& mc, std::int32_t ch) override;
    void upd() override;
    void dispose() override;

private:
    Groming* _mc = nullptr;
    double _proStep = 0;
    std::vector<groom::ClipPtr> _pieces;
    groom::ClipPtr _rag;
};
