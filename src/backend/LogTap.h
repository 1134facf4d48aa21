#pragma once
// Where the log goes: stdout and, when asked, a file; plus the lines a script may wait for.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

// Sends every log line to stdout and to the log file (flushed per line so that a killed run
// keeps its log); keeps the lines a script has not yet waited for.
class LogTap {
public:
    // A line is written up to this many bytes; the rest is told as its size.
    static constexpr std::size_t MAX_LINE_BYTES = 4096;
    // The same line this many times in a row is written; further copies are only counted.
    static constexpr int REPEATS_WRITTEN = 10;

    LogTap() = default;
    ~LogTap();
    LogTap(const LogTap&) = delete;
    LogTap& operator=(const LogTap&) = delete;

    // Starts listening. False when the file cannot be opened for writing (it is replaced).
    bool open(const std::string& logFile, bool echoToStdout, bool keepLines);
    // The first kept line containing text; it and every line before it are dropped, so the next
    // wait only sees what came after.
    bool takeLineContaining(const std::string& text);

private:
    void write(std::string_view line);
    void emit(std::string_view line);
    void tellRepeats();
    int sink_ = 0;
    bool echo_ = true;
    bool keep_ = false;
    std::FILE* file_ = nullptr;  // close-on-exec: no child inherits the log
    std::vector<std::string> lines_;
    std::string last_;  // the last line written, as written
    long repeats_ = 0;  // copies of it in a row since
};

}  // namespace backend
