#pragma once
// The rich-text subset of text fields, parsed and written by hand (never by a markup library).
#include <string>
#include <string_view>
#include <vector>

#include "runtime/TextField.h"

namespace rt::text {

// Any input is accepted: unknown tags are dropped, a stray "<" or "&" stays text.
std::vector<TextRun> parseHtml(std::string_view html, const TextFormat& base);
std::string writeHtml(const std::vector<TextRun>& runs, const TextFormat& base);
// Joins neighbours with equal formats and drops empty runs.
void mergeRuns(std::vector<TextRun>& runs);

}  // namespace rt::text
