/*
 * Reads an automation script one line at a time and turns each line into a ScriptCommand.
 * ScriptSource::next loops over readLine and parseScriptLine until it has a command, the input
 * ends or something fails. wait-log and wait-idle have parsers of their own, and the other
 * commands are checked against a table of argument forms. The first failure is kept in error_ and
 * stops all further reading, while where() supplies the position for the message.
 */
#include "backend/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "runtime/Event.h"
#include "runtime/NumberText.h"

namespace backend {

namespace {

// The carriage return counts as blank, so lines ending in CR LF parse like those ending in LF.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Reads one word at `pos` (skipping blanks first); false with `error` set on a broken quote.
bool readWord(std::string_view s, std::size_t& pos, std::string& word, bool& quoted, std::string& error) {
    while (pos < s.size() && isBlank(s[pos])) ++pos;
    // The caller passes the same string for word after word, so the previous one has to go first.
    word.clear();
    // Only a quote at the start of a word opens a quoted one; in a"b it is an ordinary character.
    quoted = pos < s.size() && s[pos] == '"';
    if (!quoted) {
        while (pos < s.size() && !isBlank(s[pos])) word += s[pos++];
        return true;
    }
    ++pos;
    while (pos < s.size()) {
        char c = s[pos++];
        if (c == '"') {
            // A closing quote must end the word: "a"b is an error, not the word ab.
            if (pos < s.size() && !isBlank(s[pos])) {
                error = "unexpected text after a closing quote";
                return false;
            }
            return true;
        }
        // A backslash escapes only a quote or another backslash. Before any other character it
        // stays, so "C:\dir" keeps its backslash.
        if (c == '\\' && pos < s.size() && (s[pos] == '"' || s[pos] == '\\')) c = s[pos++];
        word += c;
    }
    error = "missing closing quote";
    return false;
}

bool splitWords(std::string_view s, std::vector<std::string>& words, std::string& error) {
    std::size_t pos = 0;
    std::string word;
    bool quoted = false;
    while (true) {
        while (pos < s.size() && isBlank(s[pos])) ++pos;
        // Tested after skipping blanks, so trailing blanks add no empty word, while a quoted ""
        // still counts as one.
        if (pos >= s.size()) return true;
        if (!readWord(s, pos, word, quoted, error)) return false;
        words.push_back(word);
    }
}

bool parseNumber(const std::string& text, double& out) {
    const std::optional<double> v = rt::parseNumber(text);
    if (v) out = *v;
    return v.has_value();
}

bool parseCount(const std::string& text, std::uint64_t& out) {
    // Requiring a digit first refuses signs and empty text; the end check below refuses "5x".
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string arguments(std::size_t n) { return n == 1 ? "1 argument" : std::to_string(n) + " arguments"; }

// A failed line has a reason and no command; a blank or comment line has neither.
ScriptLine bad(std::string why) { return ScriptLine{std::nullopt, std::move(why)}; }

// Works on the raw rest of the line, not on split words, so unquoted text keeps its inner spacing
// and may contain quotes.
ScriptLine parseWaitLog(std::string_view rest) {
    ScriptCommand cmd;
    cmd.op = ScriptOp::WaitLog;
    cmd.ticks = DEFAULT_WAIT_LOG_TICKS;
    rest = trim(rest);
    std::string countWord;
    if (!rest.empty() && rest.front() == '"') {
        std::size_t pos = 0;
        bool quoted = false;
        std::string error;
        if (!readWord(rest, pos, cmd.text, quoted, error)) return bad("wait-log: " + error);
        std::vector<std::string> tail;
        if (!splitWords(rest.substr(pos), tail, error)) return bad("wait-log: " + error);
        if (tail.size() > 1) return bad("wait-log: expected TEXT [MAX_TICKS]");
        if (tail.size() == 1) countWord = tail[0];
    } else {
        // The last word is MAX_TICKS when it is a whole number and some text stands before it.
        auto space = rest.find_last_of(" \t");
        // "wait-log score 50" waits up to 50 ticks for "score"; to look for "score 50" itself the
        // text must be quoted. In "wait-log 50" nothing stands before the number, so 50 is the
        // text.
        if (space != std::string_view::npos) {
            std::string last(rest.substr(space + 1));
            // All digits is a count, also one too large to hold: that is an error, not text.
            if (allDigits(last)) {
                countWord = last;
                rest = trim(rest.substr(0, space));
            }
        }
        cmd.text = rest;
    }
    // Catches both a bare wait-log and one with an empty quoted text.
    if (cmd.text.empty()) return bad("wait-log: expected TEXT [MAX_TICKS]");
    if (!countWord.empty() && !parseCount(countWord, cmd.ticks)) {
        return bad("wait-log: \"" + countWord +
                   (allDigits(countWord) ? "\" is too large for MAX_TICKS" : "\" is not a whole number"));
    }
    return ScriptLine{cmd, {}};
}

}  // namespace

ScriptLine parseScriptLine(std::string_view line) {
    line = trim(line);
    if (line.empty() || line.front() == '#') return {};

    std::size_t firstEnd = 0;
    while (firstEnd < line.size() && !isBlank(line[firstEnd])) ++firstEnd;
    const std::string name(line.substr(0, firstEnd));
    // Must come before splitWords, whose quoting rules would reject some free text.
    if (name == "wait-log") return parseWaitLog(line.substr(firstEnd));

    std::vector<std::string> args;
    std::string error;
    if (!splitWords(line.substr(firstEnd), args, error)) return bad(name + ": " + error);
    if (name == "wait-idle") {
        ScriptCommand cmd;
        cmd.op = ScriptOp::WaitIdle;
        cmd.ticks = DEFAULT_WAIT_IDLE_TICKS;
        if (args.size() > 1) return bad("wait-idle: expected [MAX_TICKS], got " + arguments(args.size()));
        if (args.size() == 1 && !parseCount(args[0], cmd.ticks))
            return bad("wait-idle: \"" + args[0] +
                       (allDigits(args[0]) ? "\" is too large for MAX_TICKS" : "\" is not a whole number"));
        // It ticks at least once, so that input queued before it is handled.
        if (cmd.ticks == 0) return bad("wait-idle: MAX_TICKS must be at least 1");
        return ScriptLine{cmd, {}};
    }

    // The shape of a command's arguments, always in the order coordinates, count, word. Both the
    // expected total and the indexes used below follow from it.
    struct Form {
        const char* name;
        ScriptOp op;
        std::size_t numbers;  // leading coordinates
        bool count;           // a whole number after them
        bool word;            // one word argument
    };
    static const Form forms[] = {
        {"wait", ScriptOp::Wait, 0, true, false},
        {"click", ScriptOp::Click, 2, false, false},
        {"down", ScriptOp::Down, 2, false, false},
        {"up", ScriptOp::Up, 2, false, false},
        {"move", ScriptOp::Move, 2, false, false},
        {"drag", ScriptOp::Drag, 4, true, false},
        {"tap", ScriptOp::Tap, 0, false, true},
        {"key", ScriptOp::Key, 0, false, true},
        {"deactivate", ScriptOp::Deactivate, 0, false, false},
        {"activate", ScriptOp::Activate, 0, false, false},
        {"screenshot", ScriptOp::Screenshot, 0, false, true},
        {"dump", ScriptOp::Dump, 0, false, true},
        {"quit", ScriptOp::Quit, 0, false, false},
    };
    const Form* form = nullptr;
    for (const auto& f : forms) {
        if (name == f.name) form = &f;
    }
    if (!form) return bad("unknown command \"" + name + "\"");

    // For drag this is 4 + 1 = 5, for click 2 and for quit 0. Once it matches, the indexing of
    // `args` below stays in range.
    const std::size_t expected = form->numbers + (form->count ? 1 : 0) + (form->word ? 1 : 0);
    if (args.size() != expected)
        return bad(name + ": expected " + arguments(expected) + ", got " + std::to_string(args.size()));

    ScriptCommand cmd;
    cmd.op = form->op;
    // Lets one loop fill the fields in order: click sets x1 and y1, drag all four.
    double* coords[] = {&cmd.x1, &cmd.y1, &cmd.x2, &cmd.y2};
    for (std::size_t i = 0; i < form->numbers; ++i) {
        if (!parseNumber(args[i], *coords[i])) return bad(name + ": \"" + args[i] + "\" is not a number");
    }
    if (form->count) {
        // The count follows the coordinates: in "drag 10 20 30 40 5" it is args[4], the 5.
        const std::string& word = args[form->numbers];
        if (!parseCount(word, cmd.ticks)) return bad(name + ": \"" + word + "\" is not a whole number");
        // Zero is refused for drag only; "wait 0" is accepted.
        if (cmd.op == ScriptOp::Drag && cmd.ticks == 0) return bad("drag: TICKS must be at least 1");
    }
    if (form->word) {
        cmd.text = args.back();
        // Reachable by writing "" as the argument.
        if (cmd.text.empty()) return bad(name + ": empty argument");
    }
    if (cmd.op == ScriptOp::Tap) {
        // Every step of the path names an instance.
        if (cmd.text.front() == '.' || cmd.text.back() == '.' || cmd.text.find("..") != std::string::npos)
            return bad("tap: \"" + cmd.text + "\" is not a path of instance names");
    }
    if (cmd.op == ScriptOp::Key) {
        if (cmd.text == "back")
            cmd.key = rt::Keys::BACK;
        else if (cmd.text == "menu")
            cmd.key = rt::Keys::MENU;
        else if (cmd.text == "search")
            cmd.key = rt::Keys::SEARCH;
        else if (cmd.text == "other")
            cmd.key = OTHER_KEY;
        else
            return bad("key: expected back, menu, search or other, got \"" + cmd.text + "\"");
    }
    return ScriptLine{cmd, {}};
}

bool ScriptSource::readLine(std::string& text) {
    text.clear();
    // getline stores at most size - 1 bytes and fails when the line goes on past them.
    text.resize(MAX_SCRIPT_LINE_BYTES + 1);
    in_.getline(text.data(), static_cast<std::streamsize>(text.size()));
    const auto got = static_cast<std::size_t>(in_.gcount());
    // The line number moves on first, so the message names the line that could not be read.
    if (in_.bad()) {
        ++line_;
        error_ = "cannot read the script";
        return false;
    }
    // The normal end, which leaves error_ empty. A blank line does not stop here, because its line
    // break counts as one byte; nor does a last line without a break.
    if (got == 0 && in_.eof()) return false;
    ++line_;
    // Without eof, a failed getline filled the buffer before the line ended.
    if (in_.fail() && !in_.eof()) {
        error_ = "line longer than " + std::to_string(MAX_SCRIPT_LINE_BYTES) + " bytes";
        return false;
    }
    // Adds up over the whole script, line breaks included, so the limit also holds for input whose
    // size is not known beforehand.
    bytes_ += got;
    if (bytes_ > maxBytes_) {
        // A limit that is a whole number of MiB is shown that way: 4194304 gives "4 MiB". Others
        // are shown in bytes.
        error_ = "script larger than " + (maxBytes_ % (1u << 20) == 0 ? std::to_string(maxBytes_ >> 20) + " MiB"
                                                                      : std::to_string(maxBytes_) + " bytes");
        return false;
    }
    // gcount counts the line break too, when there was one.
    text.resize(in_.eof() ? got : got - 1);
    // The copy receives the line before next() removes a byte-order mark, and it ends every line
    // with a break, even a last one that had none.
    if (copy_) {
        copy_->append(text);
        copy_->push_back('\n');
    }
    return true;
}

std::optional<ScriptCommand> ScriptSource::next() {
    std::string text;
    // With an error recorded nothing more is read, so later calls keep returning nothing. The
    // caller needs error_ to tell this from the end of the script.
    while (error_.empty() && readLine(text)) {
        // Editors on some systems start a file with a byte-order mark.
        if (line_ == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        ScriptLine parsed = parseScriptLine(text);
        if (!parsed.ok()) {
            error_ = parsed.error;
            return std::nullopt;
        }
        // Blank and comment lines carry no command, so the loop goes on to the next line.
        if (parsed.command) return parsed.command;
    }
    return std::nullopt;
}

// Refers to the line read last, giving for example "name:12: ", so it fits a command only until
// next() is called again.
std::string ScriptSource::where() const { return name_ + ":" + std::to_string(line_) + ": "; }

}  // namespace backend
