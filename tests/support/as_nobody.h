// Runs part of a test as the unprivileged user "nobody", as a user without root's rights on
// devices would run the program.
#pragma once

#include <functional>
#include <string>

namespace quorlex::testing {

// Calls `part` in a child process that has become "nobody" and returns the text it returned,
// or a text saying the child could not become "nobody". Needs root.
std::string RunAsNobody(const std::function<std::string()>& part);

}  // namespace quorlex::testing
