// Why a system call failed, in words a service engineer can act on: Russian for the reasons
// met on a line, in a network or on a disc, the system's own text for the rest.
#pragma once

#include <string>

namespace quorlex {

// The reason of an errno value.
std::string SystemReason(int err);

// The same for a COM port: a missing device, a port that another program holds.
std::string PortReason(int err);

// Why a host name was not found (a getaddrinfo code); read errno before anything else runs.
std::string LookupReason(int code);

}  // namespace quorlex
