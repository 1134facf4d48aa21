#pragma once
// Rubbing the foam in: follow each spot's moving `hit` around the fur.
#include "game/grooming/MiniGame.h"

class MgRub : public MiniGame {
public:
    void start(Groming& mc, std::int32_t ch) override;
    void upd() override;
    void dispose() override;

private:
    Groming* _mc = nullptr;
    double _proStep = 0;
    std::vector<groom::ClipPtr> _pieces;
};
