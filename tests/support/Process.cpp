/*
 * Starts the program under test in a child process and gathers its exit code, standard output and
 * standard error. The one-shot path gives the child plain files for its output, so the parent can
 * wait first and read afterwards, however much was written. The driven path uses pipes for stdin
 * and stdout and a file for stderr, and cuts the incoming bytes into lines through a buffer kept
 * between calls. Both paths share the child-side exec and the wait that turns a status into one
 * number.
 */
#include "support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testproc {

namespace {

// The pointers borrow from args and program, so both must outlive the vector. The program's path
// fills slot 0, and the closing null is the end mark execv needs.
std::vector<char*> argv(const std::vector<std::string>& args, std::string& program) {
    program = PURRWICK_BINARY;
    std::vector<char*> v{program.data()};
    for (const auto& a : args) v.push_back(const_cast<char*>(a.c_str()));
    v.push_back(nullptr);
    return v;
}

// A normal exit gives its own code and a death by signal gives 128 plus the signal number, as
// shells do: SIGKILL (9) gives 137. The loop repeats a wait that a signal interrupted.
int waitExit(int pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {}
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Child side: stdin from inFd, stdout to outFd, stderr to errPath.
[[noreturn]] void exec(const std::vector<std::string>& args, int inFd, int outFd, const std::string& errPath) {
    int errFd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(inFd, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    // The final 0 leaves an LSAN_OPTIONS already set in the environment as it is.
    setenv("LSAN_OPTIONS", "suppressions=" PURRWICK_SOURCE_DIR "/tests/backend/lsan.supp", 0);
    std::string program;
    auto v = argv(args, program);
    execv(program.c_str(), v.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
    // the test process.
    _exit(127);
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/purrwick-test-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

long count(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

Outcome run(const std::vector<std::string>& args, const std::string& input) {
    TempDir dir;
    // A file rather than a pipe: the input can be of any length without the parent having to feed
    // it while the child writes.
    writeFile(dir.file("stdin"), input);
    return runWithInputFrom(args, dir.file("stdin"));
}

Outcome runWithInputFrom(const std::vector<std::string>& args, const std::string& inPath) {
    TempDir dir;
    const std::string outPath = dir.file("stdout"), errPath = dir.file("stderr");
    int pid = fork();
    if (pid == 0) {
        int inFd = ::open(inPath.c_str(), O_RDONLY);
        int outFd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        exec(args, inFd, outFd, errPath);
    }
    Outcome o;
    o.exitCode = waitExit(pid);
    o.out = readFile(outPath);
    o.err = readFile(errPath);
    return o;
}

Driven::Driven(const std::vector<std::string>& args) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
        // The child must drop the parent's ends; holding the write end of its own stdin, it would
        // never see the end of input.
        close(toChild[1]);
        close(fromChild[0]);
        exec(args, toChild[0], fromChild[1], dir_.file("stderr"));
    }
    close(toChild[0]);
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
    // Writing to a child that has ended then fails with an error, on which send() gives up,
    // instead of killing the test. The setting holds for the whole process.
    signal(SIGPIPE, SIG_IGN);
}

Driven::~Driven() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitExit(pid_);
    }
}

void Driven::send(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(in_, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Serves from the buffer before it reads: after a chunk "ab\ncd" it returns "ab" and keeps "cd"
// for the next call. The guard time starts again with each chunk, and a last line without a line
// end is not returned.
bool Driven::readLine(std::string& line, int guardSeconds) {
    while (true) {
        if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
            line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return true;
        }
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, guardSeconds * 1000) <= 0) return false;
        char chunk[4096];
        ssize_t n = read(out_, chunk, sizeof chunk);
        if (n <= 0) return false;
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

bool Driven::readUntilDot(std::vector<std::string>& lines, int guardSeconds) {
    std::string line;
    while (readLine(line, guardSeconds)) {
        if (line == ".") return true;
        lines.push_back(line);
    }
    return false;
}

// Closing stdin gives the program its end of input; stderr is read after the exit, so it is
// complete. The -1 values tell the destructor that nothing is left to close or kill here.
int Driven::finish(std::string* err) {
    close(in_);
    in_ = -1;
    int code = waitExit(pid_);
    pid_ = -1;
    if (err) *err = readFile(dir_.file("stderr"));
    return code;
}

}  // namespace testproc
