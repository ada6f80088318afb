// How the modem dialogue reads a Hayes modem's answers: in upper case, without the echo of the
// command, with surrounding blanks and line breaks trimmed, and split into the lines that
// report progress and the final result that ends a wait.
#pragma once

#include <string>
#include <vector>

namespace quorlex {

std::string ToUpperAscii(std::string text);

// Without blanks, tabs and line breaks at either end.
std::string TrimAnswer(const std::string& text);

// The answer after the modem's echo of the command: a text beginning with "AT" loses its first
// line. A result that came in the same read as the echo ("ATDT5\r\r\nCONNECT") is kept;
// taking such a read for a bare echo would miss the connection.
std::string DropEcho(const std::string& upperAnswer);

// What a wait for the modem expects: the answer to a command ("OK" or "ERROR"), or the
// outcome of a dial command ("CONNECT ...", "BUSY", "NO CARRIER", "NO DIALTONE",
// "NO ANSWER", "ERROR"). Anything else ("CARRIER 28800", "PROTOCOL: LAP-M", "COMPRESSION:
// V.42BIS", "RING") reports progress and ends no wait.
enum class Awaited { CommandAnswer, CallOutcome };

// True for a line (upper case, trimmed) that is a final result of the awaited kind.
bool IsFinalResult(const std::string& line, Awaited awaited);

// True once the text holds a whole line (ended by CR or LF) that is a final result of the
// awaited kind, so that the wait for it can end before its full time.
bool HasFinalResult(const std::string& text, Awaited awaited);

// The answer to a dial command, read in upper case: the lines the modem reported on its way
// and the line with the call's outcome, empty when none came.
struct CallAnswer {
    std::vector<std::string> progress;
    std::string outcome;
    bool Connected() const { return outcome.rfind("CONNECT", 0) == 0; }
};
CallAnswer ReadCallAnswer(const std::string& upperAnswer);

}  // namespace quorlex
