/*
 * Starts one LibreOffice instance through a shell that runs soffice and then deletes a temporary
 * profile folder, in a process group of its own and on a pipe name unique to this process. The
 * object keeps the shell's pid, a descriptor that becomes readable when the shell ends, and flags
 * for whether the shell was reaped or released. End waits out a grace time, kills the whole group,
 * reaps the shell and deletes the profile. Released shells go into a static list and are reaped
 * without blocking when the next instance is built.
 */
#include "reports/calc/calc_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <random>
#include <vector>

#include "reports/spreadsheet.h"

extern char** environ;

namespace quorlex {

namespace {

// Instances left to the user: their shells are reaped when the next report starts.
std::vector<pid_t>& ReleasedShells() {
    static std::vector<pid_t> shells;
    return shells;
}

void ReapReleasedShells() {
    auto& shells = ReleasedShells();
    // With WNOHANG, waitpid returns 0 while the shell still runs, so it stays in the list; a pid
    // (reaped) or -1 (gone) drops it.
    std::erase_if(shells, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

std::string FileUrl(const std::filesystem::path& path) {
    static const char* kHex = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += char(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

// The counter keeps two names made in this process apart even when the random number repeats.
std::string UniquePipeName() {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    return "quorlex_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + "_" +
           std::to_string(random());
}

std::filesystem::path MakeProfileFolder() {
    std::error_code ec;
    std::string pattern =
        (std::filesystem::temp_directory_path(ec) / "quorlex-calc-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place and creates the folder, so pattern then holds its path.
    if (ec || ::mkdtemp(pattern.data()) == nullptr)
        throw SpreadsheetError("Невозможно создать папку профиля LibreOffice во временной папке");
    return pattern;
}

}  // namespace

CalcProcess::CalcProcess(const CalcLocation& location, bool headless)
    : profile_(MakeProfileFolder()), pipeName_(UniquePipeName()) {
    ReapReleasedShells();
    // The shell waits for the instance and then removes its profile folder, also when the
    // instance was left to the user and ends long after this program.
    const std::string script = "profile=$1; shift; \"$@\"; rm -rf -- \"$profile\"";
    // Under sh -c, "quorlex-calc" becomes $0 and the profile path $1; after the shift, "$@" is
    // soffice with its options.
    std::vector<std::string> args = {
        "sh",
        "-c",
        script,
        "quorlex-calc",
        profile_.string(),
        location.soffice().string(),
        headless ? "--headless" : "--invisible",
        "--nologo",
        "--norestore",
        "--nodefault",
        "--nolockcheck",
        "-env:UserInstallation=" + FileUrl(profile_),
        "--accept=pipe,name=" + pipeName_ + ";urp;StarOffice.ComponentContext"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    // The instance's own messages (about Java, fonts) are not the program's.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Group 0 makes the shell the leader of a new group, so kill(-pid_) in End also reaches
    // soffice and its helpers.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const int error = ::posix_spawn(&pid_, "/bin/sh", &files, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (error != 0) {
        std::error_code ec;
        std::filesystem::remove_all(profile_, ec);
        throw SpreadsheetError("Невозможно запустить " + location.soffice().string());
    }
    // When this fails, exitFd_ is -1 and WaitForExit polls no descriptor, so it simply sleeps for
    // the limit.
    exitFd_ = int(::syscall(SYS_pidfd_open, pid_, 0));
}

// A zero grace kills the group at once; a released instance is untouched because End returns when
// not owned.
CalcProcess::~CalcProcess() { End(std::chrono::milliseconds(0)); }

bool CalcProcess::WaitForExit(std::chrono::milliseconds limit) {
    if (reaped_) return true;
    // Without a descriptor for the shell's end (an old kernel) the wait is the whole limit.
    pollfd fd{exitFd_, POLLIN, 0};
    // A signal that interrupts poll starts the wait again.
    while (::poll(exitFd_ >= 0 ? &fd : nullptr, exitFd_ >= 0 ? 1 : 0, int(limit.count())) < 0 &&
           errno == EINTR) {
    }
    // A shell that ended while poll timed out is still reaped here.
    reaped_ = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
    return reaped_;
}

void CalcProcess::Release() {
    if (!owned_) return;
    // An unreaped shell is kept so that a later report can reap it.
    if (!reaped_) ReleasedShells().push_back(pid_);
    CloseExitFd();
    owned_ = false;
}

void CalcProcess::End(std::chrono::milliseconds grace) {
    if (!owned_) return;
    WaitForExit(grace);
    // Whatever is left of the group (the shell, soffice, its helpers) goes at once.
    ::kill(-pid_, SIGKILL);
    // After SIGKILL this blocking wait returns soon.
    if (!reaped_) ::waitpid(pid_, nullptr, 0);
    reaped_ = true;
    CloseExitFd();
    owned_ = false;
    std::error_code ec;
    // The profile is removed here because the killed shell never reached its rm.
    std::filesystem::remove_all(profile_, ec);
}

void CalcProcess::CloseExitFd() {
    if (exitFd_ >= 0) ::close(exitFd_);
    exitFd_ = -1;
}

}  // namespace quorlex
