// Art of the consent popups: age gate, parental task, agreement, settings, privacy bar.
#include "art/Art.h"
#include "art/Draw.h"

namespace art {

void registerConsentArt(rt::ArtLibrary& /*lib*/) {}

}  // namespace art
