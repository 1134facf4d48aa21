#pragma once
// The labels of this game: the shared keys plus its own. English answers for missing keys.
#include <array>

#include "localization/Localization.h"
#include "localization/SharedKeys.h"

class LocPWK : public Localization, public SharedKeys {
public:
    static constexpr const char* IDS_TR_GAMENAME = "IDS_TR_GAMENAME";
    static constexpr const char* IDS_TR_BONUS = "IDS_TR_BONUS";
    static constexpr const char* IDS_TR_CONGRATULATIONS = "IDS_TR_CONGRATULATIONS";

    // Every key: the game's own first, then the shared ones in their order.
    static constexpr std::array<const char*, 85> KEYS =
        ownThenShared<85>(std::array{IDS_TR_GAMENAME, IDS_TR_BONUS, IDS_TR_CONGRATULATIONS, IDS_TR_GAMEOVER});

    // The instance of the current run, created on first access.
    [[nodiscard]] static LocPWK& INS();

private:
    LocPWK();
};
