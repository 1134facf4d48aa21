#pragma once
// Automation scripts: one command a line, read from a file or, line by line, from a stream.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

enum class ScriptOp {
    Wait,
    Click,
    Down,
    Up,
    Move,
    Drag,
    Tap,
    Key,
    Deactivate,
    Activate,
    Screenshot,
    Dump,
    WaitLog,
    WaitIdle,
    Quit
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::Quit;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // stage coordinates (drag: from 1 to 2)
    std::uint64_t ticks = 0;                // wait N, drag TICKS, wait-log and wait-idle MAX_TICKS
    std::uint32_t key = 0;                  // key code
    std::string text;                       // tap path, file name ("-": stdout), wait-log text
};

// One line read: a command, nothing (blank or comment), or why it cannot be read.
struct ScriptLine {
    std::optional<ScriptCommand> command;
    std::string error;  // non-empty: the line is bad
    [[nodiscard]] bool ok() const { return error.empty(); }
};

constexpr std::uint64_t DEFAULT_WAIT_LOG_TICKS = 3000;
constexpr std::uint64_t DEFAULT_WAIT_IDLE_TICKS = 3000;
// Key code sent by "key other": an ordinary key that is none of the device keys.
constexpr std::uint32_t OTHER_KEY = 'A';

// Words are split on blanks; a word may be "double quoted" with \" and \\ inside. wait-log takes
// the rest of the line as its text, with an optional trailing whole number as MAX_TICKS (quote
// the text when it ends in a number itself).
[[nodiscard]] ScriptLine parseScriptLine(std::string_view line);

// A script is small: a longer line or a larger file is refused, never read whole.
constexpr std::size_t MAX_SCRIPT_LINE_BYTES = 64u << 10;
constexpr std::uint64_t MAX_SCRIPT_FILE_BYTES = 16u << 20;
constexpr std::uint64_t NO_SCRIPT_SIZE_LIMIT = UINT64_MAX;

// Reads a script one line at a time; `name` is used in messages ("file:line: what"). A line
// longer than MAX_SCRIPT_LINE_BYTES, more than maxBytes in all, or a failing stream stops it
// with an error, as a bad line does.
class ScriptSource {
public:
    ScriptSource(std::istream& in, std::string name, std::uint64_t maxBytes = NO_SCRIPT_SIZE_LIMIT)
        : in_(in), name_(std::move(name)), maxBytes_(maxBytes) {}
    // Every line read is also appended here, each ending in a line break.
    void copyTo(std::string* text) { copy_ = text; }
    // The next command; nothing at the end. A bad line sets error() and returns nothing.
    std::optional<ScriptCommand> next();
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] int lineNumber() const { return line_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    // "name:line: " for the line read last.
    [[nodiscard]] std::string where() const;

private:
    // The next line without its break; false at the end or on an error.
    bool readLine(std::string& text);

    std::istream& in_;
    std::string name_;
    std::uint64_t maxBytes_;
    std::uint64_t bytes_ = 0;
    std::string* copy_ = nullptr;
    std::string error_;
    int line_ = 0;
};

}  // namespace backend
