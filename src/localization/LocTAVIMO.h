#pragma once
// The promotion client's labels. English answers for missing keys.
#include <array>

#include "localization/LocalizationTav.h"

class LocTAVIMO : public LocalizationTav {
public:
    static constexpr const char* IDS_TR_NEW = "IDS_TR_NEW";
    static constexpr const char* IDS_TR_INSTALL = "IDS_TR_INSTALL";
    static constexpr const char* IDS_TR_MORE_GAMES = "IDS_TR_MORE_GAMES";

    // Every key, in the order above.
    static constexpr std::array<const char*, 3> KEYS{{
        IDS_TR_NEW,
        IDS_TR_INSTALL,
        IDS_TR_MORE_GAMES,
    }};

    // The instance of the current run, created on first access; instance() is the same object.
    [[nodiscard]] static LocTAVIMO& INS();
    [[nodiscard]] static LocTAVIMO& instance() { return INS(); }

private:
    LocTAVIMO();
};
