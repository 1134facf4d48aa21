#pragma once
// The program's log: plain lines, exactly as written, sent to every installed sink.
#include <functional>
#include <string>
#include <string_view>

namespace rt {

void log(std::string_view line);
// Sinks get each line without a line break. Returns an id for removeLogSink.
int addLogSink(std::function<void(std::string_view)> sink);
void removeLogSink(int id);

}  // namespace rt
