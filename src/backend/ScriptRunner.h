#pragma once
// Runs an automation script one tick at a time, for either backend: the backend owns the loop
// and the clock, the runner says before each tick what the script does.
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "backend/Script.h"

namespace rt {
class Runtime;
}

namespace backend {

class LogTap;

// Where the commands come from.
class ScriptFeed {
public:
    enum class Status { Command, Pending, End, Error };
    virtual ~ScriptFeed() = default;
    // The next command; Pending when none has arrived yet (only a feed that does not block).
    virtual Status next(ScriptCommand& out) = 0;
    // Why the feed stopped, after Error.
    [[nodiscard]] virtual std::string error() const = 0;
    // "name:line: " of the command read last.
    [[nodiscard]] virtual std::string where() const = 0;
};

// A ScriptSource, read as it blocks.
class SourceFeed : public ScriptFeed {
public:
    explicit SourceFeed(ScriptSource& source) : source_(source) {}
    Status next(ScriptCommand& out) override;
    [[nodiscard]] std::string error() const override { return source_.error(); }
    [[nodiscard]] std::string where() const override { return source_.where(); }

private:
    ScriptSource& source_;
};

// Lines from a file descriptor (standard input) as they arrive, without ever blocking: for a
// window, whose clock goes on while the script waits for its next line.
class PolledFeed : public ScriptFeed {
public:
    PolledFeed(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    Status next(ScriptCommand& out) override;
    [[nodiscard]] std::string error() const override { return error_; }
    [[nodiscard]] std::string where() const override { return name_ + ":" + std::to_string(line_) + ": "; }

private:
    // Reads what is there; false at the end or on an error.
    bool fill();
    int fd_;
    std::string name_;
    std::string buffer_;
    std::deque<std::string> lines_;
    bool ended_ = false;
    std::string error_;
    int line_ = 0;
};

// Reads and checks a whole script file (at most MAX_SCRIPT_FILE_BYTES) into `text`; false with
// the reason ("file:line: what" for a bad line) in `error`.
bool readScriptFile(const std::string& path, std::string& text, std::string& error);

// What a script acts on.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual rt::Runtime& runtime() = 0;
    virtual LogTap& log() = 0;
    // No request in flight and no picture waiting to decode.
    [[nodiscard]] virtual bool networkIdle() = 0;
    // The picture as shown; false when it cannot be written.
    virtual bool writeScreenshot(const std::string& path) = 0;
};

class ScriptRunner {
public:
    enum class Next {
        Tick,     // the script waits for the next tick
        Pending,  // no command has arrived yet: tick on or wait for input, as the clock allows
        Ended,    // the script is done
        Stop      // quit, the game's exit, or a failure (exitCode() says which)
    };

    ScriptRunner(ScriptHost& host, ScriptFeed& feed) : host_(host), feed_(feed) {}

    // Runs the commands that take no tick, up to one that needs the next tick. Call once before
    // each tick.
    Next advance();
    // Counts the tick that just ran against the command in progress.
    void ticked();
    // The run stopped (--ticks, the game's exit, the window closed) while the script waited: a
    // wait for a log line or for the network that was not met is a time-out.
    void interrupted();

    // 0, or the exit code of a failed command.
    [[nodiscard]] int exitCode() const { return exitCode_; }

private:
    // Starts or goes on with the current command; true when it needs a tick.
    bool step(const ScriptCommand& cmd);
    void instant(const ScriptCommand& cmd);
    void dump(const std::string& target);
    void timeOut(const std::string& what);
    void fail(int code, const std::string& message);

    ScriptHost& host_;
    ScriptFeed& feed_;
    std::optional<ScriptCommand> current_;
    std::uint64_t done_ = 0;  // ticks the current command has run
    std::string where_;       // "name:line: " of the command read last
    bool ended_ = false;
    bool stopped_ = false;
    int exitCode_ = 0;
};

}  // namespace backend
