/*
 * Starts a command with posix_spawn, its standard output put onto a pipe, reads the pipe to its
 * end, then waits for the child and reports its exit code and the time from before the spawn to
 * after the wait.
 */
#include "run_drained.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace quorlex::bench {

std::optional<Finished> RunDrained(const std::vector<std::string>& command, std::string* output) {
    int out[2];
    // O_CLOEXEC keeps both pipe ends out of the child; the dup2 action still gives it the write
    // end as its standard output.
    if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char buffer[65536];
    // The write end was closed above, so the read ends once the child closes its output; draining
    // before waitpid keeps a child with much output from blocking on a full pipe.
    for (ssize_t n; spawned == 0 && (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        if (output) output->append(buffer, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    // A failed spawn, a failed wait or a death by signal all give nullopt; a failed spawn skips
    // waitpid.
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return std::nullopt;
    return Finished{WEXITSTATUS(status),
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
                        .count()};
}

}  // namespace quorlex::bench
