#pragma once
// The labels that the maker's titles share. Registered by class name "LocalizationGAMETITLE".
#include <array>

#include "localization/Localization.h"
#include "localization/SharedKeys.h"
#include "runtime/Context.h"

class LocalizationGAMETITLE : public Localization, public SharedKeys {
public:
    // Every key, in the order of SharedKeys.
    static constexpr std::array<const char*, 82> KEYS = SHARED_KEYS;

    LocalizationGAMETITLE();
    ~LocalizationGAMETITLE() override;

    // Set by the first instance constructed in the current run; null before that and after it
    // is destroyed.
    [[nodiscard]] static LocalizationGAMETITLE* instance() { return _instance; }

private:
    static rt::ContextPointer<LocalizationGAMETITLE> _instance;
};
