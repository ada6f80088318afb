// quorlex-cli run as a child process, so that a test can talk to the simulator while it runs
// and interrupt it as a user's Ctrl+C would.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quorlex::test {

class CliProcess {
public:
    // Starts the program with the arguments in the folder home, where QUORLEX_HOME points.
    CliProcess(const std::vector<std::string>& args, const std::filesystem::path& home);
    ~CliProcess();

    // Sends the signal: SIGINT as a user's Ctrl+C, SIGTERM, SIGHUP.
    void Signal(int sig);
    // Waits for the end; returns the exit code (-1 when it did not exit normally).
    int Wait();

    std::string out() const;
    std::string err() const;

private:
    pid_t pid_ = -1;
    int code_ = -1;
    std::filesystem::path outFile_, errFile_;
};

}  // namespace quorlex::test
