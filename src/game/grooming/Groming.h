#pragma once
// The grooming sequence of levels 7, 14 and 21 (minimal version: each step ends by itself).
#include <cstdint>
#include <memory>

#include "runtime/Event.h"
#include "runtime/MovieClip.h"

class OsvWin;
class GuiGroom;

class Groming : public rt::MovieClip {
public:
    explicit Groming(std::shared_ptr<OsvWin> osvWin);
    ~Groming() override;

    void startNew(std::int32_t character);
    void backToMenu();
    [[nodiscard]] std::int32_t numActNow() const { return _numActNow; }
    void setNumActNow(std::int32_t v) { _numActNow = v; }
    [[nodiscard]] GuiGroom& gui();

    [[nodiscard]] std::string typeName() const override { return "Groming"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void onTick(rt::Event& e);

    std::int32_t _numActNow = 0;
    std::int32_t _char = -1;
    std::int32_t _running = -1;  // ticks of the running step, -1 when none
    std::shared_ptr<OsvWin> _osvWin;
    std::shared_ptr<GuiGroom> _gui;
};
