#include "platform/Links.h"

#include "platform/Http.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

namespace platform {

namespace {

// Closes every descriptor from `from` to `to`, both included; safe between fork and exec.
void closeRange(int from, int to, int openMax) {
    if (from > to) return;
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, static_cast<unsigned>(from), static_cast<unsigned>(to), 0u) == 0) return;
#endif
    for (int fd = from; fd <= to && fd < openMax; ++fd) ::close(fd);
}

}  // namespace

bool isBrowserUrl(std::string_view url) { return url.size() <= 8192 && isHttpUrl(url); }

bool DesktopLinks::open(std::string_view url) {
    if (!isBrowserUrl(url)) return false;
    // Everything the children need is made before fork: only exec and _exit follow it.
    std::string target(url);
    std::string program = opener_;
    char* argv[] = {program.data(), target.data(), nullptr};

    // The grandchild reports a failed exec through the pipe; a successful exec closes it.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return false;
    // The opener must not write into our standard output: a test bot may be reading it.
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const long limit = ::sysconf(_SC_OPEN_MAX);
    const int openMax = limit > 0 && limit < (1 << 20) ? static_cast<int>(limit) : 1 << 16;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        if (devNull >= 0) ::close(devNull);
        return false;
    }
    if (child == 0) {
        // Double fork: the opener is adopted by init and never becomes our zombie.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            if (devNull >= 0) {
                ::dup2(devNull, STDIN_FILENO);
                ::dup2(devNull, STDOUT_FILENO);
            }
            // Only the standard streams pass to the opener: whatever else is open here (a log
            // file, a connection, a descriptor a library made without close-on-exec) is closed.
            // The report pipe closes itself at exec.
            const int keep = report[1];
            closeRange(STDERR_FILENO + 1, keep - 1, openMax);
            closeRange(keep + 1, openMax > 0 ? 0x7fffffff : 0, openMax);
            ::execvp(argv[0], argv);
            int err = errno;
            [[maybe_unused]] ssize_t n = ::write(report[1], &err, sizeof err);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(report[1]);
    if (devNull >= 0) ::close(devNull);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    int execError = 0;
    ssize_t n;
    do {
        n = ::read(report[0], &execError, sizeof execError);
    } while (n < 0 && errno == EINTR);
    ::close(report[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}

bool ReportedLinks::open(std::string_view url) {
    if (!isBrowserUrl(url)) return false;
    if (report_) report_("open link " + std::string(url));
    return true;
}

bool FakeLinks::open(std::string_view url) {
    if (!isBrowserUrl(url)) {
        refused_.emplace_back(url);
        return false;
    }
    opened_.emplace_back(url);
    return true;
}

}  // namespace platform
