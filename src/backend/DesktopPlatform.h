#pragma once
// The desktop backends' drawing and services for their session.
#include "backend/Session.h"

namespace backend {

// Pango measures text and the Cairo renderer draws the stage; files, store and HTTP (curl) are
// the desktop's.
[[nodiscard]] SessionPlatform desktopPlatform();

}  // namespace backend
