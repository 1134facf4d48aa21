// Reads arbitrary bytes as an automation script, as --script does: every command read is one
// the backend can run, the copy kept for the run is the text read, and each line alone parses
// to a command, nothing, or a reason.
// fuzz-max-len: 262144
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "backend/Script.h"
#include "runtime/Event.h"

namespace {

void checkCommand(const backend::ScriptCommand& cmd) {
    using backend::ScriptOp;
    for (double v : {cmd.x1, cmd.y1, cmd.x2, cmd.y2})
        if (!std::isfinite(v)) std::abort();
    switch (cmd.op) {
    case ScriptOp::Drag:
        if (cmd.ticks == 0) std::abort();
        break;
    case ScriptOp::Tap:
        if (cmd.text.empty() || cmd.text.front() == '.' || cmd.text.back() == '.' ||
            cmd.text.find("..") != std::string::npos)
            std::abort();
        break;
    case ScriptOp::Key:
        if (cmd.key != rt::Keys::BACK && cmd.key != rt::Keys::MENU && cmd.key != rt::Keys::SEARCH &&
            cmd.key != backend::OTHER_KEY)
            std::abort();
        break;
    case ScriptOp::Screenshot:
    case ScriptOp::Dump:
    case ScriptOp::WaitLog:
        if (cmd.text.empty()) std::abort();
        break;
    default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::istringstream in(text);
    backend::ScriptSource source(in, "fuzz.txt", backend::MAX_SCRIPT_FILE_BYTES);
    std::string copy;
    source.copyTo(&copy);
    int lastLine = 0;
    while (auto cmd = source.next()) {
        checkCommand(*cmd);
        if (source.lineNumber() <= lastLine) std::abort();
        lastLine = source.lineNumber();
    }
    if (source.error().empty()) {
        // The run reads this copy instead of the file: it must be the whole text.
        const std::string whole = text.empty() || text.back() == '\n' ? text : text + "\n";
        if (copy != whole) std::abort();
    }

    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const backend::ScriptLine parsed = backend::parseScriptLine(line);
        if (parsed.ok() == false && parsed.command) std::abort();
        if (parsed.command) checkCommand(*parsed.command);
    }
    return 0;
}
