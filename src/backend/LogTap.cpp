#include "backend/LogTap.h"

#include <iostream>

#include "runtime/Log.h"

namespace backend {

LogTap::~LogTap() {
    if (sink_) rt::removeLogSink(sink_);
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
    if (echo_) {
        std::cout << line << '\n';
        std::cout.flush();
    }
    if (file_) {
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    }
    if (keep_) lines_.emplace_back(line);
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
