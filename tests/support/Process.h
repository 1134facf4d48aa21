#pragma once
// Runs the built program for end-to-end tests: once to the end, or driven through pipes.
#include <string>
#include <vector>

namespace testproc {

// A fresh empty folder under the system's temporary folder, removed with its contents when the
// object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the program with args; `input` is its whole standard input.
Outcome run(const std::vector<std::string>& args, const std::string& input = "");
// Runs the program with standard input opened from a path (which may be no regular file).
Outcome runWithInputFrom(const std::vector<std::string>& args, const std::string& inputPath);

// A running program whose stdin and stdout are pipes held by the test.
class Driven {
public:
    explicit Driven(const std::vector<std::string>& args);
    ~Driven();
    Driven(const Driven&) = delete;
    Driven& operator=(const Driven&) = delete;

    void send(const std::string& text);
    // Appends the lines up to (not including) a line "."; false when the output ended first or
    // stayed silent for `guardSeconds`, so a broken program cannot hang the test.
    bool readUntilDot(std::vector<std::string>& lines, int guardSeconds = 120);
    // Closes stdin and waits for the exit code; stderr so far in `err`.
    int finish(std::string* err = nullptr);

private:
    bool readLine(std::string& line, int guardSeconds);
    int pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    TempDir dir_;
    std::string buffer_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);

// The lines of a text, without their line ends.
std::vector<std::string> lines(const std::string& text);
// How many of the lines equal `line`.
long count(const std::vector<std::string>& lines, const std::string& line);

}  // namespace testproc
