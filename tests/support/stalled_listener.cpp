/*
 * Opens a loopback listener on a port the system picks, then at once connects a second socket to
 * it that is never accepted, which fills the queue so later connects stall. Release accepts that
 * connection, and the destructor closes whichever sockets exist.
 */
#include "stalled_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <initializer_list>

namespace quorlex::testing {

StalledListener::StalledListener() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    ::listen(listener_, 0);  // a queue of one
    // Binding left the port at zero, so the port the system chose is read back from the socket.
    socklen_t len = sizeof sa;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&sa), &len);
    port_ = ntohs(sa.sin_port);
    filler_ = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(filler_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
}

StalledListener::~StalledListener() {
    for (const int fd : {accepted_, filler_, listener_})
        if (fd >= 0) ::close(fd);
}

void StalledListener::Release() { accepted_ = ::accept(listener_, nullptr, nullptr); }

}  // namespace quorlex::testing
