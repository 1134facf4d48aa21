#pragma once
// The final win room after the last grooming level; leads back to level selection.
#include "runtime/MovieClip.h"

class WinRoom : public rt::MovieClip {
public:
    WinRoom();
    [[nodiscard]] std::string typeName() const override { return "WinRoom"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }
};
