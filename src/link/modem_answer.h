// How the modem dialogue reads a Hayes modem's answers: in upper case, without the echo of the
// command, with surrounding blanks and line breaks trimmed.
#pragma once

#include <string>

namespace quorlex {

std::string ToUpperAscii(std::string text);

// Without blanks, tabs and line breaks at either end.
std::string TrimAnswer(const std::string& text);

// The answer after the modem's echo of the command: a text beginning with "AT" loses its first
// line. A result that came in the same read as the echo ("ATDT5\r\r\nCONNECT") is kept;
// taking such a read for a bare echo would miss the connection.
std::string DropEcho(const std::string& upperAnswer);

// True once the text holds a whole result line (ended by CR or LF) that is not the echo of a
// command, so that the wait for an answer can end before its full time.
bool AnswerComplete(const std::string& text);

}  // namespace quorlex
