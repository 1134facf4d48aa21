#pragma once
// The win screen: idles on frame 1; played from 1 after a won level (from 2 after a grooming step).
#include "runtime/Event.h"
#include "runtime/MovieClip.h"

class OsvWin : public rt::MovieClip {
public:
    OsvWin();
    ~OsvWin() override;
    [[nodiscard]] std::string typeName() const override { return "OsvWin"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void onNext(rt::Event& e);
};
