/*
 * Runs the program through the shell with the test folder as QUORLEX_HOME, sends its stdout and
 * stderr to files in that folder and reads them back with the exit code; the other helpers split
 * output into lines and write statistics images for the program to read.
 */
#include "cli_runner.h"

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

namespace quorlex::testing {

namespace {

std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    // Each ' becomes '\'' (close, escaped quote, reopen), so it's passes as 'it'\''s'.
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

CliRun RunCli(const TempDir& dir, const std::vector<std::string>& args,
              const std::string& program) {
    // The program's settings, where a command reads them, are those of the test's folder.
    std::string command = "QUORLEX_HOME=" + Quoted(dir.path().string()) + " " + Quoted(program);
    for (const std::string& arg : args) command += " " + Quoted(arg);
    const std::string out = dir.file("stdout"), err = dir.file("stderr");
    const int status = std::system((command + " >" + Quoted(out) + " 2>" + Quoted(err)).c_str());
    // A run that ends without a normal exit reports -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(out), ReadFileBytes(err)};
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // Only '\n' splits, so a CR stays at the end of its line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string ImageFile(const TempDir& dir, const std::string& name, const StatImage& image,
                      std::size_t size) {
    const std::string path = dir.file(name);
    WriteImageFile(path, image, size);
    return path;
}

}  // namespace quorlex::testing
