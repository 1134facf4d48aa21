#pragma once
// The kinder defaults for small children, and the choices a grown-up makes in the parents'
// corner. The build setting "classic" turns every one of them off.
#include <optional>
#include <string_view>

namespace childfirst {

// The game as first designed: none of the kinder defaults.
[[nodiscard]] bool classic();

// Calm screens (no flashing rays, confetti or shaking): the parents' stored choice, else the
// build setting "reducedMotion". Never in the classic game.
[[nodiscard]] bool reducedMotion();
// Ask the grown-ups' question before leaving a level for level selection.
[[nodiscard]] bool askBeforeLeaving();

// The parents' corner's stored choices, by key ("music", "sfx", "reducedMotion",
// "askBeforeLeaving"); none when never chosen (or in the classic game).
[[nodiscard]] std::optional<bool> choice(std::string_view key);
// Keeps a choice across starts (written at once).
void setChoice(std::string_view key, bool value);

// The record the choices live in.
inline constexpr const char* RECORD = "parentsCorner";

}  // namespace childfirst
