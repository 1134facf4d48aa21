/*
 * Turns script commands into input events, dumps, screenshots and waits. A feed hands over one
 * parsed command per call: SourceFeed passes on what its ScriptSource reads, PolledFeed gathers
 * lines from a descriptor. ScriptRunner::advance() carries out instant commands at once and keeps
 * one that spans ticks in current_, with done_ counting its ticks. The backend's loop calls
 * advance() before a tick and ticked() after it, or interrupted() when no further tick will run. A
 * failure sets stopped_, and advance() then returns Stop.
 */
#include "backend/ScriptRunner.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "backend/Dump.h"
#include "backend/LogTap.h"
#include "backend/Options.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace backend {

// The source returns no command both at its end and on a bad line; only its error text tells the
// two apart.
ScriptFeed::Status SourceFeed::next(ScriptCommand& out) {
    if (auto cmd = source_.next()) {
        out = *cmd;
        return Status::Command;
    }
    return source_.error().empty() ? Status::End : Status::Error;
}

// Returns true with lines_ empty when no complete line has arrived yet; the partial one stays in
// buffer_ for a later call.
bool PolledFeed::fill() {
    char chunk[4096];
    while (lines_.empty() && !ended_) {
        pollfd p{fd_, POLLIN, 0};
        // A time-out of 0 makes poll return at once, and read is reached only after poll has
        // reported something.
        const int ready = ::poll(&p, 1, 0);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if (ready == 0) return true;
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) break;
        if (n == 0) {
            ended_ = true;
            // A last line without a line break still counts as a line.
            if (!buffer_.empty()) lines_.push_back(std::move(buffer_));
            buffer_.clear();
            return true;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
        // With "wait 5\ncli" in the buffer, "wait 5" is queued and "cli" stays until its rest
        // arrives.
        for (std::size_t at; (at = buffer_.find('\n')) != std::string::npos;) {
            lines_.push_back(buffer_.substr(0, at));
            buffer_.erase(0, at + 1);
        }
        if (buffer_.size() > MAX_SCRIPT_LINE_BYTES) {
            // The lines before it still run; the long one stops the script when its turn comes.
            lines_.push_back(std::string(MAX_SCRIPT_LINE_BYTES + 1, ' '));
            ended_ = true;
        }
    }
    // A failed poll or read leaves the loop with no line queued and ended_ unset. The count then
    // moves on so that where() names the line that could not be read: 5 after four good ones.
    if (!lines_.empty() || ended_) return true;
    ++line_;
    error_ = "cannot read the script";
    return false;
}

// Blank and comment lines are passed over within one call. An error is final: error_ stays set, so
// later calls return Error without reading.
ScriptFeed::Status PolledFeed::next(ScriptCommand& out) {
    while (error_.empty()) {
        if (lines_.empty()) {
            if (!fill()) break;
            if (lines_.empty()) return ended_ ? Status::End : Status::Pending;
        }
        std::string text = std::move(lines_.front());
        lines_.pop_front();
        ++line_;
        if (text.size() > MAX_SCRIPT_LINE_BYTES) {
            error_ = "line longer than " + std::to_string(MAX_SCRIPT_LINE_BYTES) + " bytes";
            break;
        }
        // A UTF-8 byte order mark would otherwise become part of the first word.
        if (line_ == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        ScriptLine parsed = parseScriptLine(text);
        if (!parsed.ok()) {
            error_ = parsed.error;
            break;
        }
        if (parsed.command) {
            out = *parsed.command;
            return Status::Command;
        }
    }
    return Status::Error;
}

// On failure `text` may already hold lines read before the error.
bool readScriptFile(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot read script " + path + ": it is a folder";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read script " + path;
        return false;
    }
    // The whole file is checked first, so a bad line stops the run before it starts; what passed
    // is kept (at most the size cap), as a pipe cannot be read twice.
    ScriptSource source(file, path, MAX_SCRIPT_FILE_BYTES);
    source.copyTo(&text);
    while (source.next()) {}
    if (source.error().empty()) return true;
    error = source.where() + source.error();
    return false;
}

namespace {

constexpr const char* IDLE_TIMEOUT = "wait-idle: requests or pictures still pending";

// These are the commands step() handles; one missing here would go to instant() and do nothing.
bool takesTicks(ScriptOp op) {
    return op == ScriptOp::Wait || op == ScriptOp::Drag || op == ScriptOp::WaitLog || op == ScriptOp::WaitIdle;
}

}  // namespace

ScriptRunner::Next ScriptRunner::advance() {
    while (!stopped_) {
        if (current_) {
            if (step(*current_)) return Next::Tick;
            current_.reset();
            done_ = 0;
            continue;
        }
        if (ended_) return Next::Ended;
        // Asked before the feed is read, so a blocking feed is not waited on once the game has
        // exited.
        if (host_.runtime().exitRequested()) {
            stopped_ = true;
            break;
        }
        ScriptCommand cmd;
        switch (feed_.next(cmd)) {
        case ScriptFeed::Status::Pending: return Next::Pending;
        case ScriptFeed::Status::End: ended_ = true; return Next::Ended;
        case ScriptFeed::Status::Error: fail(EXIT_BAD_INPUT, feed_.where() + feed_.error()); continue;
        case ScriptFeed::Status::Command: break;
        }
        // Kept because a time-out is reported ticks after its command was read.
        where_ = feed_.where();
        if (cmd.op == ScriptOp::Quit)
            stopped_ = true;
        else if (takesTicks(cmd.op))
            current_ = std::move(cmd);
        else
            instant(cmd);
    }
    return Next::Stop;
}

void ScriptRunner::ticked() {
    if (current_) ++done_;
}

void ScriptRunner::interrupted() {
    // Reaching --ticks or the game's exit while waiting is a time-out too: the wait was never met.
    if (!current_ || stopped_) return;
    if (current_->op == ScriptOp::WaitLog) timeOut("wait-log \"" + current_->text + "\": not seen");
    if (current_->op == ScriptOp::WaitIdle) timeOut(IDLE_TIMEOUT);
    // A plain wait or a drag cut short stops the script without a failure code.
    stopped_ = true;
}

void ScriptRunner::timeOut(const std::string& what) {
    fail(EXIT_WAIT_TIMEOUT, where_ + what + " within " + std::to_string(done_) + " ticks");
}

// done_ is the number of ticks already run for this command: "wait 3" asks for a tick at 0, 1 and
// 2, and is over at 3.
bool ScriptRunner::step(const ScriptCommand& cmd) {
    rt::Runtime& rt = host_.runtime();
    switch (cmd.op) {
    case ScriptOp::Wait: return done_ < cmd.ticks;
    case ScriptOp::Drag: {
        // The press and the first step share a tick, the last step and the release too: the
        // drag takes exactly TICKS ticks.
        if (done_ == cmd.ticks) return false;
        if (done_ == 0) rt.queuePointerDown(cmd.x1, cmd.y1);
        const std::uint64_t i = done_ + 1;
        // From x 100 to 200 in 4 ticks, the moves go to 125, 150, 175 and 200.
        const double f = static_cast<double>(i) / static_cast<double>(cmd.ticks);
        const double x = cmd.x1 + (cmd.x2 - cmd.x1) * f, y = cmd.y1 + (cmd.y2 - cmd.y1) * f;
        rt.queuePointerMove(x, y);
        if (i == cmd.ticks) rt.queuePointerUp(x, y);
        return true;
    }
    case ScriptOp::WaitLog:
        // Looked for before the limit is tested, so a line logged during the last allowed tick
        // still counts.
        if (host_.log().takeLineContaining(cmd.text)) return false;
        if (done_ == cmd.ticks) {
            timeOut("wait-log \"" + cmd.text + "\": not seen");
            return false;
        }
        return true;
    case ScriptOp::WaitIdle:
        // At least one tick, so that input queued before it is handled and the requests it
        // starts are seen.
        if (done_ > 0 && host_.networkIdle()) return false;
        if (done_ == cmd.ticks) {
            timeOut(IDLE_TIMEOUT);
            return false;
        }
        return true;
    default: return false;
    }
}

// No tick runs between successive instant commands, so their events are queued ahead of the same
// tick.
void ScriptRunner::instant(const ScriptCommand& cmd) {
    rt::Runtime& rt = host_.runtime();
    switch (cmd.op) {
    case ScriptOp::Click:
        rt.queuePointerDown(cmd.x1, cmd.y1);
        rt.queuePointerUp(cmd.x1, cmd.y1);
        break;
    case ScriptOp::Down: rt.queuePointerDown(cmd.x1, cmd.y1); break;
    case ScriptOp::Up: rt.queuePointerUp(cmd.x1, cmd.y1); break;
    case ScriptOp::Move: rt.queuePointerMove(cmd.x1, cmd.y1); break;
    case ScriptOp::Tap: {
        // The stage is searched as it stands now, before a tick has handled input queued just
        // ahead of this command.
        auto target = findByPath(rt.stage(), cmd.text);
        if (!target) {
            fail(EXIT_BAD_INPUT, where_ + "tap " + cmd.text + ": no visible object matches");
            break;
        }
        const rt::Rect b = target->getBounds(nullptr);
        // The tap lands in the middle: bounds at 10,20 sized 100 by 40 give 60,40. Empty bounds
        // have no middle, so the object's own origin is used.
        rt::Point at = b.empty() ? target->localToGlobal({0, 0}) : rt::Point{b.x + b.width / 2, b.y + b.height / 2};
        rt.queuePointerDown(at.x, at.y);
        rt.queuePointerUp(at.x, at.y);
        break;
    }
    case ScriptOp::Key:
        rt.queueKeyDown(cmd.key);
        rt.queueKeyUp(cmd.key);
        break;
    case ScriptOp::Deactivate: rt.queueDeactivate(); break;
    case ScriptOp::Activate: rt.queueActivate(); break;
    case ScriptOp::Screenshot:
        if (!host_.writeScreenshot(cmd.text)) fail(EXIT_WRITE_FAILED, where_ + "cannot write screenshot " + cmd.text);
        break;
    case ScriptOp::Dump: dump(cmd.text); break;
    default: break;
    }
}

void ScriptRunner::dump(const std::string& target) {
    const rt::Stage& stage = host_.runtime().stage();
    if (target == "-") {
        dumpTree(stage, std::cout);
        // A line with a lone dot tells a reader of standard output where the dump ends; the flush
        // hands it over without waiting for more output.
        std::cout << ".\n";
        std::cout.flush();
        return;
    }
    std::ofstream out(target, std::ios::out | std::ios::trunc);
    if (out) dumpTree(stage, out);
    // Buffered output may fail only when flushed, so the flush is checked as well as the opening.
    if (!out || !out.flush()) fail(EXIT_WRITE_FAILED, where_ + "cannot write dump " + target);
}

// Standard output is flushed first so that earlier output comes before the message when both go to
// the same place.
void ScriptRunner::fail(int code, const std::string& message) {
    std::cout.flush();
    std::cerr << message << std::endl;
    exitCode_ = code;
    stopped_ = true;
}

}  // namespace backend
