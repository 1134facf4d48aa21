#include "art/Art.h"

namespace art {

void registerAll(rt::ArtLibrary& library) {
    // Guard per library so that tests building their own library still get the classes.
    static const rt::ArtLibrary* done = nullptr;
    if (done == &library && library.has("AppRootMc")) return;
    registerShellArt(library);
    registerConsentArt(library);
    done = &library;
}

}  // namespace art
