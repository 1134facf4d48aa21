#pragma once
// The house interstitial's built-in pictures: frames with a clear window and round close
// buttons for the two screen shapes (ratio 150 and 177), and a friendly stand-in creative.
// Drawn once per run and shared; callers never change their pixels.
#include <memory>

#include "runtime/Bitmap.h"

namespace art {

// ratio 150 or 177; any other value gives the 177 picture.
[[nodiscard]] std::shared_ptr<rt::BitmapData> interstitialFrame(int ratio);
[[nodiscard]] std::shared_ptr<rt::BitmapData> interstitialClose(int ratio);
[[nodiscard]] std::shared_ptr<rt::BitmapData> interstitialAdsDefault();

}  // namespace art
