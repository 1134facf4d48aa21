/*
 * Checks the script language from single lines up to whole streams. A line yields one of three
 * results: a command, nothing for blanks and comments, or an error without a command. ScriptSource
 * is then driven over string streams to check line numbers, size caps, the copy it keeps and how
 * it stops. Callers loop on next() until it yields nothing, then look at error() to tell a
 * finished script from a broken one.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "backend/Script.h"
#include "runtime/Event.h"

using backend::parseScriptLine;
using backend::ScriptOp;

namespace {

// One accepted line and the command it must give. Fields that the command does not use are listed
// as zero or empty and are compared as well, so a stray value fails the test.
struct Good {
    const char* line;
    ScriptOp op;
    double x1, y1, x2, y2;
    // A duration for wait and drag, but the longest time to wait for wait-log and wait-idle, where
    // 3000 is expected if the line gives none.
    std::uint64_t ticks;
    const char* text;
};

TEST(ScriptParser, ReadsEveryCommand) {
    // The wait-log rows fix how a trailing number is read. After other words it is the limit:
    // "demo: button clicked 90" gives 90 ticks. Alone it is the text, so "wait-log 42" looks for
    // "42" for 3000 ticks. Inside quotes it stays text, as in "level 3".
    const Good cases[] = {
        {"wait 30", ScriptOp::Wait, 0, 0, 0, 0, 30, ""},
        {"wait 0", ScriptOp::Wait, 0, 0, 0, 0, 0, ""},
        {"  click   640 600  ", ScriptOp::Click, 640, 600, 0, 0, 0, ""},
        {"click 12.5 -3", ScriptOp::Click, 12.5, -3, 0, 0, 0, ""},
        {"down 1 2", ScriptOp::Down, 1, 2, 0, 0, 0, ""},
        {"up 3 4\r", ScriptOp::Up, 3, 4, 0, 0, 0, ""},
        {"move 5 6", ScriptOp::Move, 5, 6, 0, 0, 0, ""},
        {"drag 10 20 300 400 15", ScriptOp::Drag, 10, 20, 300, 400, 15, ""},
        {"tap demoButton", ScriptOp::Tap, 0, 0, 0, 0, 0, "demoButton"},
        {"tap menu.playBtn", ScriptOp::Tap, 0, 0, 0, 0, 0, "menu.playBtn"},
        {"key back", ScriptOp::Key, 0, 0, 0, 0, 0, "back"},
        {"deactivate", ScriptOp::Deactivate, 0, 0, 0, 0, 0, ""},
        {"activate", ScriptOp::Activate, 0, 0, 0, 0, 0, ""},
        {"screenshot out.png", ScriptOp::Screenshot, 0, 0, 0, 0, 0, "out.png"},
        {"screenshot \"my shots/a.png\"", ScriptOp::Screenshot, 0, 0, 0, 0, 0, "my shots/a.png"},
        {"dump -", ScriptOp::Dump, 0, 0, 0, 0, 0, "-"},
        {"dump tree.txt", ScriptOp::Dump, 0, 0, 0, 0, 0, "tree.txt"},
        {"wait-log demo: button clicked", ScriptOp::WaitLog, 0, 0, 0, 0, 3000, "demo: button clicked"},
        {"wait-log demo: button clicked 90", ScriptOp::WaitLog, 0, 0, 0, 0, 90, "demo: button clicked"},
        {"wait-log [SAVE]:", ScriptOp::WaitLog, 0, 0, 0, 0, 3000, "[SAVE]:"},
        {"wait-log 42", ScriptOp::WaitLog, 0, 0, 0, 0, 3000, "42"},
        {"wait-log \"level 3\"", ScriptOp::WaitLog, 0, 0, 0, 0, 3000, "level 3"},
        {"wait-log \"say \\\"hi\\\"\" 7", ScriptOp::WaitLog, 0, 0, 0, 0, 7, "say \"hi\""},
        {"wait-idle", ScriptOp::WaitIdle, 0, 0, 0, 0, 3000, ""},
        {"wait-idle 40", ScriptOp::WaitIdle, 0, 0, 0, 0, 40, ""},
        {"quit", ScriptOp::Quit, 0, 0, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto parsed = parseScriptLine(c.line);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        // Checked apart from ok(), since a blank line is also ok but has no command to
        // dereference.
        ASSERT_TRUE(parsed.command.has_value());
        const auto& cmd = *parsed.command;
        EXPECT_EQ(cmd.op, c.op);
        EXPECT_DOUBLE_EQ(cmd.x1, c.x1);
        EXPECT_DOUBLE_EQ(cmd.y1, c.y1);
        EXPECT_DOUBLE_EQ(cmd.x2, c.x2);
        EXPECT_DOUBLE_EQ(cmd.y2, c.y2);
        EXPECT_EQ(cmd.ticks, c.ticks);
        EXPECT_EQ(cmd.text, c.text);
    }
}

TEST(ScriptParser, KeysMapToDeviceCodes) {
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"key back", rt::Keys::BACK},
        {"key menu", rt::Keys::MENU},
        {"key search", rt::Keys::SEARCH},
        {"key other", backend::OTHER_KEY},
    };
    for (const auto& [line, code] : cases) {
        auto parsed = parseScriptLine(line);
        ASSERT_TRUE(parsed.command) << line;
        EXPECT_EQ(parsed.command->key, code) << line;
    }
    // If the two codes were equal, "key other" could not stand for a key different from back.
    EXPECT_NE(backend::OTHER_KEY, rt::Keys::BACK);
}

TEST(ScriptParser, BlankLinesAndCommentsAreNoCommands) {
    // The lone "\r" is what remains of an empty line from a file with CRLF breaks.
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented comment", "\r"}) {
        auto parsed = parseScriptLine(line);
        EXPECT_TRUE(parsed.ok()) << line;
        EXPECT_FALSE(parsed.command.has_value()) << line;
    }
}

TEST(ScriptParser, RejectsLinesThatCannotBeRead) {
    // Pairs of a line and a piece of its message. "nan" and "inf" are refused although common
    // number parsers accept them. 18446744073709551616 is 2^64, one more than 64 bits hold; for
    // MAX_TICKS the message must say too large, and an oversized number after wait-log must not
    // slip back into the text. Command words are case-sensitive, hence "Wait".
    const std::pair<const char*, const char*> cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"Wait 3", "unknown command"},
        {"wait", "wait: expected 1 argument, got 0"},
        {"wait 1 2", "expected 1 argument, got 2"},
        {"wait -1", "is not a whole number"},
        {"wait 1.5", "is not a whole number"},
        {"wait +4", "is not a whole number"},
        {"wait 99999999999999999999999", "is not a whole number"},
        {"click 10", "click: expected 2 arguments, got 1"},
        {"click ten 20", "\"ten\" is not a number"},
        {"click 10 20px", "\"20px\" is not a number"},
        {"click nan 3", "is not a number"},
        {"move inf 3", "is not a number"},
        {"drag 1 2 3 4", "expected 5 arguments"},
        {"drag 1 2 3 4 0", "at least 1"},
        {"drag 1 2 3 4 x", "is not a whole number"},
        {"tap", "expected 1 argument"},
        {"tap a b", "expected 1 argument"},
        {"tap a..b", "not a path"},
        {"tap .a", "not a path"},
        {"tap a.", "not a path"},
        {"key home", "expected back, menu, search or other"},
        {"key", "expected 1 argument"},
        {"quit now", "expected 0 arguments, got 1"},
        {"activate 1", "expected 0 arguments"},
        {"screenshot", "expected 1 argument"},
        {"screenshot \"open.png", "missing closing quote"},
        {"screenshot \"\"", "empty argument"},
        {"dump a b", "expected 1 argument"},
        {"wait-log", "expected TEXT"},
        {"wait-log \"\" 5", "expected TEXT"},
        {"wait-log \"x\" 5 6", "expected TEXT [MAX_TICKS]"},
        {"wait-log \"x\" many", "is not a whole number"},
        {"wait-log seen 99999999999999999999", "\"99999999999999999999\" is too large for MAX_TICKS"},
        {"wait-log \"seen\" 18446744073709551616", "is too large for MAX_TICKS"},
        {"wait-idle 0", "MAX_TICKS must be at least 1"},
        {"wait-idle 1 2", "expected [MAX_TICKS], got 2 arguments"},
        {"wait-idle soon", "\"soon\" is not a whole number"},
        {"wait-idle 18446744073709551616", "is too large"},
    };
    for (const auto& [line, why] : cases) {
        auto parsed = parseScriptLine(line);
        EXPECT_FALSE(parsed.ok()) << line;
        // A refused line must not leave a half-read command that a caller could run.
        EXPECT_FALSE(parsed.command.has_value()) << line;
        EXPECT_NE(parsed.error.find(why), std::string::npos) << line << " -> " << parsed.error;
    }
}

TEST(ScriptSource, CountsLinesAndStopsAtTheFirstBadOne) {
    std::istringstream in("\xEF\xBB\xBF# setup\r\nwait 2\r\n\nclick 1 2\nclick x y\nquit\n");
    backend::ScriptSource source(in, "s.txt");
    auto a = source.next();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->op, ScriptOp::Wait);
    EXPECT_EQ(source.lineNumber(), 2);
    auto b = source.next();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->op, ScriptOp::Click);
    EXPECT_EQ(source.lineNumber(), 4);
    EXPECT_FALSE(source.next());
    EXPECT_EQ(source.where(), "s.txt:5: ");
    EXPECT_NE(source.error().find("not a number"), std::string::npos);
    EXPECT_FALSE(source.next()) << "a bad line ends the script";
}

TEST(ScriptSource, LongLinesAndLargeScriptsStopAtTheLineThatCrossesTheCap) {
    // A line of blanks exactly at the cap: it is accepted and gives no command, so the commands
    // counted come from the lines around it.
    const std::string longest(backend::MAX_SCRIPT_LINE_BYTES, ' ');
    struct Case {
        std::string name, text;
        std::uint64_t maxBytes;
        int commands;     // read before the stop
        int line;         // where it stops
        std::string why;  // empty: reads to the end
    };
    const Case cases[] = {
        {"LongestLine", "wait 1\n" + longest + "\nwait 2\n", backend::NO_SCRIPT_SIZE_LIMIT, 2, 3, ""},
        {"LongestLineWithoutBreak", "wait 1\n" + longest, backend::NO_SCRIPT_SIZE_LIMIT, 1, 2, ""},
        {"OneByteTooLong", "wait 1\n" + longest + " \nwait 2\n", backend::NO_SCRIPT_SIZE_LIMIT, 1, 2,
         "line longer than 65536 bytes"},
        {"NoBreakAtAll", std::string(1 << 20, '\0'), backend::NO_SCRIPT_SIZE_LIMIT, 0, 1,
         "line longer than 65536 bytes"},
        {"WithinTotal", "wait 1\nwait 2\n", 14, 2, 2, ""},
        {"PastTotal", "wait 1\nwait 2\nwait 3\n", 14, 2, 3, "script larger than 14 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.text);
        backend::ScriptSource source(in, "s.txt", c.maxBytes);
        std::string copy;
        // Must be set before the first next(), as the comparison below expects the copy to hold
        // the script from its first line.
        source.copyTo(&copy);
        int commands = 0;
        while (source.next()) ++commands;
        EXPECT_EQ(commands, c.commands);
        EXPECT_EQ(source.lineNumber(), c.line);
        if (c.why.empty()) {
            EXPECT_EQ(source.error(), "");
            // The copy ends each line with a break, so a script without a final one gains it. No
            // text in the table is empty, which back() needs.
            EXPECT_EQ(copy, c.text.back() == '\n' ? c.text : c.text + "\n");
        } else {
            EXPECT_NE(source.error().find(c.why), std::string::npos) << source.error();
        }
    }
}

// A stream that fails part-way, as one whose buffer cannot grow any more.
class FailingBuffer : public std::streambuf {
public:
    // The read pointers point into head_, and a short string keeps its characters inside the
    // object, so the buffer must stay where it was built while a stream uses it.
    explicit FailingBuffer(std::string head) : head_(std::move(head)) {
        setg(head_.data(), head_.data(), head_.data() + head_.size());
    }

protected:
    // Called when the 11 characters of head_ are used up. The stream's input functions catch the
    // exception and set badbit, which is how a reader can tell this from the end of the input.
    int_type underflow() override { throw std::bad_alloc(); }

private:
    std::string head_;
};

TEST(ScriptSource, AFailingStreamIsAnErrorNotTheEnd) {
    // The second line breaks off at "wait". Parsed as it stands it would complain about a missing
    // argument, so the expected message shows that the read failure is noticed first.
    FailingBuffer buffer("wait 1\nwait");
    std::istream in(&buffer);
    backend::ScriptSource source(in, "<stdin>");
    EXPECT_TRUE(source.next());
    EXPECT_FALSE(source.next());
    EXPECT_EQ(source.where(), "<stdin>:2: ");
    EXPECT_EQ(source.error(), "cannot read the script");
}

}  // namespace
