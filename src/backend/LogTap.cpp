#include "backend/LogTap.h"

#include <iostream>

#include "runtime/Log.h"

namespace backend {

LogTap::~LogTap() {
    if (sink_) rt::removeLogSink(sink_);
    tellRepeats();
    if (file_) std::fclose(file_);
}

bool LogTap::open(const std::string& logFile, bool echoToStdout, bool keepLines) {
    echo_ = echoToStdout;
    keep_ = keepLines;
    if (!logFile.empty()) {
        if (file_) std::fclose(file_);
        // "e" opens it close-on-exec.
        file_ = std::fopen(logFile.c_str(), "we");
        if (!file_) return false;
    }
    if (!sink_) sink_ = rt::addLogSink([this](std::string_view line) { write(line); });
    return true;
}

void LogTap::write(std::string_view line) {
    if (keep_) lines_.emplace_back(line);
    // A flood (the same line every frame, a huge statement) must not fill the disk.
    std::string shown;
    if (line.size() > MAX_LINE_BYTES) {
        std::size_t end = MAX_LINE_BYTES;
        while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
        shown = std::string(line.substr(0, end)) + " ... (" + std::to_string(line.size()) + " bytes)";
        line = shown;
    }
    if (line == last_) {
        if (++repeats_ < REPEATS_WRITTEN) emit(line);
        // A flood that never ends still tells its size now and then.
        else if (repeats_ % 100000 == 0) tellRepeats();
        return;
    }
    tellRepeats();
    last_ = line;
    repeats_ = 0;
    emit(line);
}

void LogTap::tellRepeats() {
    if (repeats_ < REPEATS_WRITTEN) return;
    const long counted = repeats_ - (REPEATS_WRITTEN - 1);
    repeats_ = REPEATS_WRITTEN - 1;
    emit("(the line above " + std::to_string(counted) + " more times)");
}

void LogTap::emit(std::string_view line) {
    if (echo_) {
        std::cout << line << '\n';
        std::cout.flush();
    }
    if (file_) {
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    }
}

bool LogTap::takeLineContaining(const std::string& text) {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].find(text) != std::string::npos) {
            lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return true;
        }
    }
    // Lines that did not match cannot match later waits either (those only look after a
    // later match): drop them so a long run does not pile them up.
    lines_.clear();
    return false;
}

}  // namespace backend
