/*
 * Forks a child that sends stdout and stderr to cli.out and cli.err in home, changes into home and
 * execs the program, while the parent keeps the pid to signal, reap or kill it and reads the
 * output back from the files.
 */
#include "cli_process.h"

#include "test_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>


namespace quorlex::test {

CliProcess::CliProcess(const std::vector<std::string>& args, const std::filesystem::path& home)
    : outFile_(home / "cli.out"), errFile_(home / "cli.err") {
    pid_ = fork();
    // The parent returns here; only the child, where fork gave 0, goes on.
    if (pid_ != 0) return;
    // The child: streams to files, then the program.
    const int out = open(outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    setenv("QUORLEX_HOME", home.c_str(), 1);
    // Relative paths of the arguments are taken from home.
    if (chdir(home.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    std::string program = QUORLEX_CLI;
    argv.push_back(program.data());
    std::vector<std::string> words = args;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stdio flushing copied from
    // the test process.
    _exit(127);
}

CliProcess::~CliProcess() {
    // A child that Wait has not seen exit normally is killed and reaped.
    if (pid_ > 0 && code_ == -1) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void CliProcess::Signal(int sig) { kill(pid_, sig); }

int CliProcess::Wait() {
    int status = 0;
    if (waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) code_ = WEXITSTATUS(status);
    return code_;
}

std::string CliProcess::out() const { return testing::ReadFileBytes(outFile_); }
std::string CliProcess::err() const { return testing::ReadFileBytes(errFile_); }

}  // namespace quorlex::test
