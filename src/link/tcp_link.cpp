#include "link/tcp_link.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "link/link_errors.h"
#include "link/link_timing.h"

namespace quorlex {

namespace {

LinkOpening Failed(std::int32_t code, std::string detail) {
    return {nullptr, code, std::move(detail)};
}

// 0 when connected, else the reason (ETIMEDOUT when the time-out ran out).
int FinishConnect(int fd) {
    for (;;) {
        pollfd p{fd, POLLOUT, 0};
        const int r = ::poll(&p, 1, kConnectTimeoutMs);
        if (r == 0) return ETIMEDOUT;
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return errno;
        int err = 0;
        socklen_t len = sizeof err;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return errno;
        return err;
    }
}

}  // namespace

LinkOpening TcpLink::Connect(const std::string& address, std::uint16_t port) {
    if (address.empty()) return Failed(kLinkBadIPAddress, "IP-адрес не задан");
    const in_addr_t numeric = ::inet_addr(address.c_str());
    if (numeric == INADDR_NONE) return Failed(kLinkBadIPAddress, "неверный IP-адрес " + address);

    const std::string peer = address + ":" + std::to_string(port);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        const int err = errno;
        const std::int32_t code =
            err == EAFNOSUPPORT || err == EPROTONOSUPPORT ? kLinkSocketInit : kLinkInvalidSocket;
        return Failed(code, "сокет не создан: " + std::generic_category().message(err));
    }

    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = numeric;
    int err = 0;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0)
        err = errno == EINPROGRESS ? FinishConnect(fd) : errno;
    if (err != 0) {
        ::close(fd);
        const std::string reason =
            err == ETIMEDOUT ? "нет ответа за " + std::to_string(kConnectTimeoutMs / 1000) + " с"
                             : std::generic_category().message(err);
        return Failed(kLinkConnect, "нет соединения с " + peer + ": " + reason);
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return {std::unique_ptr<Link>(new TcpLink(fd)), 0, {}};
}

ssize_t TcpLink::WriteSome(const std::uint8_t* data, std::size_t size) {
    // A connection the converter closed must fail the write, not kill the program.
    return ::send(fd(), data, size, MSG_NOSIGNAL);
}

// Late bytes of an earlier reply must not be taken for the next one.
void TcpLink::FlushSystemQueues() {
    std::uint8_t scratch[512];
    for (;;) {
        const ssize_t n = ::recv(fd(), scratch, sizeof scratch, MSG_DONTWAIT);
        if (n > 0 || (n < 0 && errno == EINTR)) continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) MarkBroken();
        return;
    }
}

}  // namespace quorlex
