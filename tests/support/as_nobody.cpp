/*
 * A forked child drops its groups, takes the nobody group and then the nobody user, runs the
 * callback and writes its text into a pipe, which the parent reads to end of file.
 */
#include "as_nobody.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorlex::testing {

std::string RunAsNobody(const std::function<std::string()>& part) {
    constexpr uid_t kNobody = 65534;
    int result[2];
    if (::pipe(result) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(result[0]);
        std::string outcome = "cannot become nobody";
        // Groups and group are changed before the user, since once the process is nobody it no
        // longer has the right to change them.
        if (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0)
            outcome = part();
        [[maybe_unused]] const auto n = ::write(result[1], outcome.data(), outcome.size());
        ::_exit(0);
    }
    ::close(result[1]);
    std::string outcome;
    char buffer[512];
    // The read only reaches end of file because the parent closed its own write end before
    // reading.
    for (ssize_t n; (n = ::read(result[0], buffer, sizeof buffer)) > 0;) outcome.append(buffer, n);
    ::close(result[0]);
    ::waitpid(pid, nullptr, 0);
    return outcome;
}

}  // namespace quorlex::testing
